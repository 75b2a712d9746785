#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the editor shows in place of the page when the web view's engine
    (WebKitGTK on Linux) could not be opened: a plain message naming the
    missing library and the package that provides it. */
class MissingWebKitNotice : public juce::Component
{
public:
    MissingWebKitNotice();

    /** The message shown, one paragraph per line. */
    static juce::String getMessage();

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MissingWebKitNotice)
};

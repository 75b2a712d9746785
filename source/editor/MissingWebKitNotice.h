#pragma once

// The editor: what it shows where the web view has no engine.

#include <juce_gui_basics/juce_gui_basics.h>

/** What the editor shows in place of the page when the web view's engine
    (WebKitGTK on Linux) could not be opened: a plain message naming the
    missing library and the package that provides it. */
class MissingWebKitNotice : public juce::Component
{
public:
    /** An opaque notice that lets clicks through. */
    MissingWebKitNotice();

    /** The message shown, one paragraph per line. */
    static juce::String getMessage();

    /** The message in white on a dark ground, centred. */
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MissingWebKitNotice)
};

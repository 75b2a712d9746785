/*
 * Shows a message where the web view's engine could not be opened, built from the declared library
 * and package names, painted centred over the whole component with a margin.
 */
#include "MissingWebKitNotice.h"

#include "WebKitLibrary.h"

MissingWebKitNotice::MissingWebKitNotice()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

juce::String MissingWebKitNotice::getMessage()
{
    return juce::String ("plavo cannot show its window: the library ") + webKitLibraryName
        + " (WebKitGTK) could not be opened.\n"
        + "Install the package " + webKitPackageName + ", then close this window and open it again.\n"
        + "Meanwhile the plug-in keeps working: MIDI passes through it and its state is kept.";
}

void MissingWebKitNotice::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1e2126));
    g.setColour (juce::Colours::white);
    g.setFont (juce::FontOptions (16.0f));

    const auto area = getLocalBounds().reduced (40);
    // Each newline is doubled so every sentence of the message prints as its own paragraph, within
    // at most 12 fitted lines.
    g.drawFittedText (getMessage().replace ("\n", "\n\n"), area, juce::Justification::centred, 12);
}

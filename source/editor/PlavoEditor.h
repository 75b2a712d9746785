#pragma once

#include "../bridge/HeldNotesPush.h"
#include "../bridge/NativeBridge.h"
#include "../plugin/PlavoProcessor.h"
#include "MissingWebKitNotice.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

/** The plug-in window: one web view covering the whole editor, showing the
    page served from the archive compiled into the module. It registers the
    page's native functions, pushes the held notes to the page every 16 ms
    and carries the drag and export state. Where the web view's engine
    cannot be opened, a notice naming the missing library covers it. */
class PlavoEditor : public juce::AudioProcessorEditor,
                    public juce::DragAndDropContainer,
                    public juce::Timer
{
public:
    explicit PlavoEditor (PlavoProcessor& processorToUse);
    ~PlavoEditor() override;

    void visibilityChanged() override;
    void resized() override;
    void timerCallback() override;

    /** Serves a web view request path from the compiled-in archive. */
    static std::optional<juce::WebBrowserComponent::Resource> getResource (const juce::String& path);

private:
    juce::WebBrowserComponent::Options makeWebViewOptions();

    PlavoProcessor& processorRef;
    HeldNotesPush heldNotesPush; // lastSentNotes, notesResendPending
    juce::WebBrowserComponent webView;
    NativeBridge bridge; // armed notes, sequence and label, file chooser
    std::unique_ptr<MissingWebKitNotice> missingWebKitNotice; // over the web view when it has no engine

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlavoEditor)
};

#pragma once

// The editor: the plug-in's window (PlavoEditor), one web view showing the
// page, which it serves from the archive compiled into the module
// (WebResources.h); where the web view's engine cannot be opened
// (WebKitLibrary.h), a notice says so instead (MissingWebKitNotice.h).

#include "../bridge/AudioInputPush.h"
#include "../bridge/HeldNotesPush.h"
#include "../bridge/NativeBridge.h"
#include "../plugin/PlavoProcessor.h"
#include "MissingWebKitNotice.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

/** The plug-in window: one web view covering the whole editor, showing the
    page served from the archive compiled into the module. It registers the
    page's native functions, pushes the held notes to the page every 16 ms
    (and, in the stand-alone app, the audio input's state) and carries the
    drag and export state. Where the web view's engine
    cannot be opened, a notice naming the missing library covers it. */
class PlavoEditor : public juce::AudioProcessorEditor,
                    public juce::DragAndDropContainer,
                    public juce::Timer
{
public:
    /** The editor of the processor, its web view on the way to the page. */
    explicit PlavoEditor (PlavoProcessor& processorToUse);

    /** Stops the timer. */
    ~PlavoEditor() override;

    /** Makes the next tick push the held notes (and the audio input's state)
        when the editor became visible. */
    void visibilityChanged() override;

    /** The web view (and the notice) over the whole editor. */
    void resized() override;

    /** Pushes the held notes, and the audio input's state, to the page when they changed. */
    void timerCallback() override;

    /** Serves a web view request path from the compiled-in archive. */
    static std::optional<juce::WebBrowserComponent::Resource> getResource (const juce::String& path);

private:
    /** The web view's options: the archive's resources, the bridge's native
        functions and, on the page-drag route, the start-up option that tells
        the page to run drags itself. */
    juce::WebBrowserComponent::Options makeWebViewOptions();

    /** The processor whose held notes are pushed. */
    PlavoProcessor& processorRef;

    /** When to push the held notes to the page. */
    HeldNotesPush heldNotesPush;

    /** When to push the audio input's state to the page. */
    AudioInputPush audioInputPush;

    /** The web view showing the page. */
    juce::WebBrowserComponent webView;

    /** The native functions, with the drag and export state. */
    NativeBridge bridge;

    /** Over the web view when it has no engine; null otherwise. */
    std::unique_ptr<MissingWebKitNotice> missingWebKitNotice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlavoEditor)
};

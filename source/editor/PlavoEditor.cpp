/*
 * Builds the plug-in window around one web view. Its options serve files from the compiled-in
 * archive and register each bridge function as a native function. The constructor then loads the
 * root page and starts a 16 ms timer. Each tick hands the held notes and the audio input to their
 * pushers, which call back to emit page events; visibilityChanged asks both to resend. When the
 * WebKit library is not loaded, a notice component lies over the web view at the same bounds.
 */
#include "PlavoEditor.h"

#include "../bridge/NativeCallGuard.h"
#include "bridge/BridgeContract.h"
#include "../platform/FocusHandBack.h"
#include "WebResources.h"
#include "WebKitLibrary.h"

#include <BinaryData.h>

PlavoEditor::PlavoEditor (PlavoProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      processorRef (processorToUse),
      webView (makeWebViewOptions()),
      bridge (processorToUse, [this] { requestFocusHandBack (*this); })
{
    bridge.setFailureReporter ([this] (MidiFileFailure failure) {
        webView.emitEventIfBrowserIsVisible (BridgeContract::events::midiFileFailed, NativeBridge::failurePayload (failure));
    });

    addAndMakeVisible (webView);

    // Asked only after webView is constructed, because on Linux the framework opens WebKitGTK when
    // it builds the first web view; the notice is added after the web view so it sits on top.
    if (! keepWebKitLoaded())
    {
        missingWebKitNotice = std::make_unique<MissingWebKitNotice>();
        addAndMakeVisible (*missingWebKitNotice);
    }

    webView.goToURL (juce::WebBrowserComponent::getResourceProviderRoot());

    setResizable (true, true);
    setResizeLimits (820, 540, 2400, 1600);
    setSize (920, 560);

    startTimer (16);
}

PlavoEditor::~PlavoEditor()
{
    // The Timer base is destroyed only after the members, the web view included, so ticks must
    // stop here first.
    stopTimer();
}

juce::WebBrowserComponent::Options PlavoEditor::makeWebViewOptions()
{
    auto options = juce::WebBrowserComponent::Options {}
                       .withNativeIntegrationEnabled()
                       .withResourceProvider ([] (const juce::String& path) { return getResource (path); },
                                              std::nullopt);

    // The bridge is constructed after the web view, but the page can call
    // nothing before the constructor has finished.
    for (const auto& [name, function] : NativeBridge::functions())
    {
        // Copying function into the capture gives each registered lambda its own member-function
        // pointer from the loop.
        options = options.withNativeFunction (name,
                                              [this, function = function] (const juce::Array<juce::var>& args,
                                                                           juce::WebBrowserComponent::NativeFunctionCompletion complete) {
                                                  invokeNativeFunction ([this, function, &args] (auto completion) {
                                                      (bridge.*function) (args, std::move (completion));
                                                  },
                                                                        std::move (complete));
                                              });
    }

    if (MidiFileDrag::platformRoute == MidiFileDrag::Route::pageDrag)
        options = options.withInitialisationData (BridgeContract::startupOptions::fileDrag,
                                                  BridgeContract::startupOptions::fileDragValues::page);

    // The user data folder is placed in the temporary directory; these WebView2 options apply only
    // to the Windows backend.
    return options.withBackend (juce::WebBrowserComponent::Options::Backend::webview2)
        .withWinWebView2Options (juce::WebBrowserComponent::Options::WinWebView2 {}
                                     .withUserDataFolder (juce::File::getSpecialLocation (juce::File::tempDirectory)));
}

std::optional<juce::WebBrowserComponent::Resource> PlavoEditor::getResource (const juce::String& path)
{
    return findArchiveResource (BinaryData::webview_files_zip, (size_t) BinaryData::webview_files_zipSize, path);
}

void PlavoEditor::visibilityChanged()
{
    if (isVisible())
    {
        // Both pushers resend even unchanged state on the next tick, so the page catches up on
        // what it may have missed while hidden.
        heldNotesPush.requestResend();
        audioInputPush.requestResend();
    }
}

void PlavoEditor::resized()
{
    webView.setBounds (getLocalBounds());

    // The notice covers exactly the web view's area.
    if (missingWebKitNotice != nullptr)
        missingWebKitNotice->setBounds (getLocalBounds());
}

void PlavoEditor::timerCallback()
{
    // Each pusher decides, from isShowing() and its own last state, whether to call its lambda on
    // this tick.
    heldNotesPush.tick (isShowing(), processorRef, [this] (const juce::var& payload) {
        webView.emitEventIfBrowserIsVisible (BridgeContract::events::midiNotes, payload);
    });
    audioInputPush.tick (isShowing(), processorRef.getAudioInput(), [this] (const juce::var& payload) {
        webView.emitEventIfBrowserIsVisible (BridgeContract::events::audioInput, payload);
    });
}

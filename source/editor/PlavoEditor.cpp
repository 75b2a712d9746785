#include "PlavoEditor.h"

#include "FocusHandBack.h"
#include "WebResources.h"

#include <BinaryData.h>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace
{
/** On Linux the framework's web view loads WebKitGTK into the host's process
    (to check that it is installed) and unloads it again with this module.
    WebKitGTK starts its memory allocator's scavenger thread as soon as it is
    loaded, and that thread outlives the library: once loaded, the library
    therefore stays loaded for the life of the process. Nothing is loaded
    here that the web view has not loaded already. */
void keepWebKitLoaded()
{
   #if JUCE_LINUX || JUCE_BSD
    for (auto* name : { "libwebkit2gtk-4.1.so.0", "libwebkit2gtk-4.0.so.37" })
        dlopen (name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
   #endif
}
} // namespace

PlavoEditor::PlavoEditor (PlavoProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      processorRef (processorToUse),
      webView (makeWebViewOptions()),
      bridge (processorToUse, [this] { requestFocusHandBack (*this); })
{
    keepWebKitLoaded();

    bridge.setFailureReporter ([this] (NativeBridge::FileFailure failure)
    {
        webView.emitEventIfBrowserIsVisible (NativeBridge::failureEventName, NativeBridge::failurePayload (failure));
    });

    addAndMakeVisible (webView);
    webView.goToURL (juce::WebBrowserComponent::getResourceProviderRoot());

    setResizable (true, true);
    setResizeLimits (820, 540, 2400, 1600);
    setSize (920, 560);

    startTimer (16);
}

PlavoEditor::~PlavoEditor()
{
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
        options = options.withNativeFunction (name,
                                              [this, function = function] (const juce::Array<juce::var>& args,
                                                                           juce::WebBrowserComponent::NativeFunctionCompletion complete)
                                              {
                                                  invokeNativeFunction ([this, function, &args] (auto completion)
                                                                        {
                                                                            (bridge.*function) (args, std::move (completion));
                                                                        },
                                                                        std::move (complete));
                                              });
    }

    if (NativeBridge::platformDragRoute == NativeBridge::DragRoute::pageDrag)
        options = options.withInitialisationData (NativeBridge::dragRouteDataName, NativeBridge::pageDragRouteValue);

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
        heldNotesPush.requestResend();
}

void PlavoEditor::resized()
{
    webView.setBounds (getLocalBounds());
}

void PlavoEditor::timerCallback()
{
    heldNotesPush.tick (isShowing(), processorRef, [this] (const juce::var& payload)
    {
        webView.emitEventIfBrowserIsVisible ("midiNotes", payload);
    });
}

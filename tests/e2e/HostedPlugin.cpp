/*
 * Loads the module that bundle() names through one shared VST3 format, prepares it at 48 kHz with
 * 512-sample blocks and starts an AudioDriver on it. Teardown goes in reverse: the editor, then
 * the audio thread, then the instance. UI state goes through the host's state block, where the
 * processor bytes sit base64-encoded in an "IComponent" child of the XML. readUiState reads those
 * bytes as text; restoreUiState builds such a block from text.
 */
#include "HostedPlugin.h"

namespace e2e
{

juce::File HostedPlugin::bundle()
{
    // The environment variable wins over the built-in path; with neither, the result is an empty
    // File and loading fails.
    const auto configured = juce::SystemStats::getEnvironmentVariable ("PLAVO_VST3", {});

    if (configured.isNotEmpty())
        return juce::File (configured);

#ifdef PLAVO_VST3_BUNDLE
    return juce::File (PLAVO_VST3_BUNDLE);
#else
    return {};
#endif
}

juce::VST3PluginFormat& HostedPlugin::format()
{
    static juce::VST3PluginFormat vst3;
    return vst3;
}

HostedPlugin::HostedPlugin()
{
    juce::OwnedArray<juce::PluginDescription> types;
    format().findAllTypesForFile (types, bundle().getFullPathName());

    if (types.isEmpty())
    {
        loadError = "no plug-in found in " + bundle().getFullPathName();
        return;
    }

    // Only the first type found is used. On failure loadError is filled and driver stays null, so
    // audio() must not be called when isLoaded() is false.
    instance = format().createInstanceFromDescription (*types[0], sampleRate, blockSize, loadError);

    if (instance == nullptr)
        return;

    instance->enableAllBuses();
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);

    driver = std::make_unique<AudioDriver> (*instance);
    driver->start();
}

HostedPlugin::~HostedPlugin()
{
    // The audio thread stops before releaseResources, so no block runs on a released processor.
    closeEditor();

    if (driver != nullptr)
        driver->stop();

    if (instance != nullptr)
        instance->releaseResources();

    // The driver holds a reference to the instance, so it is destroyed first.
    driver = nullptr;
    instance = nullptr;
}

void HostedPlugin::openEditor (juce::Point<int> screenTopLeft)
{
    // A second call while an editor is open does nothing.
    if (instance == nullptr || editor != nullptr)
        return;

    editor.reset (instance->createEditorIfNeeded());

    if (editor != nullptr)
        window = std::make_unique<EditorWindow> (*editor, screenTopLeft);
}

void HostedPlugin::closeEditor()
{
    e2e::closeEditor (window, editor);
}

void HostedPlugin::resizeEditor (int width, int height)
{
    if (editor != nullptr)
        editor->setSize (width, height);
}

juce::Rectangle<int> HostedPlugin::editorScreenArea() const
{
    return editor != nullptr ? editor->getScreenBounds() : juce::Rectangle<int>();
}

juce::MemoryBlock HostedPlugin::saveState()
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    return state;
}

void HostedPlugin::restoreState (const juce::MemoryBlock& state)
{
    instance->setStateInformation (state.getData(), (int) state.getSize());
}

juce::MemoryBlock componentBytesOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock bytes;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            bytes.fromBase64Encoding (component->getAllSubText());

    return bytes;
}

juce::String HostedPlugin::readUiState()
{
    const auto bytes = componentBytesOf (saveState());
    const auto* data = static_cast<const char*> (bytes.getData());
    size_t length = 0;

    // Stops at the first zero byte or at the end of the bytes, whichever comes first.
    while (length < bytes.getSize() && data[length] != 0)
        ++length;

    return juce::String::fromUTF8 (data, (int) length);
}

void HostedPlugin::restoreUiState (const juce::String& text)
{
    juce::MemoryBlock bytes;
    bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // The zero byte that readUiState stops at.
    bytes.append ("", 1);

    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (bytes.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    restoreState (hostState);
}

} // namespace e2e

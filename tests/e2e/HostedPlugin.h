#pragma once

// The built plavo.vst3, loaded through the framework's VST3 host the way a
// digital audio workstation loads it: one instance, prepared at 48 kHz, driven
// by an audio thread, with its editor in a window of its own.

#include "E2ESupport.h"

namespace e2e
{

class HostedPlugin
{
public:
    /** The module under test: $PLAVO_VST3 when set, else the bundle built
        beside the tests. */
    static juce::File bundle();

    /** Loads a new instance of the module and prepares it (48 kHz, 512 samples). */
    HostedPlugin();

    /** Closes the editor, stops the audio thread and deletes the instance. */
    ~HostedPlugin();

    bool isLoaded() const noexcept { return instance != nullptr; }
    const juce::String& getLoadError() const { return loadError; }

    juce::AudioPluginInstance& getInstance() { return *instance; }
    AudioDriver& audio() { return *driver; }

    void openEditor (juce::Point<int> screenTopLeft);
    void closeEditor();
    bool hasEditorOpen() const noexcept { return editor != nullptr; }

    /** Gives the editor a new size, as a host does when its window is
        resized; the window follows. */
    void resizeEditor (int width, int height);

    /** The editor's area on the screen, in pixels. */
    juce::Rectangle<int> editorScreenArea() const;

    /** The host's view of the plug-in's state (what a project stores). */
    juce::MemoryBlock saveState();
    void restoreState (const juce::MemoryBlock& state);

    /** The processor's own bytes inside the host's state, read as text up to
        the first zero byte: the page's UI state. */
    juce::String readUiState();

    /** Restores a state whose processor bytes are this text and a zero byte,
        as a project saved with that UI state would. */
    void restoreUiState (const juce::String& text);

private:
    static juce::VST3PluginFormat& format();

    juce::String loadError;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<AudioDriver> driver;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<EditorWindow> window;
};

/** The processor bytes held in a host state block (the "IComponent" stream),
    without the framework's trailer. */
juce::MemoryBlock componentBytesOf (const juce::MemoryBlock& hostState);

} // namespace e2e

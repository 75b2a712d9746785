// The stand-alone application around the plug-in: the framework's plug-in
// window and holder, except that every MIDI input device on the system is
// opened as soon as it appears (EveryMidiInputOpen.h), the web view's native
// window is kept over the editor's area whenever the window lays its content
// out (EmbeddedViewPlacement.h), and the app can listen to its audio input
// (AudioInputListening.h).
#include "AudioInputListening.h"
#include "EmbeddedViewPlacement.h"
#include "EveryMidiInputOpen.h"
#include "PlavoProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{

/** EveryMidiInputOpen follows the MIDI devices instead. */
constexpr bool scanMidiInputsTwiceASecond = false;

/** The framework's holder of the plug-in and its devices, with the app's
    audio input: the plug-in hears it (also one created anew by "Reset to
    default state"), and the Audio/MIDI settings offer its channels while the
    app listens. */
class PlavoPluginHolder final : public juce::StandalonePluginHolder
{
public:
    /** A holder whose settings (devices, the plug-in's state, the setting
        "Listen to audio input") live in the app's settings. Its MIDI inputs
        are opened by EveryMidiInputOpen, not by the holder's scan. */
    explicit PlavoPluginHolder (juce::PropertySet& settingsToUse)
        : StandalonePluginHolder (&settingsToUse,
                                  false,
                                  juce::String {},
                                  nullptr,
                                  juce::Array<PluginInOuts> {},
                                  scanMidiInputsTwiceASecond),
          audioInput (deviceManager, settingsToUse)
    {
        givePluginTheAudioInput (&audioInput);
    }

    /** Lets go of the audio input before it goes. */
    ~PlavoPluginHolder() override { givePluginTheAudioInput (nullptr); }

    /** The plug-in anew, hearing the audio input. */
    void createPlugin() override
    {
        StandalonePluginHolder::createPlugin();
        givePluginTheAudioInput (&audioInput);
    }

    /** The plug-in gone, having let go of the audio input first. */
    void deletePlugin() override
    {
        givePluginTheAudioInput (nullptr);
        StandalonePluginHolder::deletePlugin();
    }

    /** The input's channels while the app listens; none otherwise. */
    int getNumOwnInputChannels() const override
    {
        return audioInput.isListening() ? AudioInputListening::inputChannels : 0;
    }

private:
    /** Hands the plug-in the audio input, or null to let go of it. */
    void givePluginTheAudioInput (AudioInput* input)
    {
        if (auto* plavo = dynamic_cast<PlavoProcessor*> (processor.get()))
            plavo->setAudioInput (input);
    }

    /** The app's audio input, listened to while its setting is on. */
    AudioInputListening audioInput;
};

/** The stand-alone app: the plug-in in the framework's window, or alone for
    MIDI where there is no screen. */
class PlavoStandaloneApp final : public juce::JUCEApplication
{
public:
    /** An app whose settings live in ~/.config on Linux. */
    PlavoStandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = juce::CharPointer_UTF8 (JucePlugin_Name);
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
#endif
        appProperties.setStorageParameters (options);
    }

    /** The plug-in's name. */
    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    /** The plug-in's version. */
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    /** True: every instance is a plug-in of its own. */
    bool moreThanOneInstanceAllowed() override { return true; }
    /** Nothing. */
    void anotherInstanceStarted (const juce::String&) override {}

    /** Opens the window with the plug-in, or only the plug-in without a screen. */
    void initialise (const juce::String&) override
    {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        {
            // No screen to put a window on: keep the plug-in running for MIDI alone.
            pluginHolder = createPluginHolder();
            midiInputs = std::make_unique<EveryMidiInputOpen> (pluginHolder->deviceManager);
            return;
        }

        mainWindow = std::make_unique<WithEmbeddedViewsInPlace<juce::StandaloneFilterWindow>> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            createPluginHolder());
        midiInputs = std::make_unique<EveryMidiInputOpen> (mainWindow->pluginHolder->deviceManager);
        mainWindow->setVisible (true);
    }

    /** Closes the plug-in and the window and saves the settings. */
    void shutdown() override
    {
        midiInputs = nullptr;
        pluginHolder = nullptr;
        mainWindow = nullptr;
        appProperties.saveIfNeeded();
    }

    /** Saves the plug-in's state and quits once no modal dialog is left. */
    void systemRequestedQuit() override
    {
        if (pluginHolder != nullptr)
            pluginHolder->savePluginState();

        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    /** A holder of the plug-in and the app's audio input. */
    std::unique_ptr<juce::StandalonePluginHolder> createPluginHolder()
    {
        return std::make_unique<PlavoPluginHolder> (*appProperties.getUserSettings());
    }

    /** The app's settings: audio and MIDI devices, the plug-in's state, listening. */
    juce::ApplicationProperties appProperties;

    /** The window with the plug-in; null without a screen. */
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;

    /** The plug-in without a window, where there is no screen. */
    std::unique_ptr<juce::StandalonePluginHolder> pluginHolder;

    /** Every MIDI input device open in the holder's device manager (goes before the holder). */
    std::unique_ptr<EveryMidiInputOpen> midiInputs;
};

} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new PlavoStandaloneApp();
}

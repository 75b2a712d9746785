// The stand-alone application around the plug-in: the framework's plug-in
// window and holder, except that every MIDI input device on the system is
// opened as soon as it appears (EveryMidiInputOpen.h), and the web view's
// native window is kept over the editor's area whenever the window lays its
// content out (EmbeddedViewPlacement.h).
#include "EmbeddedViewPlacement.h"
#include "EveryMidiInputOpen.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{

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
    /** A holder of the plug-in; EveryMidiInputOpen opens the MIDI inputs, not the holder's scan. */
    std::unique_ptr<juce::StandalonePluginHolder> createPluginHolder()
    {
        constexpr bool scanMidiInputsTwiceASecond = false;
        return std::make_unique<juce::StandalonePluginHolder> (appProperties.getUserSettings(),
                                                               false,
                                                               juce::String {},
                                                               nullptr,
                                                               juce::Array<juce::StandalonePluginHolder::PluginInOuts> {},
                                                               scanMidiInputsTwiceASecond);
    }

    /** The app's settings: audio and MIDI devices, the plug-in's state. */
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

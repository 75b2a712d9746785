// The stand-alone app's road from its audio input to the page: a strum,
// rendered to a WAV file and played into the input of the tests' own audio
// device, goes through the app's device manager to its listening (as the
// app's holder wires them: the device manager, a player with the processor,
// the audio input attached to the processor), and the page in the real web
// view names the chord and captures it into the recent chords.

#include "E2ESupport.h"
#include "PageScript.h"

#include "../native/listen/ListenTestSignals.h"
#include "../native/plugin/ScriptedAudioDevice.h"

#include "plugin/AudioInputListening.h"
#include "plugin/PlavoProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

namespace e2e
{
namespace
{
    constexpr int pageStartTimeoutMs = 60000;
    constexpr int pageReactionTimeoutMs = 15000;

    /** The app's audio side on the scripted device, with the editor in a window. */
    class ListeningApp
    {
    public:
        ListeningApp()
        {
            auto type = std::make_unique<plavo_test::ScriptedDeviceType>();
            device = type.get();
            devices.addAudioDeviceType (std::move (type));
            devices.setCurrentAudioDeviceType (plavo_test::ScriptedDeviceType::typeName, false);
            openError = devices.initialise (0, 2, nullptr, true);

            player.setProcessor (&processor);
            devices.addAudioCallback (&player);

            input = std::make_unique<AudioInputListening> (devices, settings);
            processor.setAudioInput (input.get());

            editor.reset (processor.createEditorIfNeeded());
            if (editor != nullptr)
                window = std::make_unique<EditorWindow> (*editor, juce::Point<int> { 40, 30 });
        }

        ~ListeningApp()
        {
            closeEditor (window, editor);
            processor.setAudioInput (nullptr);
            input = nullptr;
            devices.removeAudioCallback (&player);
            player.setProcessor (nullptr);
            devices.closeAudioDevice();
        }

        juce::WebBrowserComponent* webView() const { return editor != nullptr ? findWebView (*editor) : nullptr; }

        juce::AudioDeviceManager devices;
        plavo_test::ScriptedDeviceType* device = nullptr;
        juce::String openError;
        juce::PropertySet settings;
        PlavoProcessor processor;
        juce::AudioProcessorPlayer player;
        std::unique_ptr<AudioInputListening> input;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<EditorWindow> window;
    };

    /** The symbols of the state's recent chords, oldest first. */
    juce::StringArray recentSymbols (const juce::String& uiState)
    {
        juce::StringArray symbols;
        const auto state = parseJson (uiState);
        if (state.isObject())
            if (const auto* recall = state["recallStrip"]["recall"].getArray())
                for (const auto& entry : *recall)
                    symbols.add (entry["symbol"].toString());
        return symbols;
    }
} // namespace

TEST (ListeningApp, AStrumPlayedIntoTheAudioInputIsNamedAndCapturedByThePage)
{
    // An open C (x32010) on a nylon guitar, through a WAV file.
    const auto strum = listen::testing::renderStrums ({ { 24, { 48, 52, 55, 60, 64 } } }, "listening-app-open-c");
    ASSERT_FALSE (strum.empty()) << "fluidsynth could not render the strum";

    ListeningApp app;
    ASSERT_EQ (app.openError, "");
    ASSERT_NE (app.webView(), nullptr);
    ASSERT_TRUE (waitForPageFromArchive (app.webView(), pageStartTimeoutMs)) << "the page never loaded";

    app.input->setListening (true);
    ASSERT_TRUE (app.input->takeStatus().hearing);

    app.device->play (strum);

    const auto named = waitUntilPageSays (app.webView(), "document.querySelector('.sb-symbol')?.textContent === 'C'", pageReactionTimeoutMs);
    saveArtefact (x11::capture (app.window->getScreenBounds()), "listening-app-named");
    EXPECT_TRUE (named) << "the page never named the strum C";

    const auto captured = pumpUntil ([&] { return recentSymbols (app.processor.getUiState()).contains ("C"); }, pageReactionTimeoutMs);
    pumpFor (300);
    saveArtefact (x11::capture (app.window->getScreenBounds()), "listening-app-captured");
    EXPECT_TRUE (captured) << "the page never captured C; its state: " << app.processor.getUiState();
}
} // namespace e2e

// The stand-alone app's road from its audio input to the page: a strum,
// rendered to a WAV file and played into the input of the tests' own audio
// device, goes through the app's device manager to its listening (as the
// app's holder wires them: the device manager, a player with the processor,
// the audio input attached to the processor), and the page in the real web
// view names the chord and captures it into the recent chords. The musician
// turns listening on with the page's setting, sees "Audio in" with its level
// where the MIDI pill was, and is told when the input goes away.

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
            player.setProcessor (&processor);
            devices.manager.addAudioCallback (&player);

            input = std::make_unique<AudioInputListening> (devices.manager, settings);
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
            devices.manager.removeAudioCallback (&player);
            player.setProcessor (nullptr);
        }

        juce::WebBrowserComponent* webView() const { return editor != nullptr ? findWebView (*editor) : nullptr; }

        /** Clicks the middle of the page's first element matching the selector,
            with the X server's pointer; false when there is none. */
        bool click (const juce::String& selector)
        {
            const auto centre = evaluateInPage (webView(),
                                                "(() => { const e = document.querySelector(" + juce::JSON::toString (selector)
                                                    + "); if (!e) return null; const r = e.getBoundingClientRect();"
                                                      " return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()");
            if (! centre.has_value() || ! centre->isArray() || centre->size() != 2)
                return false;

            return x11::click (editor->getScreenPosition() + juce::Point<int> ((int) (*centre)[0], (int) (*centre)[1]));
        }

        /** Waits until the page's status bar reads the text. */
        bool waitForStatusText (const juce::String& text, int timeoutMs)
        {
            return waitUntilPageSays (webView(), "document.querySelector('.statusbar')?.textContent.includes(" + juce::JSON::toString (text) + ") === true", timeoutMs);
        }

        plavo_test::ScriptedDevices devices;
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
    ASSERT_EQ (app.devices.error, "");
    ASSERT_NE (app.webView(), nullptr);
    ASSERT_TRUE (waitForPageFromArchive (app.webView(), pageStartTimeoutMs)) << "the page never loaded";

    // The setting, off at first: the pill reads MIDI.
    ASSERT_TRUE (app.waitForStatusText ("MIDI", pageReactionTimeoutMs));
    EXPECT_FALSE (app.input->isListening());
    ASSERT_TRUE (app.click (".settings-gear"));
    ASSERT_TRUE (waitUntilPageSays (app.webView(), "document.querySelector('.listen-setting-box') !== null", pageReactionTimeoutMs))
        << "the settings show no \"Listen to audio input\"";
    ASSERT_TRUE (app.click (".listen-setting-box"));
    ASSERT_TRUE (pumpUntil ([&] { return app.input->isListening(); }, pageReactionTimeoutMs)) << "the page's setting never reached the app";
    EXPECT_TRUE (app.settings.getBoolValue (AudioInputListening::settingKey, false)) << "the app keeps the setting";
    EXPECT_TRUE (app.waitForStatusText ("Audio in", pageReactionTimeoutMs)) << "the pill never read Audio in";
    ASSERT_TRUE (app.click (".settings-gear"));

    app.devices.type->play (strum);

    const auto metered = waitUntilPageSays (app.webView(), "Number(document.querySelector('[role=meter]')?.getAttribute('aria-valuenow')) > 0", pageReactionTimeoutMs);
    const auto named = waitUntilPageSays (app.webView(), "document.querySelector('.sb-symbol')?.textContent === 'C'", pageReactionTimeoutMs);
    saveArtefact (x11::capture (app.window->getScreenBounds()), "listening-app-named");
    EXPECT_TRUE (metered) << "the meter never moved";
    EXPECT_TRUE (named) << "the page never named the strum C";

    const auto captured = pumpUntil ([&] { return recentSymbols (app.processor.getUiState()).contains ("C"); }, pageReactionTimeoutMs);
    pumpFor (300);
    saveArtefact (x11::capture (app.window->getScreenBounds()), "listening-app-captured");
    EXPECT_TRUE (captured) << "the page never captured C; its state: " << app.processor.getUiState();

    // The interface unplugged: a notice, and the pill is MIDI's again.
    app.devices.type->unplug();
    const auto noticed = waitUntilPageSays (app.webView(), "document.querySelector('[role=alert]')?.textContent.includes('The audio input went away') === true", pageReactionTimeoutMs);
    pumpFor (300);
    saveArtefact (x11::capture (app.window->getScreenBounds()), "listening-app-unplugged");
    EXPECT_TRUE (noticed) << "no notice that the input went away";
    EXPECT_TRUE (app.waitForStatusText ("MIDI", pageReactionTimeoutMs));
}
} // namespace e2e

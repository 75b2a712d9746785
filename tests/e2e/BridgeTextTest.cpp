// Text beyond ASCII across the bridge between the page and the native side,
// in the real web view: the editor is built into this program, its page is
// the real one from the archive, and the test speaks to the page through the
// web view's script evaluation. Native function calls travel page -> native,
// their completions and events native -> page.

#include "E2ESupport.h"
#include "PageFixtures.h"
#include "PageScript.h"

#include "editor/PlavoEditor.h"
#include "plugin/PlavoProcessor.h"

#include <gtest/gtest.h>

namespace e2e
{
namespace
{
    constexpr int pageStartTimeoutMs = 60000;
    constexpr int pageReactionTimeoutMs = 15000;

    /** ü ß ♯ – é 🎸: two-, three- and four-byte UTF-8 characters. */
    const char* const textBytes = "Gr\xc3\xbc\xc3\x9f"
                                  "e \xe2\x99\xaf \xe2\x80\x93 \xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xb8";

    /** The same text as a script literal, in ASCII escapes, so that the scripts
    sent here do not depend on what they test. */
    const char* const textLiteral = "\"Gr\\u00fc\\u00dfe \\u266f \\u2013 \\u00e9t\\u00e9 \\ud83c\\udfb8\"";

    /** The editor of a prepared processor in a window, its audio running. */
    class EditorOnScreen
    {
    public:
        EditorOnScreen()
        {
            processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor.prepareToPlay (sampleRate, blockSize);
            audio.start();

            editor.reset (processor.createEditorIfNeeded());

            if (editor != nullptr)
                window = std::make_unique<EditorWindow> (*editor, juce::Point<int> { 40, 30 });
        }

        ~EditorOnScreen()
        {
            closeEditor (window, editor);
            audio.stop();
            processor.releaseResources();
        }

        juce::WebBrowserComponent* webView() const { return editor != nullptr ? findWebView (*editor) : nullptr; }

        /** Evaluates a script in the page and waits for its value. */
        std::optional<juce::var> evaluate (const juce::String& script, int timeoutMs = 5000)
        {
            return evaluateInPage (webView(), script, timeoutMs);
        }

        /** Waits until the script's value, evaluated again and again, is true. */
        bool waitUntilTrue (const juce::String& script, int timeoutMs) { return waitUntilPageSays (webView(), script, timeoutMs); }

        /** Waits until the page has loaded from the archive. */
        bool waitForPage() { return waitForPageFromArchive (webView(), pageStartTimeoutMs); }

        PlavoProcessor processor;
        AudioDriver audio { processor };
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<EditorWindow> window;
    };
} // namespace

TEST (BridgeText, NonAsciiTextRoundTripsThroughSetUiStateAndGetUiStateFromThePage)
{
    EditorOnScreen screen;
    ASSERT_NE (screen.webView(), nullptr);
    ASSERT_TRUE (screen.waitForPage()) << "the page never loaded";

    // The page writes the text with "setUiState", reads it back with
    // "getUiState" and compares, through JUCE's own front-end library.
    const auto started = screen.evaluate (juce::String (R"(
        window.__plavoRoundTrip = "pending";
        import(new URL("juce/index.js", document.baseURI).href)
          .then(async (juce) => {
            const text = TEXT;
            await juce.getNativeFunction("setUiState")(text);
            const back = await juce.getNativeFunction("getUiState")();
            window.__plavoRoundTrip = back === text ? "same" : "different";
          })
          .catch((e) => { window.__plavoRoundTrip = "error " + e; });
        true;
    )")
                                              .replace ("TEXT", textLiteral));
    ASSERT_TRUE (started.has_value());

    juce::String outcome;
    pumpUntil ([&] {
        outcome = screen.evaluate ("window.__plavoRoundTrip", 2000).value_or (juce::var()).toString();
        return outcome != "pending";
    },
               pageReactionTimeoutMs);

    EXPECT_EQ (outcome, "same") << "the page's call never completed, or the text came back changed";

    // The native side holds exactly the page's text.
    EXPECT_EQ (std::string (screen.processor.getUiState().toRawUTF8()), std::string (textBytes));
}

TEST (BridgeText, AnEventCarryingNonAsciiTextArrivesInOrderBetweenHeldNoteEvents)
{
    EditorOnScreen screen;
    ASSERT_NE (screen.webView(), nullptr);
    ASSERT_TRUE (screen.waitForPage()) << "the page never loaded";

    // Every "midiNotes" and "plavoProbe" event from here on, in arrival order.
    ASSERT_TRUE (screen.evaluate (juce::String (R"(
        window.__plavoEvents = [];
        window.__JUCE__.backend.addEventListener("midiNotes", (p) =>
          window.__plavoEvents.push("midiNotes:" + p.notes.join(",")));
        window.__JUCE__.backend.addEventListener("plavoProbe", (p) =>
          window.__plavoEvents.push("probe:" + (p === TEXT ? "same" : "different")));
        true;
    )")
                                      .replace ("TEXT", textLiteral))
                     .has_value());

    const auto eventsAre = [&] (const juce::String& expected) {
        juce::String seen;
        const auto arrived = pumpUntil ([&] {
            seen = screen.evaluate ("window.__plavoEvents.join('|')", 2000).value_or (juce::var()).toString();
            return seen == expected;
        },
                                        pageReactionTimeoutMs);

        EXPECT_TRUE (arrived) << "events seen by the page: " << seen;
        return arrived;
    };

    screen.audio.send (noteOns ({ 60 }, 100));
    ASSERT_TRUE (eventsAre ("midiNotes:60"));

    screen.webView()->emitEventIfBrowserIsVisible ("plavoProbe", juce::String::fromUTF8 (textBytes));
    screen.audio.send (noteOns ({ 64 }, 100));

    eventsAre ("midiNotes:60|probe:same|midiNotes:60,64");

    screen.audio.send (noteOffs ({ 60, 64 }));
    pumpFor (100);
}

} // namespace e2e

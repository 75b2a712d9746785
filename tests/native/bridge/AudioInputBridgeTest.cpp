// The stand-alone app's audio input through the bridge: the payload the page
// gets from "getAudioInput" and the "audioInput" event, when the editor pushes
// it, "setListening", and the heard notes held with the MIDI notes.

#include "BridgeTestFixture.h"

#include "bridge/AudioInputPush.h"

using namespace plavo_bridge_test;

namespace
{
/** An audio input whose state the test sets. */
struct FakeAudioInput final : AudioInput
{
    // Returns whatever the test stored in heard; the processor reads it on each block and holds
    // these notes alongside the MIDI ones.
    NoteSet heardNotes() const noexcept override { return heard; }

    // Hands back the stored status and then zeroes only its level, so a level is reported once per
    // take unless the test sets it again, while listening, hearing and notice persist.
    AudioInputStatus takeStatus() override
    {
        auto taken = status;
        status.level = 0.0f;
        return taken;
    }

    // Records every switch the bridge forwards, in order, so a test can check which of the page's
    // arguments actually reached the input.
    void setListening (bool on) override { switches.push_back (on); }

    NoteSet heard;
    AudioInputStatus status;
    std::vector<bool> switches;
};

NoteSet notes (std::initializer_list<int> list)
{
    NoteSet set;
    for (auto note : list)
        set.add (note);
    return set;
}

// Writes the var on one line, which is the form the expected payload strings are written in.
juce::String json (const juce::var& value) { return juce::JSON::toString (value, true); }
} // namespace

// With no audio input set, the payload is all false, zero and empty, and setListening still
// completes, with a void var.
TEST_F (NativeBridgeTest, APlugInHasNoAudioInputAndIgnoresTheSwitch)
{
    EXPECT_EQ (json (call ("getAudioInput")),
               R"({"available": false, "listening": false, "hearing": false, "level": 0.0, "notice": ""})");
    EXPECT_EQ (call ("setListening", { true }), juce::var());
}

TEST_F (NativeBridgeTest, TheAppsAudioInputAnswersItsStateAndTakesTheSwitch)
{
    FakeAudioInput input;
    // The four fields read as listening, hearing, level and notice, as the payload shows;
    // "available" comes from an input being set at all.
    input.status = { true, true, 0.5f, "" };
    processor.setAudioInput (&input);

    EXPECT_EQ (json (call ("getAudioInput")),
               R"({"available": true, "listening": true, "hearing": true, "level": 0.5, "notice": ""})");

    // Only a boolean switches: a page that sends anything else changes nothing.
    for (const auto& argument : { juce::var (true), juce::var (false), juce::var (1), juce::var ("true"), juce::var() })
        call ("setListening", { argument });
    // Of the five arguments, only true and false reach the input; 1, "true" and void are dropped.
    EXPECT_EQ (input.switches, (std::vector<bool> { true, false }));
    EXPECT_EQ (call ("setListening"), juce::var());

    // The fixture's processor outlives this local input, so the pointer is cleared before the
    // input goes out of scope.
    processor.setAudioInput (nullptr);
}

TEST_F (NativeBridgeTest, HeardNotesAreHeldWithTheMidiNotes)
{
    FakeAudioInput input;
    input.heard = notes ({ 45, 52 });
    processor.setAudioInput (&input);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    juce::AudioBuffer<float> audio (2, 64);
    processor.processBlock (audio, midi);

    // Heard 45 and 52 merge with MIDI note 60 into one ascending list.
    EXPECT_EQ (json (call ("getState")), R"({"notes": [45, 52, 60]})");

    processor.setAudioInput (nullptr);
    // Once the input is detached only 60 remains, so heard notes are read live rather than kept
    // from the last block.
    EXPECT_EQ (json (call ("getState")), R"({"notes": [60]})");
}

TEST (AudioInputPush, PushesWhatChangedWhileShowingAndTheLevelOnlyWhileHearing)
{
    struct Tick
    {
        const char* what;
        bool showing;
        AudioInputStatus status;
        // The single payload this tick should push.
        const char* pushed; // nullptr: nothing
    };

    // The level only shows while hearing: 0.7 with hearing false gives the same payload as before,
    // so nothing is pushed. 0.254 reads as 0.25, and 0.2549 reads the same, so it pushes nothing.
    // 3.0 is clamped to 1.0.
    const std::vector<Tick> ticks {
        { "hidden: nothing", false, {}, nullptr },
        { "first tick: the state", true, {}, R"({"available": true, "listening": false, "hearing": false, "level": 0.0, "notice": ""})" },
        { "unchanged", true, {}, nullptr },
        { "a level while not hearing is not shown", true, { false, false, 0.7f, "" }, nullptr },
        { "listening", true, { true, true, 0.0f, "" }, R"({"available": true, "listening": true, "hearing": true, "level": 0.0, "notice": ""})" },
        { "a level", true, { true, true, 0.254f, "" }, R"({"available": true, "listening": true, "hearing": true, "level": 0.25, "notice": ""})" },
        { "within the meter's step", true, { true, true, 0.2549f, "" }, nullptr },
        { "above full scale shows full", true, { true, true, 3.0f, "" }, R"({"available": true, "listening": true, "hearing": true, "level": 1.0, "notice": ""})" },
        { "quiet again", true, { true, true, 0.0f, "" }, R"({"available": true, "listening": true, "hearing": true, "level": 0.0, "notice": ""})" },
        { "a notice", true, { true, false, 0.0f, "gone" }, R"({"available": true, "listening": true, "hearing": false, "level": 0.0, "notice": "gone"})" },
        { "hidden while it changes", false, { false, false, 0.0f, "" }, nullptr },
    };

    FakeAudioInput input;
    // One push object lasts for all ticks, because each tick compares what it would send with what
    // it last sent.
    AudioInputPush push;
    for (const auto& t : ticks)
    {
        SCOPED_TRACE (t.what);
        input.status = t.status;
        std::vector<juce::String> sent;
        push.tick (t.showing, &input, [&] (const juce::var& payload) { sent.push_back (json (payload)); });
        EXPECT_EQ (sent, t.pushed == nullptr ? std::vector<juce::String> {} : std::vector<juce::String> { t.pushed });
    }

    // A plug-in's editor pushes nothing; one that became visible again pushes once.
    std::vector<juce::String> sent;
    const auto record = [&] (const juce::var& payload) { sent.push_back (json (payload)); };
    // Without an input nothing is pushed, even while showing.
    push.tick (true, nullptr, record);
    EXPECT_TRUE (sent.empty());
    push.requestResend();
    input.status = {};
    // After requestResend the first tick pushes and the second finds nothing changed, so exactly
    // one payload is recorded.
    push.tick (true, &input, record);
    push.tick (true, &input, record);
    EXPECT_EQ (sent.size(), 1u);
}

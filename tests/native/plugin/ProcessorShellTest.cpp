// The processor's shell: identity, programs, buses and the persisted state block.

#include "ProcessorTestHelpers.h"

#include <string>

using namespace plavo_test;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Copies the saved state into a byte vector, so that tests compare exact bytes, terminator
// included.
Bytes stateOf (PlavoProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

// Turns the text into a std::string so that gtest prints a mismatch as readable text.
std::string utf8Of (const juce::String& s) { return s.toStdString(); }
}

TEST (ProcessorShell, Identity)
{
    PlavoProcessor processor;
    EXPECT_EQ (processor.getName(), "plavo");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    // The processor both takes and sends MIDI, yet does not report itself as a MIDI effect.
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_FALSE (processor.supportsMPE());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.getParameters().isEmpty());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    // A new instance starts with no parameters, no bypass parameter and empty UI text.
    EXPECT_TRUE (processor.getUiState().isEmpty());
}

TEST (ProcessorShell, OneNamelessProgram)
{
    PlavoProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // There is only program 0, so a request to switch to 3 is ignored.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Every index, including negative and out-of-range ones, gives an empty name.
    for (int index : { 0, 1, -1, 99 })
        EXPECT_EQ (processor.getProgramName (index), juce::String()) << index;
    processor.changeProgramName (0, "x");
    // Renaming program 0 has no effect; its name stays empty.
    EXPECT_EQ (processor.getProgramName (0), juce::String());
}

TEST (ProcessorShell, NoInputAndOneStereoOutputNamedOutput)
{
    PlavoProcessor processor;
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    const auto* bus = processor.getBus (false, 0);
    EXPECT_EQ (bus->getName(), "Output");
    EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (bus->isEnabledByDefault());
    EXPECT_TRUE (bus->isEnabled());
}

// Only the first output bus is judged. Mono, stereo, disabled or no bus at all is accepted. Any
// bus after the first is free, so stereo followed by 7.1 passes, while 5.1 as the first bus is
// refused even with a stereo bus after it.
TEST (ProcessorShell, MainOutputMayBeMonoStereoOrDisabled)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        const char* name;
        juce::Array<Set> outputs;
        bool accepted;
    };
    const Case cases[] {
        { "mono", { Set::mono() }, true },
        { "stereo", { Set::stereo() }, true },
        { "disabled", { Set::disabled() }, true },
        { "no output bus", {}, true },
        { "quadraphonic", { Set::quadraphonic() }, false },
        { "5.1", { Set::create5point1() }, false },
        { "LCR", { Set::createLCR() }, false },
        { "stereo + extra", { Set::stereo(), Set::create7point1() }, true },
        { "5.1 + stereo", { Set::create5point1(), Set::stereo() }, false },
    };

    PlavoProcessor processor;

    for (const auto& c : cases)
    {
        // The same layout is checked twice, the second time with a 7.1 input bus added, and the
        // answer must not change.
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses = c.outputs;
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.name;

        // Input buses are not looked at.
        layout.inputBuses.add (Set::create7point1());
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.name << " with an input";
    }
}

TEST (ProcessorShell, ARefusedLayoutLeavesTheCurrentOne)
{
    PlavoProcessor processor;

    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // Switching to mono is accepted and leaves one output channel.
    EXPECT_TRUE (processor.setBusesLayout (mono));
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 1);

    juce::AudioProcessor::BusesLayout surround;
    surround.outputBuses.add (juce::AudioChannelSet::create5point1());
    EXPECT_FALSE (processor.setBusesLayout (surround));
    // After the refused 5.1 layout the bus is still mono.
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::mono());
}

// The saved state is the text's UTF-8 bytes followed by exactly one zero byte. Empty text
// therefore saves as a single zero byte.
TEST (ProcessorState, WritesTheUtf8TextAndOneZeroByte)
{
    struct Case
    {
        const char* text;
        Bytes expected;
    };
    const Case cases[] {
        { "abc", { 0x61, 0x62, 0x63, 0x00 } },
        { "", { 0x00 } },
        { "\xc3\xa9", { 0xc3, 0xa9, 0x00 } },
        { "{\"a\":\"\xe2\x99\xaf\"}", { '{', '"', 'a', '"', ':', '"', 0xe2, 0x99, 0xaf, '"', '}', 0x00 } },
    };

    for (const auto& c : cases)
    {
        PlavoProcessor processor;
        processor.setUiStateFromPage (juce::String::fromUTF8 (c.text));
        EXPECT_EQ (stateOf (processor), c.expected) << c.text;
    }
}

TEST (ProcessorState, ReplacesTheGivenBlockRatherThanAppending)
{
    PlavoProcessor processor;
    processor.setUiStateFromPage ("xy");

    juce::MemoryBlock block ("previous content", 16);
    // The 16 bytes already in the block are replaced, not added to: "xy" plus its terminator
    // leaves the block 3 bytes long.
    processor.getStateInformation (block);
    EXPECT_EQ (block.getSize(), 3u);
    EXPECT_EQ (std::memcmp (block.getData(), "xy\0", 3), 0);
}

// Restoring reads up to the first zero byte, or to the end when there is none, and replaces the
// earlier "before" text. Anything after the zero, such as the trailer of zeros and letters, is
// ignored.
TEST (ProcessorState, ReadsUpToTheFirstZeroByte)
{
    struct Case
    {
        const char* name;
        Bytes data;
        std::string expected;
    };
    const Case cases[] {
        { "terminated", { 0x61, 0x62, 0x63, 0x00 }, "abc" },
        { "no terminator", { 0x61, 0x62, 0x63 }, "abc" },
        { "text after the zero", { 0x61, 0x00, 0x62 }, "a" },
        { "starts with zero", { 0x00, 0x61 }, "" },
        { "two-byte character", { 0xc3, 0xa9, 0x00 }, "\xc3\xa9" },
        { "framework-like trailer", { 'o', 'k', 0, 0, 0, 0, 0, 0, 0, 0, 'J', 'U', 'C', 'E' }, "ok" },
    };

    for (const auto& c : cases)
    {
        PlavoProcessor processor;
        processor.setUiStateFromPage ("before");
        processor.setStateInformation (c.data.data(), int (c.data.size()));
        EXPECT_EQ (utf8Of (processor.getUiState()), c.expected) << c.name;
    }
}

TEST (ProcessorState, EmptyOrMissingDataGivesAnEmptyText)
{
    PlavoProcessor processor;
    const char byte = 'a';

    processor.setUiStateFromPage ("before");
    // A size of 0 empties the text even when the pointer points at a real byte.
    processor.setStateInformation (&byte, 0);
    EXPECT_TRUE (processor.getUiState().isEmpty());

    processor.setUiStateFromPage ("before");
    // A null pointer with size 0 also empties the text.
    processor.setStateInformation (nullptr, 0);
    EXPECT_TRUE (processor.getUiState().isEmpty());
}

TEST (ProcessorState, InvalidUtf8IsAcceptedWithoutFuss)
{
    PlavoProcessor processor;
    const Bytes data { 0x61, 0xff, 0xc3, 0x62, 0x00 };
    processor.setStateInformation (data.data(), int (data.size()));
    // Only the valid leading "a" is checked. The test asks of the invalid bytes after it only that
    // they are accepted.
    EXPECT_TRUE (processor.getUiState().startsWith ("a"));
}

TEST (ProcessorState, SaveAndRestoreIntoANewInstanceKeepsEveryByte)
{
    const auto text = juce::String::fromUTF8 ("{\"settings\":{\"tuning\":\"E A D G B E\"},\"recallStrip\":[\"C\xe2\x99\xaf\"]}");

    PlavoProcessor first;
    first.setUiStateFromPage (text);
    const auto saved = stateOf (first);

    PlavoProcessor second;
    second.setStateInformation (saved.data(), int (saved.size()));
    // The restored text equals the original, and saving it again gives back the very same bytes.
    EXPECT_EQ (second.getUiState(), text);
    EXPECT_EQ (stateOf (second), saved);
}

TEST (ProcessorState, RestoringDoesNotTouchTheTracker)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    runBlock (processor, { noteOn (60) });
    processor.requestPreviewNotes (notes ({ 72 }));

    const Bytes data { 'h', 'i', 0 };
    processor.setStateInformation (data.data(), int (data.size()));

    // Restoring state leaves note 60 held and keeps the pending preview request, which still plays
    // in the next block.
    EXPECT_EQ (toList (processor.getHeldNotes()), std::vector<int> { 60 });
    EXPECT_EQ (runBlock (processor), std::vector<Event> { previewOn (72) });
}

TEST (ProcessorState, BytesThatAreNotUtf8ComeBackExactlyAsTheyCameAndStayThatWay)
{
    struct Case
    {
        const char* name;
        Bytes text;
    };
    const Case cases[] {
        { "overlong sequence", { 0xc1, 0x81, 0x42, 0x43, 0x44 } },
        { "stray bytes", { 0x61, 0xff, 0xc3, 0x62 } },
        { "cut-off sequence", { 0x7b, 0xe2, 0x82 } },
        { "surrogate", { 0xed, 0xa0, 0x80, 0x41 } },
        { "valid text", { 0x43, 0xe2, 0x99, 0xaf } },
    };

    for (const auto& c : cases)
    {
        // The bytes after the zero are added to show that they are dropped. The expected result is
        // the input text plus a single terminator.
        auto data = c.text;
        data.push_back (0);
        data.push_back ('x'); // after the zero byte: ignored

        PlavoProcessor processor;
        processor.setStateInformation (data.data(), int (data.size()));

        auto expected = c.text;
        expected.push_back (0);

        // Save, restore into a new instance and save again, several times over.
        auto saved = stateOf (processor);
        // Each round compares the previous save, then restores it into a fresh instance and saves
        // again. Three rounds in a row must all give back the very same bytes, invalid UTF-8
        // included.
        for (int round = 0; round < 3; ++round)
        {
            EXPECT_EQ (saved, expected) << c.name << ", round " << round;

            PlavoProcessor next;
            next.setStateInformation (saved.data(), int (saved.size()));
            saved = stateOf (next);
        }
    }
}

TEST (ProcessorState, TextWrittenAfterARestoreIsSavedAsItsOwnUtf8)
{
    PlavoProcessor processor;
    const Bytes data { 0xc1, 0x81, 0x42, 0x00 };
    processor.setStateInformation (data.data(), int (data.size()));

    // Text set after a restore replaces the raw restored bytes, and it is saved as its own UTF-8
    // with one terminator.
    processor.setUiStateFromPage (juce::String::fromUTF8 ("{\"a\":\"\xc3\xa9\"}"));
    EXPECT_EQ (stateOf (processor), (Bytes { '{', '"', 'a', '"', ':', '"', 0xc3, 0xa9, '"', '}', 0x00 }));
}

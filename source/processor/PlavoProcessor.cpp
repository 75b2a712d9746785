/*
 * Tracks which MIDI keys are held down, counting keys kept sounding by the sustain pedal, and
 * injects short preview chords into the MIDI output; its audio output is always silence.
 * processBlock folds each block's three-byte events into heldNotes and sustainedNotes, publishes
 * their union through publishedHeld for getHeldNotes, then calls emitPreviewNotes. The message
 * thread asks for a preview with requestPreviewNotes. The audio thread notices the new sequence
 * number, switches the old chord off, plays the new one and counts it down to its note-offs.
 * uiState is saved as UTF-8 text with one trailing zero byte.
 */
#include "PlavoProcessor.h"

#include "../editor/PlavoEditor.h"

#include <cstring>

namespace
{
    constexpr double fallbackSampleRate = 44100.0;
    constexpr std::uint8_t previewVelocity = 63;
}

PlavoProcessor::PlavoProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

PlavoProcessor::~PlavoProcessor() = default;

const juce::String PlavoProcessor::getName() const   { return "plavo"; }

void PlavoProcessor::prepareToPlay (double sampleRate, int)
{
    heldNotes.clear();
    sustainedNotes.clear();
    sustainDown = false;
    publishHeldNotes();

    // A host that reports no rate still gets a usable preview length; 44100 gives 22050 samples.
    currentSampleRate = sampleRate > 0.0 ? sampleRate : fallbackSampleRate;

    // Anything sounding is dropped silently; a request made before this
    // point is never played.
    soundingPreview.clear();
    previewSamplesLeft = 0;
    lastRequestSequence = requestedPreview.loadSequence();
}

void PlavoProcessor::releaseResources() {}

void PlavoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    // Only the audio is cleared, so incoming MIDI passes through and preview events are added
    // after it.
    buffer.clear();

    for (const auto event : midiMessages)
    {
        // Longer events (system exclusive and the like) are skipped before
        // anything is copied; one- and two-byte events match no test below.
        if (event.numBytes != 3)
            continue;

        const auto* bytes = event.data;
        const auto type = static_cast<std::uint8_t> (bytes[0] & 0xf0);
        const int key = bytes[1];
        const int value = bytes[2];

        // A note-on with velocity 0 falls through to the next branch and counts as a note-off.
        if (type == 0x90 && value != 0)
        {
            // The data bytes come in unchecked, so keys above 127 are ignored to stay within the
            // note set's range.
            if (key <= 127)
            {
                heldNotes.add (key);
                // A key struck again while sustained counts as held again, not as pedal-kept.
                sustainedNotes.remove (key);
            }
        }
        else if (type == 0x80 || type == 0x90)
        {
            if (key <= 127)
            {
                const bool wasDown = heldNotes.contains (key);
                heldNotes.remove (key);

                // Only a key that was really down moves to sustainedNotes. A stray note-off under
                // the pedal adds nothing.
                if (sustainDown && wasDown)
                    sustainedNotes.add (key);
            }
        }
        else if (type == 0xb0 && key == 64)
        {
            // Controller 64 values 64 to 127 mean pedal down; for example, 63 means up.
            const bool down = value >= 64;

            if (! down && sustainDown)
                sustainedNotes.clear();

            sustainDown = down;
        }
        else if (type == 0xb0 && key == 121)
        {
            // Controller 121 resets the pedal, which also releases the notes it was keeping.
            if (sustainDown)
                sustainedNotes.clear();

            sustainDown = false;
        }
        else if (type == 0xb0 && (key == 123 || key == 120))
        {
            // Controllers 123 and 120 clear everything, including a sounding preview, without
            // emitting note-offs for it.
            heldNotes.clear();
            sustainedNotes.clear();
            sustainDown = false;
            soundingPreview.clear();
            previewSamplesLeft = 0;
        }
    }

    // Publishing once per block keeps readers from seeing a half-applied set of events.
    publishHeldNotes();
    emitPreviewNotes (midiMessages, buffer.getNumSamples());
}

void PlavoProcessor::publishHeldNotes() noexcept
{
    publishedHeld.write (heldNotes | sustainedNotes);
}

void PlavoProcessor::emitPreviewNotes (juce::MidiBuffer& midi, int numSamples) noexcept
{
    const auto addNoteEvent = [&midi] (std::uint8_t status, int note, std::uint8_t velocity, int position)
    {
        const std::uint8_t bytes[] { status, static_cast<std::uint8_t> (note), velocity };
        midi.addEvent (bytes, 3, position);
    };

    if (requestedPreview.loadSequence() != lastRequestSequence)
    {
        NoteSet requested;
        lastRequestSequence = requestedPreview.read (requested);

        // The old chord's note-offs are placed at sample 0 ahead of the new note-ons, so a note in
        // both chords is restarted.
        soundingPreview.forEachAscending ([&] (int note) { addNoteEvent (0x80, note, 0, 0); });
        requested.forEachAscending ([&] (int note) { addNoteEvent (0x90, note, previewVelocity, 0); });

        soundingPreview = requested;
        // A preview lasts half a second. An empty request only stops the current one.
        previewSamplesLeft = requested.isEmpty() ? 0 : static_cast<std::int32_t> (currentSampleRate * 0.5);
    }

    if (soundingPreview.isEmpty())
        return;

    // The countdown spans blocks. With 22050 samples left and 512-sample blocks, it runs for 43
    // blocks before ending in the 44th.
    if (previewSamplesLeft > numSamples)
    {
        previewSamplesLeft -= numSamples;
        return;
    }

    // The note-offs land inside this block. For example, 100 samples left gives position 99; 0
    // left gives position 0.
    const auto position = juce::jmax (previewSamplesLeft - 1, 0);
    soundingPreview.forEachAscending ([&] (int note) { addNoteEvent (0x80, note, 0, position); });
    soundingPreview.clear();
    previewSamplesLeft = 0;
}

double PlavoProcessor::getTailLengthSeconds() const   { return 0.0; }
bool PlavoProcessor::acceptsMidi() const              { return true; }
bool PlavoProcessor::producesMidi() const             { return true; }

juce::AudioProcessorEditor* PlavoProcessor::createEditor()
{
    return new PlavoEditor (*this);
}

bool PlavoProcessor::hasEditor() const   { return true; }

int PlavoProcessor::getNumPrograms()                                  { return 1; }
int PlavoProcessor::getCurrentProgram()                               { return 0; }
void PlavoProcessor::setCurrentProgram (int)                          {}
const juce::String PlavoProcessor::getProgramName (int)               { return {}; }
void PlavoProcessor::changeProgramName (int, const juce::String&)    {}

void PlavoProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The UTF-8 bytes of uiState and one zero byte, nothing else.
    const auto numBytes = uiState.getNumBytesAsUTF8();
    destData.setSize (numBytes + 1);
    std::memcpy (destData.getData(), uiState.toRawUTF8(), numBytes);
    static_cast<char*> (destData.getData())[numBytes] = 0;
}

void PlavoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
    {
        // Empty or missing data resets the state to an empty string.
        uiState = {};
        return;
    }

    const auto* text = static_cast<const char*> (data);
    // The text ends at the first zero byte, or at the block's end if there is none. For example,
    // "abc" plus a zero byte in 4 bytes gives length 3.
    const auto* terminator = static_cast<const char*> (std::memchr (text, 0, static_cast<size_t> (sizeInBytes)));
    const auto length = terminator != nullptr ? static_cast<int> (terminator - text) : sizeInBytes;

    uiState = juce::String::fromUTF8 (text, length);
}

bool PlavoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A layout without an output bus reports a disabled main output.
    const auto mainOutput = layouts.getMainOutputChannelSet();

    // Mono and stereo are accepted, and so is a disabled output.
    return mainOutput.isDisabled()
        || mainOutput == juce::AudioChannelSet::mono()
        || mainOutput == juce::AudioChannelSet::stereo();
}

NoteSet PlavoProcessor::getHeldNotes() const noexcept
{
    return publishedHeld.read();
}

void PlavoProcessor::requestPreviewNotes (NoteSet notes) noexcept
{
    requestedPreview.write (notes);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PlavoProcessor();
}

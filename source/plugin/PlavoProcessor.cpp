#include "PlavoProcessor.h"

#include "../editor/PlavoEditor.h"

#include <cstring>
#include <limits>

namespace
{
constexpr double fallbackSampleRate = 44100.0;
constexpr std::uint8_t previewVelocity = 63;

/** Status low nibble of MIDI channel 1, the channel previews sound on. */
constexpr std::uint8_t previewChannelBits = 0;

/** Half a second at the rate, truncated, and never more than an int holds
        (a rate of 2^32 Hz or infinity would overflow it). */
std::int32_t previewLengthAt (double sampleRate) noexcept
{
    const auto samples = sampleRate * 0.5;
    constexpr auto longest = static_cast<double> (std::numeric_limits<std::int32_t>::max());
    return samples < longest ? static_cast<std::int32_t> (samples) : std::numeric_limits<std::int32_t>::max();
}
}

PlavoProcessor::PlavoProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

PlavoProcessor::~PlavoProcessor() = default;

const juce::String PlavoProcessor::getName() const { return "plavo"; }

void PlavoProcessor::prepareToPlay (double sampleRate, int)
{
    heldNotes.clear();
    sustainedNotes.clear();
    sustainDown = false;
    publishHeldNotes();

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
    buffer.clear();

    // Where an all-notes-off or all-sound-off on another channel than the
    // previews' ends a sounding preview; -1 when none does.
    int previewEndPosition = -1;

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

        if (type == 0x90 && value != 0)
        {
            if (key <= 127)
            {
                heldNotes.add (key);
                sustainedNotes.remove (key);
            }
        }
        else if (type == 0x80 || type == 0x90)
        {
            if (key <= 127)
            {
                const bool wasDown = heldNotes.contains (key);
                heldNotes.remove (key);

                if (sustainDown && wasDown)
                    sustainedNotes.add (key);
            }
        }
        else if (type == 0xb0 && key == 64)
        {
            const bool down = value >= 64;

            if (! down && sustainDown)
                sustainedNotes.clear();

            sustainDown = down;
        }
        else if (type == 0xb0 && key == 121)
        {
            if (sustainDown)
                sustainedNotes.clear();

            sustainDown = false;
        }
        else if (type == 0xb0 && (key == 123 || key == 120))
        {
            heldNotes.clear();
            sustainedNotes.clear();
            sustainDown = false;

            // On the previews' own channel the controller silences them where
            // they sound. On any other channel it does not reach them, so the
            // preview is ended here with note-offs (emitted once the events
            // have been read) rather than left hanging downstream.
            if (previewEndPosition < 0)
            {
                if ((bytes[0] & 0x0f) == previewChannelBits)
                {
                    soundingPreview.clear();
                    previewSamplesLeft = 0;
                }
                else if (! soundingPreview.isEmpty())
                {
                    previewEndPosition = event.samplePosition;
                }
            }
        }
    }

    publishHeldNotes();
    emitPreviewNotes (midiMessages, buffer.getNumSamples(), previewEndPosition);
}

void PlavoProcessor::publishHeldNotes() noexcept
{
    publishedHeld.write (heldNotes | sustainedNotes);
}

void PlavoProcessor::emitPreviewNotes (juce::MidiBuffer& midi, int numSamples, int endPosition) noexcept
{
    const auto addNoteEvent = [&midi] (std::uint8_t status, int note, std::uint8_t velocity, int position) {
        const std::uint8_t bytes[] { status, static_cast<std::uint8_t> (note), velocity };
        midi.addEvent (bytes, 3, position);
    };

    if (requestedPreview.loadSequence() != lastRequestSequence)
    {
        NoteSet requested;
        lastRequestSequence = requestedPreview.read (requested);

        soundingPreview.forEachAscending ([&] (int note) { addNoteEvent (0x80, note, 0, 0); });
        requested.forEachAscending ([&] (int note) { addNoteEvent (0x90, note, previewVelocity, 0); });

        soundingPreview = requested;
        previewSamplesLeft = requested.isEmpty() ? 0 : previewLengthAt (currentSampleRate);
    }
    else if (endPosition >= 0)
    {
        // Ended by a controller on another channel (a new request would have
        // ended the old notes at position 0 above instead).
        soundingPreview.forEachAscending ([&] (int note) { addNoteEvent (0x80, note, 0, endPosition); });
        soundingPreview.clear();
        previewSamplesLeft = 0;
    }

    if (soundingPreview.isEmpty())
        return;

    if (previewSamplesLeft > numSamples)
    {
        previewSamplesLeft -= numSamples;
        return;
    }

    const auto position = juce::jmax (previewSamplesLeft - 1, 0);
    soundingPreview.forEachAscending ([&] (int note) { addNoteEvent (0x80, note, 0, position); });
    soundingPreview.clear();
    previewSamplesLeft = 0;
}

double PlavoProcessor::getTailLengthSeconds() const { return 0.0; }
bool PlavoProcessor::acceptsMidi() const { return true; }
bool PlavoProcessor::producesMidi() const { return true; }

juce::AudioProcessorEditor* PlavoProcessor::createEditor()
{
    return new PlavoEditor (*this);
}

bool PlavoProcessor::hasEditor() const { return true; }

int PlavoProcessor::getNumPrograms() { return 1; }
int PlavoProcessor::getCurrentProgram() { return 0; }
void PlavoProcessor::setCurrentProgram (int) {}
const juce::String PlavoProcessor::getProgramName (int) { return {}; }
void PlavoProcessor::changeProgramName (int, const juce::String&) {}

void PlavoProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The bytes of uiState and one zero byte, nothing else. Text that is
    // still the one restored goes back as the very bytes that came in, even
    // where they were not valid UTF-8; anything else as its UTF-8.
    if (uiState == restoredText)
    {
        destData.replaceAll (restoredBytes.getData(), restoredBytes.getSize());
        destData.append ("", 1);
        return;
    }

    const auto numBytes = std::strlen (uiState.toRawUTF8());
    destData.setSize (numBytes + 1);
    std::memcpy (destData.getData(), uiState.toRawUTF8(), numBytes);
    static_cast<char*> (destData.getData())[numBytes] = 0;
}

void PlavoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
    {
        uiState = {};
        restoredBytes.reset();
        restoredText = {};
        return;
    }

    const auto* text = static_cast<const char*> (data);
    const auto* terminator = static_cast<const char*> (std::memchr (text, 0, static_cast<size_t> (sizeInBytes)));
    const auto length = terminator != nullptr ? static_cast<int> (terminator - text) : sizeInBytes;

    uiState = juce::String::fromUTF8 (text, length);
    restoredBytes.replaceAll (text, static_cast<size_t> (length));
    restoredText = uiState;
}

void PlavoProcessor::setUiStateFromPage (const juce::String& text)
{
    if (text == uiState)
        return;

    uiState = text;

    // A project holds this text, so the host must know that it changed even
    // though no parameter did (a VST3 host is told through setDirty).
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

bool PlavoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A layout without an output bus reports a disabled main output.
    const auto mainOutput = layouts.getMainOutputChannelSet();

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

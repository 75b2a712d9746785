#include "PlavoProcessor.h"

#include "../editor/PlavoEditor.h"

#include <cstring>
#include <limits>

namespace
{
constexpr double fallbackSampleRate = 44100.0;
constexpr std::uint8_t previewVelocity = 63;

/** The MIDI channel that previews sound on. */
constexpr int previewChannel = 1;

/** The position moved into the block, 0 to numSamples - 1 (0 for a block
    without samples). Some hosts put events at the block's length, just past
    its last sample; the processor's own events stay inside the block. */
int positionInBlock (int position, int numSamples) noexcept
{
    return juce::jlimit (0, juce::jmax (numSamples - 1, 0), position);
}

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
    tracker.reset();
    publishHeldNotes();

    currentSampleRate = sampleRate > 0.0 ? sampleRate : fallbackSampleRate;

    // Anything sounding is dropped silently; a request made before this
    // point is never played.
    dropSoundingPreview();
    lastRequestSequence = requestedPreview.loadSequence();
}

void PlavoProcessor::releaseResources() {}

void PlavoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    const auto previewEndPosition = trackIncomingEvents (midiMessages);
    publishHeldNotes();
    emitPreviewNotes (midiMessages, buffer.getNumSamples(), previewEndPosition);
}

std::optional<int> PlavoProcessor::trackIncomingEvents (const juce::MidiBuffer& midi) noexcept
{
    std::optional<int> previewEndPosition;

    for (const auto event : midi)
    {
        const auto silencedChannel = tracker.read (event.data, event.numBytes);

        if (! silencedChannel.has_value() || previewEndPosition.has_value())
            continue;

        // On the previews' own channel the controller silences them where
        // they sound. On any other channel it does not reach them, so the
        // preview is ended with note-offs (emitted once the events have been
        // read) rather than left hanging downstream.
        if (*silencedChannel == previewChannel)
            dropSoundingPreview();
        else if (! soundingPreview.isEmpty())
            previewEndPosition = event.samplePosition;
    }

    return previewEndPosition;
}

void PlavoProcessor::publishHeldNotes() noexcept
{
    publishedHeld.write (tracker.getHeldNotes());
}

void PlavoProcessor::emitPreviewNotes (juce::MidiBuffer& midi, int numSamples, std::optional<int> endPosition) noexcept
{
    if (requestedPreview.loadSequence() != lastRequestSequence)
        startRequestedPreview (midi);
    else if (endPosition.has_value())
        endSoundingPreview (midi, positionInBlock (*endPosition, numSamples)); // a new request would have ended them at 0

    if (soundingPreview.isEmpty())
        return;

    if (previewSamplesLeft > numSamples)
    {
        previewSamplesLeft -= numSamples;
        return;
    }

    endSoundingPreview (midi, juce::jmax (previewSamplesLeft - 1, 0));
}

void PlavoProcessor::startRequestedPreview (juce::MidiBuffer& midi) noexcept
{
    NoteSet requested;
    lastRequestSequence = requestedPreview.read (requested);

    soundingPreview.forEachAscending ([&midi] (int note) {
        midi.addEvent (juce::MidiMessage::noteOff (previewChannel, note), 0);
    });
    requested.forEachAscending ([&midi] (int note) {
        midi.addEvent (juce::MidiMessage::noteOn (previewChannel, note, previewVelocity), 0);
    });

    soundingPreview = requested;
    previewSamplesLeft = requested.isEmpty() ? 0 : previewLengthAt (currentSampleRate);
}

void PlavoProcessor::endSoundingPreview (juce::MidiBuffer& midi, int position) noexcept
{
    soundingPreview.forEachAscending ([&midi, position] (int note) {
        midi.addEvent (juce::MidiMessage::noteOff (previewChannel, note), position);
    });
    dropSoundingPreview();
}

void PlavoProcessor::dropSoundingPreview() noexcept
{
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

const juce::String& PlavoProcessor::getUiState() const noexcept
{
    return uiState;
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
    const auto played = publishedHeld.read();
    return audioInput != nullptr ? played | audioInput->heardNotes() : played;
}

void PlavoProcessor::setAudioInput (AudioInput* input) noexcept
{
    audioInput = input;
}

AudioInput* PlavoProcessor::getAudioInput() const noexcept
{
    return audioInput;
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

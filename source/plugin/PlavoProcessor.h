#pragma once

#include "HeldNoteTracker.h"
#include "NoteSet.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** The plug-in's audio processor. It makes no sound: it tracks the notes held
    on its MIDI input (sustain pedal included), publishes them lock-free for
    the editor, passes all MIDI through and adds the preview notes that the
    editor asks for, each request for half a second. It also stores one
    opaque string for the page, uiState, saved with the host's project. */
class PlavoProcessor : public juce::AudioProcessor
{
public:
    PlavoProcessor();
    ~PlavoProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using AudioProcessor::processBlock; // double precision: the framework's default (unsupported)

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Message thread only.

    /** The held notes (keys down plus sustained keys) as of the end of the
        last processed block. Never waits on a lock. */
    NoteSet getHeldNotes() const noexcept;

    /** Asks the audio thread to play these notes for half a second, ending
        whatever preview is sounding. An empty set just ends it. */
    void requestPreviewNotes (NoteSet notes) noexcept;

    /** Replaces uiState with the page's text and, when the text differs,
        tells the host that the plug-in's state changed. */
    void setUiStateFromPage (const juce::String& text);

private:
    /** Reads the block's incoming events into the tracker. Returns where an
        all-notes-off or all-sound-off on another channel than the previews'
        ends the sounding preview, if one does. */
    std::optional<int> trackIncomingEvents (const juce::MidiBuffer& midi) noexcept;

    /** Publishes the tracker's held notes for the message thread. */
    void publishHeldNotes() noexcept;

    /** Ends and starts preview notes for this block. An end position ends
        the sounding preview there with note-offs, unless a new request
        replaces it in this block anyway. */
    void emitPreviewNotes (juce::MidiBuffer& midi, int numSamples, std::optional<int> endPosition) noexcept;

    /** Takes the newest request: note-offs for what sounds and note-ons for
        the requested notes, all at the block's start. */
    void startRequestedPreview (juce::MidiBuffer& midi) noexcept;

    /** Note-offs for every sounding preview note at the position. */
    void endSoundingPreview (juce::MidiBuffer& midi, int position) noexcept;

    /** Forgets the sounding preview without note-offs. */
    void dropSoundingPreview() noexcept;

    // Audio-thread state; the two slots are the only things shared with the
    // message thread.
    HeldNoteTracker tracker;
    NoteSetSlot publishedHeld;
    NoteSetSlot requestedPreview;
    std::int32_t lastRequestSequence = 0;
    NoteSet soundingPreview;
    std::int32_t previewSamplesLeft = 0;
    double currentSampleRate = 44100.0;

public:
    /** The page's persisted state, stored and handed back verbatim. Touched
        only on the message thread (host state calls and the editor). */
    juce::String uiState;

private:
    // The bytes of the last restored state (up to its first zero byte) and
    // the text they were read as; saved as they came while uiState is that text.
    juce::MemoryBlock restoredBytes;
    juce::String restoredText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlavoProcessor)
};

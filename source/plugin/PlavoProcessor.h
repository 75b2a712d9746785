#pragma once

// The plug-in: the audio processor the host drives (PlavoProcessor), the
// held-note tracker it runs on the audio thread (HeldNoteTracker.h, with
// MIDI's bytes by name in MidiBytes.h), the note sets and the lock-free cell
// that carry notes between the audio and the message thread (NoteSet.h), and
// the stand-alone app around it (PlavoStandaloneApp.cpp, which keeps the web
// view in place through EmbeddedViewPlacement.h and listens to the audio
// input through AudioInputListening.h).

#include "AudioInput.h"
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
    /** A processor with one stereo output and nothing held. */
    PlavoProcessor();

    /** Destroys the processor. */
    ~PlavoProcessor() override;

    //==============================================================================
    /** "plavo". */
    const juce::String getName() const override;

    /** Forgets the held notes and a sounding preview (without note-offs) and
        drops requests made before; a rate of 0 or less counts as 44.1 kHz. */
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;

    /** Nothing: the tracker keeps its state until the next prepare. */
    void releaseResources() override;

    /** Clears the audio, reads the incoming MIDI into the held notes,
        publishes them and adds the preview notes to the MIDI, which otherwise
        passes through unchanged. Takes no lock and allocates nothing. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    /** Double precision: the framework's default (unsupported). */
    using AudioProcessor::processBlock;

    /** No tail: 0. */
    double getTailLengthSeconds() const override;

    /** True: the held notes come from the MIDI input. */
    bool acceptsMidi() const override;

    /** True: the MIDI passes through, with the preview notes. */
    bool producesMidi() const override;

    /** A new PlavoEditor. */
    juce::AudioProcessorEditor* createEditor() override;

    /** True. */
    bool hasEditor() const override;

    /** One program. */
    int getNumPrograms() override;

    /** Program 0. */
    int getCurrentProgram() override;

    /** Nothing: there is only program 0. */
    void setCurrentProgram (int index) override;

    /** The empty name. */
    const juce::String getProgramName (int index) override;

    /** Nothing: the program has no name. */
    void changeProgramName (int index, const juce::String& newName) override;

    /** The bytes of uiState and one zero byte; the very bytes restored while
        uiState is still the text they were read as. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** uiState from the bytes up to the first zero byte (UTF-8); empty for
        no data. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** A main output that is mono, stereo or disabled; inputs are not looked at. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Message thread only.

    /** The held notes (keys down plus sustained keys) as of the end of the
        last processed block, with the notes heard on the app's audio input
        (setAudioInput). Never waits on a lock. */
    NoteSet getHeldNotes() const noexcept;

    /** Asks the audio thread to play these notes for half a second, ending
        whatever preview is sounding. An empty set just ends it. */
    void requestPreviewNotes (NoteSet notes) noexcept;

    /** The page's persisted state, stored and handed back verbatim. */
    const juce::String& getUiState() const noexcept;

    /** Replaces uiState with the page's text and, when the text differs,
        tells the host that the plug-in's state changed. */
    void setUiStateFromPage (const juce::String& text);

    /** The stand-alone app's audio input, or null (always in a plug-in).
        The app clears it before the input goes. */
    void setAudioInput (AudioInput* input) noexcept;

    /** See setAudioInput. */
    AudioInput* getAudioInput() const noexcept;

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

    //==============================================================================
    // Audio-thread state; the two slots are the only things shared with the
    // message thread.

    /** The held notes, read from the MIDI input. */
    HeldNoteTracker tracker;

    /** The held notes as at the end of the last block: written by the audio
        thread, read by the message thread. */
    NoteSetSlot publishedHeld;

    /** The last preview set the editor asked for: written by the message
        thread, read by the audio thread. */
    NoteSetSlot requestedPreview;

    /** The counter of requestedPreview that was taken last. */
    std::int32_t lastRequestSequence = 0;

    /** Preview notes whose note-on went out and whose note-off has not. */
    NoteSet soundingPreview;

    /** Samples until soundingPreview ends; 0 whenever nothing sounds. */
    std::int32_t previewSamplesLeft = 0;

    /** The rate of the last prepare, in Hz. */
    double currentSampleRate = 44100.0;

    //==============================================================================
    // Message-thread state: the host's state calls and the editor.

    /** The page's persisted state, stored and handed back verbatim. */
    juce::String uiState;

    /** The bytes of the last restored state, up to its first zero byte;
        saved as they came while uiState is still restoredText. */
    juce::MemoryBlock restoredBytes;

    /** The text restoredBytes were read as. */
    juce::String restoredText;

    /** The stand-alone app's audio input; null in a plug-in. */
    AudioInput* audioInput = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlavoProcessor)
};

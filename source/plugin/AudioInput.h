#pragma once

// An audio input that the plug-in listens to, as the editor sees it. The
// stand-alone app has one (AudioInputListening.h); a plug-in in a host has
// none, and its editor tells the page so.

#include "NoteSet.h"

#include <juce_core/juce_core.h>

/** The state of the audio input, as the page shows it. */
struct AudioInputStatus
{
    /** The setting "Listen to audio input". */
    bool listening = false;

    /** The input is open and its chords are heard. */
    bool hearing = false;

    /** The input's peak since the last status, from 0 (1 is full scale). */
    float level = 0.0f;

    /** Why listening stopped or cannot start, in a sentence; empty when nothing is wrong. */
    juce::String notice;
};

/** An audio input whose heard notes the processor holds with the MIDI notes.
    Message thread only. */
class AudioInput
{
public:
    virtual ~AudioInput() = default;

    /** The notes of the chord heard last; empty when none is heard. Never waits on a lock. */
    virtual NoteSet heardNotes() const noexcept = 0;

    /** The input's state, its level the peak since the last call. */
    virtual AudioInputStatus takeStatus() = 0;

    /** Turns the setting "Listen to audio input" on or off (and keeps it). */
    virtual void setListening (bool on) = 0;
};

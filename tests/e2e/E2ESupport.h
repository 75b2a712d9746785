#pragma once

// Host-side machinery of the end-to-end tests: an audio thread that drives a
// processor in real time and records its MIDI output, a window for an editor,
// a view of the X display (screenshots, top-level windows, synthesised
// clicks) and a view of this process (memory, descriptors, children).

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace e2e
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Preview notes last half a second minus one sample: the note-off of a
    request sounding since sample T lands on sample T + 23999 at 48 kHz. */
constexpr std::int64_t previewLengthSamples = 24000 - 1;

/** One MIDI event that came out of processBlock, on the running sample clock. */
struct OutputEvent
{
    std::int64_t time = 0;
    juce::MidiMessage message;
};

/** A note-on burst with velocity 63 at one sample position: one preview request. */
struct PreviewBurst
{
    std::int64_t time = -1;
    std::set<int> notes;
};

//==============================================================================
/** Calls processBlock on its own thread every 512 samples' worth of wall-clock
    time at 48 kHz, as an audio device would, with whatever MIDI was queued,
    and keeps every event that comes out. */
class AudioDriver
{
public:
    explicit AudioDriver (juce::AudioProcessor& processorToDrive);
    ~AudioDriver();

    void start();
    void stop();

    /** Queues events for the next block, all at sample position 0. */
    void send (const std::vector<juce::MidiMessage>& messages);

    std::int64_t getSampleTime() const noexcept { return sampleTime.load(); }
    std::int64_t getBlocksProcessed() const noexcept { return blocksProcessed.load(); }
    bool hasHeardSound() const noexcept { return heardSound.load(); }

    std::vector<OutputEvent> eventsSince (std::int64_t time) const;

    /** The first preview burst at or after the given sample time. */
    std::optional<PreviewBurst> firstPreviewBurstSince (std::int64_t time) const;

    /** Every preview burst at or after the given sample time. */
    std::vector<PreviewBurst> previewBurstsSince (std::int64_t time) const;

    /** The first note-off for the note after the given sample time. */
    std::optional<std::int64_t> noteOffAfter (int note, std::int64_t time) const;

private:
    void run();

    juce::AudioProcessor& processor;
    std::thread thread;
    std::atomic<bool> running { false };
    std::atomic<std::int64_t> sampleTime { 0 };
    std::atomic<std::int64_t> blocksProcessed { 0 };
    std::atomic<bool> heardSound { false };

    mutable std::mutex lock;
    std::vector<juce::MidiMessage> pendingInput;
    std::vector<OutputEvent> output;
};

//==============================================================================
/** A top-level window showing an editor at a fixed place on the screen, as a
    host's plug-in window. The window does not own the editor. */
class EditorWindow : public juce::DocumentWindow
{
public:
    EditorWindow (juce::AudioProcessorEditor& editor, juce::Point<int> topLeft);
    ~EditorWindow() override;

    void closeButtonPressed() override {}
};

/** Deletes an editor the way a host closes a plug-in window: the window goes
    first, then the editor. */
void closeEditor (std::unique_ptr<EditorWindow>& window, std::unique_ptr<juce::AudioProcessorEditor>& editor);

//==============================================================================
/** Runs the message loop until the predicate holds or the time is up. */
bool pumpUntil (const std::function<bool()>& predicate, int timeoutMs);

/** Runs the message loop for a while. */
void pumpFor (int milliseconds);

//==============================================================================
/** The X display the tests run on. */
namespace x11
{
    /** An RGB picture of a screen area, or an invalid image without a display. */
    juce::Image capture (juce::Rectangle<int> screenArea);

    /** Number of windows on the display, mapped or not: the root window's
        children and everything inside them. */
    int countWindows();

    /** Moves the pointer to a screen position and clicks the left button there,
        through the X test extension (xdotool). */
    bool click (juce::Point<int> screenPosition);

    /** Runs xdotool with these arguments; true when it succeeded. */
    bool xdotool (const juce::StringArray& arguments);

    /** True when a window whose name contains the text exists (mapped or not). */
    bool hasWindowNamed (const juce::String& name);
}

/** Where screenshots are kept for the reader of a failed run. */
juce::File artefactFolder();
void saveArtefact (const juce::Image& image, const juce::String& name);

//==============================================================================
/** This process as the operating system sees it, and what it started. */
namespace proc
{
    /** Resident set size in KiB (VmRSS). */
    std::int64_t residentKiB();

    int countOpenFileDescriptors();

    /** What each open descriptor refers to ("pipe", "socket", "anon_inode:..." or
        a path), sorted, for telling apart what was left open. */
    juce::StringArray openFileDescriptorKinds();

    /** Process ids of every other live process whose environment names this
        process's X display: whatever it started, directly or not, including
        helpers that were handed over to init when their parent went. */
    std::vector<int> othersOnThisDisplay();
}

//==============================================================================
/** The UI-state text as JSON, or a void var when it does not parse. */
juce::var parseJson (const juce::String& text);

/** A recent-chords entry as the page writes it: symbol, shape, notes. */
juce::var makeEntry (const juce::String& symbol, const juce::Array<juce::var>& shape, const juce::Array<juce::var>& notes);

/** True when two recall entries carry the same symbol, shape and notes. */
bool sameEntry (const juce::var& a, const juce::var& b);

juce::String describeNotes (const std::set<int>& notes);

} // namespace e2e

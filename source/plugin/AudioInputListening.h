#pragma once

// The stand-alone app listens to its audio input: with the setting "Listen to
// audio input" on, the device's input is opened and fed to the chord
// recogniser (listen/ListenWorker.h), whose notes the processor holds with the
// MIDI notes.

#include "AudioInput.h"
#include "listen/ListenWorker.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>

/** Listens to the audio input of a device manager while the setting is on.

    Turning it on opens the device's input (the first two channels of the
    type's default input unless the Audio/MIDI settings chose others) and
    registers an audio callback, which only copies the input into the
    recogniser's lock-free ring and keeps its peak; the recogniser's worker
    thread does the rest and leaves the notes it hears in a lock-free cell.
    Turning it off removes the callback, forgets the heard notes and closes
    the input again.

    A sample rate the recogniser cannot work at, a device without an input,
    no device at all, or an input that fails or goes away stop the hearing
    with a notice, and MIDI goes on as before (a device that failed is opened
    again without its input, so that it plays the plug-in on); the setting
    stays on, so the input is heard again as soon as the Audio/MIDI settings
    give it one.

    Constructed, used and destroyed on the message thread. */
class AudioInputListening final : public AudioInput,
                                  private juce::AudioIODeviceCallback,
                                  private juce::ChangeListener
{
public:
    /** The app settings' key of the setting "Listen to audio input". */
    static constexpr const char* settingKey = "listenToAudioInput";

    /** The input channels opened by default, and offered in the settings. */
    static constexpr int inputChannels = 2;

    /** Listens to the devices' input when the setting in the app's settings
        is on (it is off when absent). */
    AudioInputListening (juce::AudioDeviceManager& devices, juce::PropertySet& settings);

    /** Stops listening; the input is left as it is, for the app's saved
        audio settings. */
    ~AudioInputListening() override;

    /** The notes of the chord heard last; empty when none is heard. */
    NoteSet heardNotes() const noexcept override;

    /** The setting, whether the input is heard, its peak since the last call
        and the notice of what stops it. */
    AudioInputStatus takeStatus() override;

    /** Turns the setting on or off, keeps it in the settings, and opens or
        closes the input. */
    void setListening (bool on) override;

    /** The setting "Listen to audio input". */
    bool isListening() const noexcept;

private:
    /** What stops the input from being heard while the setting is on. */
    enum class Problem
    {
        none,
        noDevice,
        noInput,
        unsupportedRate,
        couldNotOpen,
        inputWentAway,
    };

    // Audio callbacks: the device manager calls them under its audio callback
    // lock, so the worker never changes while the input is fed.
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                           int numInputChannels,
                                           float* const* outputChannelData,
                                           int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceError (const juce::String& errorMessage) override;

    /** The device manager changed its device: no device while listening is a problem. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Opens the input channels of the current device where none are open. */
    void openInput();

    /** Closes the input channels of the current device where any are open. */
    void closeInput();

    /** Changes the device's setup; a failure becomes the notice. */
    void applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& setup);

    /** Ends the worker (under the callback lock) and forgets the heard notes. */
    void stopHearing();

    /** The notice's sentence for the current problem. */
    juce::String noticeText() const;

    juce::AudioDeviceManager& devices;
    juce::PropertySet& settings;

    /** The setting; message thread. */
    bool listening = false;

    /** The recogniser while the input is heard; changed only under the
        device manager's audio callback lock. */
    std::unique_ptr<listen::ListenWorker> worker;

    /** The notes the worker heard last: written by the worker (or, with no
        worker, by whoever ended it), read by the message thread. */
    NoteSetSlot heard;

    /** Whether a worker runs; set where it changes, read by the message thread. */
    std::atomic<bool> hearing { false };

    /** The input's peak since the last status: written by the audio thread,
        exchanged to 0 by the message thread. */
    std::atomic<float> peak { 0.0f };

    /** Set by the audio thread when the device reports an error. */
    std::atomic<bool> deviceFailed { false };

    /** What stops the hearing; written where it is found, read by the message thread. */
    std::atomic<Problem> problem { Problem::none };

    /** The device's rate when it was one the recogniser cannot work at. */
    std::atomic<double> refusedSampleRate { 0.0 };

    /** The device manager's words when the input could not be opened; message thread. */
    juce::String openError;

    JUCE_DECLARE_NON_COPYABLE (AudioInputListening)
};

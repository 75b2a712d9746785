/*
 * Listens to the device's input while the setting is on. setListening stores the setting, opens
 * the input and registers the audio callback. The device manager then calls
 * audioDeviceAboutToStart, which starts a worker only when input channels are open and the rate is
 * supported. The IO callback feeds that worker and keeps the peak. takeStatus, polled on the
 * message thread, reads the atomics and turns a device error into a closed input. The Problem
 * value records why nothing is heard, and noticeText turns it into a sentence.
 */
#include "AudioInputListening.h"

#include "listen/ListenFormat.h"

namespace
{
/** Where the app's user chooses the audio device, its input and its rate. */
const char* const settingsPlace = "Options > Audio/MIDI Settings";

/** A rate in kHz as a musician reads it: 44.1, 48, 22.05. */
juce::String kilohertz (double sampleRate)
{
    // Two decimals, then trailing zeros and a trailing dot are dropped: 44100 gives "44.10" and
    // then "44.1", 48000 gives "48.00" and then "48". The dot check stops the stripping once the
    // decimals are gone, so "100" keeps its zeros.
    auto text = juce::String (sampleRate / 1000.0, 2);
    while (text.containsChar ('.') && (text.endsWithChar ('0') || text.endsWithChar ('.')))
        text = text.dropLastCharacters (1);
    return text + " kHz";
}
} // namespace

AudioInputListening::AudioInputListening (juce::AudioDeviceManager& devicesToUse, juce::PropertySet& settingsToUse)
    : devices (devicesToUse),
      settings (settingsToUse)
{
    // Registered before setListening, so a device change during opening is already followed.
    devices.addChangeListener (this);

    if (settings.getBoolValue (settingKey, false))
        setListening (true);
    else
        closeInput(); // left open in the saved audio settings by a run that listened and did not save them again
}

AudioInputListening::~AudioInputListening()
{
    // The callback is removed before stopHearing, so the audio thread cannot feed the worker while
    // it ends.
    devices.removeChangeListener (this);
    devices.removeAudioCallback (this);
    stopHearing();
}

NoteSet AudioInputListening::heardNotes() const noexcept
{
    return heard.read();
}

AudioInputStatus AudioInputListening::takeStatus()
{
    // The exchange clears the flag, so one device error is handled once.
    if (deviceFailed.exchange (false) && listening)
    {
        // The device stopped with its error. Opened again without the input,
        // it plays the plug-in on, so MIDI keeps working.
        stopHearing();
        // Set before closeInput, so that when the device starts again without an input,
        // audioDeviceAboutToStart keeps this problem instead of reporting noInput.
        problem = Problem::inputWentAway;
        closeInput();
    }

    AudioInputStatus status;
    status.listening = listening;
    status.hearing = listening && hearing.load();

    // Each call resets the peak, so the level covers only the time since the previous call; a peak
    // read while nothing is heard is dropped.
    const auto level = peak.exchange (0.0f, std::memory_order_relaxed);
    status.level = status.hearing ? level : 0.0f;

    if (listening && ! status.hearing)
        status.notice = noticeText();

    return status;
}

void AudioInputListening::setListening (bool on)
{
    settings.setValue (settingKey, on);

    // The setting is stored even when unchanged; only a real change touches the device.
    if (on == listening)
        return;

    listening = on;
    // A problem or error left over from the previous state would otherwise reach the new notice.
    problem = Problem::none;
    openError = {};

    if (on)
    {
        openInput();
        devices.addAudioCallback (this); // starts the worker on the running device

        // A failure found while opening takes precedence; noDevice is recorded only when nothing
        // else was found.
        if (devices.getCurrentAudioDevice() == nullptr && problem == Problem::none)
            problem = Problem::noDevice;

        return;
    }

    // With the callback removed first, closing the input cannot start a worker again or record
    // noInput.
    devices.removeAudioCallback (this);
    stopHearing();
    closeInput();
    problem = Problem::none;
}

bool AudioInputListening::isListening() const noexcept
{
    return listening;
}

void AudioInputListening::audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                                            int numInputChannels,
                                                            float* const* outputChannelData,
                                                            int numOutputChannels,
                                                            int numSamples,
                                                            const juce::AudioIODeviceCallbackContext&)
{
    // Listening makes no sound: the device manager adds this silence to the plug-in's output.
    for (int channel = 0; channel < numOutputChannels; ++channel)
        if (outputChannelData[channel] != nullptr)
            juce::FloatVectorOperations::clear (outputChannelData[channel], numSamples);

    // There is no worker when the input is closed or the rate was refused; the output is still
    // cleared.
    if (worker == nullptr || numInputChannels <= 0 || numSamples <= 0)
        return;

    const auto loudest = worker->feed (inputChannelData, numInputChannels, numSamples);

    // The audio thread is the only writer; the reader's exchange may lose one block's peak.
    if (loudest > peak.load (std::memory_order_relaxed))
        peak.store (loudest, std::memory_order_relaxed);
}

void AudioInputListening::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    stopHearing();
    deviceFailed = false;

    // With no input channels open, no worker starts. An earlier inputWentAway is kept, because
    // takeStatus itself reopens the device without its input.
    if (device->getActiveInputChannels().countNumberOfSetBits() == 0)
    {
        if (problem != Problem::inputWentAway)
            problem = Problem::noInput;
        return;
    }

    const auto sampleRate = device->getCurrentSampleRate();
    if (! listen::isSupportedSampleRate (sampleRate))
    {
        // Kept for the notice: 192000 would read "192 kHz".
        refusedSampleRate = sampleRate;
        problem = Problem::unsupportedRate;
        return;
    }

    // The callback runs on the worker's thread and leaves each chord in the lock-free slot that
    // heardNotes reads.
    worker = std::make_unique<listen::ListenWorker> (sampleRate, [this] (NoteSet notes) { heard.write (notes); });
    hearing = true;
    problem = Problem::none;
}

void AudioInputListening::audioDeviceStopped()
{
    stopHearing();
}

void AudioInputListening::audioDeviceError (const juce::String&)
{
    // Only a flag: takeStatus deals with the error on the message thread, where the device setup
    // may be changed.
    deviceFailed = true;
}

void AudioInputListening::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (! listening)
        return;

    // Closing the device stopped it, and with it the hearing.
    if (devices.getCurrentAudioDevice() == nullptr && problem == Problem::none)
        problem = Problem::inputWentAway;
}

void AudioInputListening::openInput()
{
    auto* device = devices.getCurrentAudioDevice();
    // Input channels that are already open, for example ones chosen in the settings dialog, are
    // left as they are.
    if (device == nullptr || device->getActiveInputChannels().countNumberOfSetBits() > 0)
        return;

    auto setup = devices.getAudioDeviceSetup();

    // With no input device named, the default input of the current type is used; jmax turns a
    // default index of -1 into the first name.
    if (setup.inputDeviceName.isEmpty())
    {
        if (auto* type = devices.getCurrentDeviceTypeObject())
        {
            const auto names = type->getDeviceNames (true);
            if (! names.isEmpty())
                setup.inputDeviceName = names[juce::jmax (0, type->getDefaultDeviceIndex (true))];
        }
    }

    setup.useDefaultInputChannels = false;
    setup.inputChannels.clear();
    // Channels 0 and 1 for inputChannels = 2.
    setup.inputChannels.setRange (0, inputChannels, true);
    applySetup (setup);
}

void AudioInputListening::closeInput()
{
    auto* device = devices.getCurrentAudioDevice();
    if (device == nullptr || device->getActiveInputChannels().countNumberOfSetBits() == 0)
        return;

    auto setup = devices.getAudioDeviceSetup();
    setup.useDefaultInputChannels = false;
    setup.inputChannels.clear();
    applySetup (setup);
}

void AudioInputListening::applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& setup)
{
    // An empty string means the setup was applied.
    openError = devices.setAudioDeviceSetup (setup, true);

    // Only a failure while listening becomes a notice; closing the input at start or on stop
    // reports nothing.
    if (openError.isNotEmpty() && listening)
        problem = Problem::couldNotOpen;
}

void AudioInputListening::stopHearing()
{
    std::unique_ptr<listen::ListenWorker> ended;
    {
        // Swapping under the callback lock means the IO callback sees either the whole worker or
        // null.
        const juce::ScopedLock lock (devices.getAudioCallbackLock());
        ended = std::move (worker);
        hearing = false;
    }
    ended.reset(); // joined outside the lock, so the audio thread never waits for it
    // Cleared after the worker has ended, so nothing it writes late can bring back old notes.
    heard.write ({});
}

juce::String AudioInputListening::noticeText() const
{
    const auto choose = [] (const char* what) {
        return juce::String ("Choose ") + what + " in " + settingsPlace + "; MIDI goes on as before.";
    };

    switch (problem.load())
    {
        case Problem::none:
            return {};
        case Problem::noDevice:
            return "No audio device is open, so plavo cannot listen. " + choose ("one with an input");
        case Problem::noInput:
            return "The audio device has no input open, so plavo cannot listen. " + choose ("an input");
        case Problem::unsupportedRate:
            return "plavo listens at " + kilohertz (listen::lowestSampleRate) + " to " + kilohertz (listen::highestSampleRate)
                + ", but the audio device runs at " + kilohertz (refusedSampleRate.load()) + ". " + choose ("another sample rate");
        case Problem::couldNotOpen:
            return "The audio input could not be opened (" + openError + "). " + choose ("another input");
        case Problem::inputWentAway:
            return "The audio input went away, so plavo stopped listening. " + choose ("an input");
    }

    return {};
}

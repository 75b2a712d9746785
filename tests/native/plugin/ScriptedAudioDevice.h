#pragma once

// An audio device of the tests' own, for a device manager: its input plays
// samples the test hands it (a rendered strum, a WAV file), in real time on a
// thread of its own, and it can be unplugged or break down like a real one.
// ScriptedDevices is a device manager with it open.

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace plavo_test
{
/** The device type with one device, "Scripted input": two inputs, two
    outputs, 512-sample blocks at the rates it is given. */
class ScriptedDeviceType final : public juce::AudioIODeviceType
{
public:
    static constexpr const char* typeName = "Scripted";
    static constexpr const char* deviceName = "Scripted input";
    static constexpr int blockSize = 512;

    /** A type whose device offers these rates (the first is its default). */
    explicit ScriptedDeviceType (juce::Array<double> ratesToOffer = { 44100.0, 48000.0 })
        : AudioIODeviceType (typeName),
          rates (std::move (ratesToOffer))
    {
    }

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return present ? juce::StringArray { deviceName } : juce::StringArray {}; }
    int getDefaultDeviceIndex (bool) const override { return present ? 0 : -1; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr && present ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override;

    /** Plays the samples (mono, on every open input) from the next block on, then silence. */
    void play (std::vector<float> samples)
    {
        const std::scoped_lock lock (mutex);
        signal = std::move (samples);
        position = 0;
    }

    /** Whether everything handed to play has been played. */
    bool hasPlayedAll()
    {
        const std::scoped_lock lock (mutex);
        return position >= signal.size();
    }

    /** The device goes from the list, and the device manager is told, as when
        an interface is unplugged. */
    void unplug()
    {
        present = false;
        callDeviceChangeListeners();
    }

    /** The running device reports an error on its thread and stops calling
        back, once: opened and started again, it plays on. */
    void breakDown() { brokenDown = true; }

    /** Copies the next samples into out (silence past the end). Device thread. */
    void read (float* out, int numSamples)
    {
        const std::scoped_lock lock (mutex);
        for (int i = 0; i < numSamples; ++i)
            out[i] = position < signal.size() ? signal[position++] : 0.0f;
    }

    const juce::Array<double> rates;
    std::atomic<bool> brokenDown { false };

private:
    std::atomic<bool> present { true };
    std::mutex mutex;
    std::vector<float> signal;
    std::size_t position = 0;
};

/** The one device of a ScriptedDeviceType. */
class ScriptedDevice final : public juce::AudioIODevice
{
public:
    explicit ScriptedDevice (ScriptedDeviceType& typeToUse)
        : AudioIODevice (ScriptedDeviceType::deviceName, ScriptedDeviceType::typeName),
          type (typeToUse)
    {
    }

    ~ScriptedDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "Out 1", "Out 2" }; }
    juce::StringArray getInputChannelNames() override { return { "In 1", "In 2" }; }
    juce::Array<double> getAvailableSampleRates() override { return type.rates; }
    juce::Array<int> getAvailableBufferSizes() override { return { ScriptedDeviceType::blockSize }; }
    int getDefaultBufferSize() override { return ScriptedDeviceType::blockSize; }

    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate, int) override
    {
        activeInputs = inputs;
        activeInputs.setRange (2, juce::jmax (0, activeInputs.getHighestBit() - 1), false);
        activeOutputs = outputs;
        activeOutputs.setRange (2, juce::jmax (0, activeOutputs.getHighestBit() - 1), false);
        sampleRate = type.rates.contains (rate) ? rate : type.rates.getFirst();
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* callbackToUse) override
    {
        if (! opened || callbackToUse == nullptr)
            return;

        stop();
        callbackToUse->audioDeviceAboutToStart (this);
        callback = callbackToUse;
        running = true;
        thread = std::thread ([this] { run(); });
    }

    void stop() override
    {
        if (! thread.joinable())
            return;

        running = false;
        thread.join();

        if (auto* stopped = std::exchange (callback, nullptr))
            stopped->audioDeviceStopped();
    }

    bool isPlaying() override { return running; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return ScriptedDeviceType::blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    /** One block every 512 samples' worth of wall-clock time. */
    void run()
    {
        const auto numInputs = activeInputs.countNumberOfSetBits();
        const auto numOutputs = activeOutputs.countNumberOfSetBits();
        juce::AudioBuffer<float> inputs (juce::jmax (1, numInputs), ScriptedDeviceType::blockSize);
        juce::AudioBuffer<float> outputs (juce::jmax (1, numOutputs), ScriptedDeviceType::blockSize);
        const auto blockTime = std::chrono::duration<double> (ScriptedDeviceType::blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            if (type.brokenDown.exchange (false))
            {
                running = false;
                callback->audioDeviceError ("the scripted device broke down");
                return;
            }

            type.read (inputs.getWritePointer (0), ScriptedDeviceType::blockSize);
            for (int channel = 1; channel < numInputs; ++channel)
                inputs.copyFrom (channel, 0, inputs, 0, 0, ScriptedDeviceType::blockSize);
            outputs.clear();

            callback->audioDeviceIOCallbackWithContext (inputs.getArrayOfReadPointers(), numInputs,
                                                        outputs.getArrayOfWritePointers(), numOutputs,
                                                        ScriptedDeviceType::blockSize, {});

            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime);
            std::this_thread::sleep_until (next);
        }
    }

    ScriptedDeviceType& type;
    juce::BigInteger activeInputs, activeOutputs;
    double sampleRate = 44100.0;
    bool opened = false;
    std::atomic<bool> running { false };
    juce::AudioIODeviceCallback* callback = nullptr;
    std::thread thread;
};

inline juce::AudioIODevice* ScriptedDeviceType::createDevice (const juce::String&, const juce::String&)
{
    return present ? new ScriptedDevice (*this) : nullptr;
}

/** A device manager with only the scripted device, open with two outputs
    and no input, as the app's holder opens it for the plug-in. */
struct ScriptedDevices
{
    explicit ScriptedDevices (juce::Array<double> rates = { 44100.0, 48000.0 })
    {
        auto owned = std::make_unique<ScriptedDeviceType> (std::move (rates));
        type = owned.get();
        manager.addAudioDeviceType (std::move (owned));
        manager.setCurrentAudioDeviceType (ScriptedDeviceType::typeName, false);
        error = manager.initialise (0, 2, nullptr, true);
    }

    ~ScriptedDevices() { manager.closeAudioDevice(); }

    int openInputs() const
    {
        auto* device = manager.getCurrentAudioDevice();
        return device != nullptr ? device->getActiveInputChannels().countNumberOfSetBits() : -1;
    }

    juce::AudioDeviceManager manager;
    ScriptedDeviceType* type = nullptr;
    juce::String error;
};
} // namespace plavo_test

// The stand-alone app's audio input, on a device manager with the tests' own
// scripted device: the setting, the input it opens and closes, the notes it
// hears from a rendered strum, and the notices when the device cannot serve.

#include "ScriptedAudioDevice.h"

#include "../listen/ListenTestHelpers.h"
#include "../listen/ListenTestSignals.h"

#include "plugin/AudioInputListening.h"
#include "plugin/PlavoProcessor.h"

#include <gtest/gtest.h>

using plavo_test::ScriptedDevices;
using plavo_test::ScriptedDeviceType;

namespace
{
/** Runs the message loop until the condition holds or the time is up. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    // The deadline is taken once, so the whole wait is bounded by wall time however long each
    // dispatch slice runs: with 5000 the loop gives up once the counter passes the start plus 5000
    // ms.
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    // The condition is checked before any pumping, so one that already holds returns true at once
    // without running the message loop.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        // Runs queued messages for up to 10 ms at a time, which lets status changes posted to the
        // message thread land between checks.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

/** An open C (x32010) strummed once on a nylon guitar, 44.1 kHz. */
std::vector<float> openCStrum()
{
    // Notes 48, 52, 55, 60 and 64 are C, E, G, C and E, the five strings sounded in the open C
    // shape; an empty vector means the render failed, which the strum test checks before use.
    return listen::testing::renderStrums ({ { 24, { 48, 52, 55, 60, 64 } } }, "app-open-c");
}
} // namespace

TEST (AudioInputListening, OffByDefaultItOpensNothingAndSaysNothing)
{
    ScriptedDevices devices;
    // Nothing below means anything unless the scripted device manager came up without an error.
    ASSERT_EQ (devices.error, "");
    juce::PropertySet settings;

    // Construction with no stored setting must neither open input channels nor write the setting
    // key into the property set.
    AudioInputListening input (devices.manager, settings);

    EXPECT_FALSE (input.isListening());
    EXPECT_EQ (devices.openInputs(), 0);
    EXPECT_FALSE (settings.containsKey (AudioInputListening::settingKey));

    const auto status = input.takeStatus();
    EXPECT_FALSE (status.listening);
    EXPECT_FALSE (status.hearing);
    EXPECT_EQ (status.notice, "");
}

TEST (AudioInputListening, OnItOpensTheInputHearsAStrumAndTheProcessorHoldsItsNotes)
{
    const auto strum = openCStrum();
    ASSERT_FALSE (strum.empty()) << "fluidsynth could not render the strum";

    ScriptedDevices devices;
    juce::PropertySet settings;
    AudioInputListening input (devices.manager, settings);
    PlavoProcessor processor;
    // While attached, the processor's held notes follow what this input hears; it is detached
    // again before the test's locals go away.
    processor.setAudioInput (&input);

    // Turning listening on stores true under settingKey, opens inputChannels channels on the
    // scripted device and reports hearing at once, before any audio has arrived.
    input.setListening (true);
    EXPECT_TRUE (settings.getBoolValue (AudioInputListening::settingKey, false));
    EXPECT_EQ (devices.openInputs(), AudioInputListening::inputChannels);
    EXPECT_TRUE (input.takeStatus().hearing);

    // The scripted device feeds the strum to the input; loudest keeps the highest level seen
    // across polls, since each takeStatus gives the level only at the moment it is called.
    devices.type->play (strum);
    float loudest = 0.0f;
    const auto heard = pumpUntil ([&] {
        loudest = std::max (loudest, input.takeStatus().level);
        return ! input.heardNotes().isEmpty();
    },
                                  5000);
    ASSERT_TRUE (heard) << "nothing heard from the strum";
    // The five rendered notes carry only the pitch classes C, E and G, and the processor must hold
    // the very same set.
    EXPECT_EQ (listen::testing::pitchClassesOf (input.heardNotes()), "C|C E G");
    EXPECT_EQ (processor.getHeldNotes(), input.heardNotes()) << "the processor holds what the input hears";
    EXPECT_GT (loudest, 0.05f);

    // Turning off stores false, empties what was heard both in the input and in the attached
    // processor, and closes the input channels.
    input.setListening (false);
    EXPECT_FALSE (settings.getBoolValue (AudioInputListening::settingKey, true));
    EXPECT_TRUE (input.heardNotes().isEmpty());
    EXPECT_TRUE (processor.getHeldNotes().isEmpty());
    EXPECT_EQ (devices.openInputs(), 0) << "the input closes again";

    const auto status = input.takeStatus();
    EXPECT_FALSE (status.listening);
    EXPECT_FALSE (status.hearing);
    EXPECT_EQ (status.notice, "");
    processor.setAudioInput (nullptr);
}

TEST (AudioInputListening, TheSettingKeptInTheAppsSettingsListensFromTheStart)
{
    ScriptedDevices devices;
    juce::PropertySet settings;
    settings.setValue (AudioInputListening::settingKey, true);

    AudioInputListening input (devices.manager, settings);

    EXPECT_TRUE (input.isListening());
    EXPECT_TRUE (input.takeStatus().hearing);
    EXPECT_EQ (devices.openInputs(), AudioInputListening::inputChannels);
}

TEST (AudioInputListening, WhatStopsTheHearingIsNoticedAndListeningResumesWithAUsableDevice)
{
    // Each case pairs the sample rates the scripted device offers with an optional trouble; the
    // rate cases leave trouble empty, since the rate alone keeps the input from hearing.
    struct Case
    {
        const char* what;
        juce::Array<double> rates;
        std::function<void (ScriptedDevices&)> trouble; // while hearing
        const char* notice;
        bool playsOn; // the device still plays the plug-in, so MIDI goes on
        bool troubleFirst = false; // the trouble before listening starts
    };

    const std::vector<Case> cases {
        { "a rate too low", { 8000.0 }, {}, "plavo listens at 32 kHz to 192 kHz, but the audio device runs at 8 kHz. Choose another sample rate in Options > Audio/MIDI Settings; MIDI goes on as before.", true },
        { "an odd rate too low", { 22050.0 }, {}, "plavo listens at 32 kHz to 192 kHz, but the audio device runs at 22.05 kHz. Choose another sample rate in Options > Audio/MIDI Settings; MIDI goes on as before.", true },
        { "an unplugged device", { 44100.0 }, [] (ScriptedDevices& d) { d.type->unplug(); }, "The audio input went away, so plavo stopped listening. Choose an input in Options > Audio/MIDI Settings; MIDI goes on as before.", false },
        { "a device that broke down", { 44100.0 }, [] (ScriptedDevices& d) { d.type->breakDown(); }, "The audio input went away, so plavo stopped listening. Choose an input in Options > Audio/MIDI Settings; MIDI goes on as before.", true },
        { "a device closed", { 44100.0 }, [] (ScriptedDevices& d) { d.manager.closeAudioDevice(); }, "The audio input went away, so plavo stopped listening. Choose an input in Options > Audio/MIDI Settings; MIDI goes on as before.", false },
        { "no device", { 44100.0 }, [] (ScriptedDevices& d) { d.manager.closeAudioDevice(); }, "No audio device is open, so plavo cannot listen. Choose one with an input in Options > Audio/MIDI Settings; MIDI goes on as before.", false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Fresh devices, settings and processor per case, so one case's notice or closed device
        // cannot carry into the next.
        ScriptedDevices devices (c.rates);
        juce::PropertySet settings;
        AudioInputListening input (devices.manager, settings);
        PlavoProcessor processor;
        processor.setAudioInput (&input);

        // Only the no-device case runs its trouble before listening starts, so it checks the
        // notice given when there is nothing to open at all.
        if (c.troubleFirst)
            c.trouble (devices);

        input.setListening (true);
        // The empty trouble of the rate cases is skipped; for the others hearing must be confirmed
        // first, so the trouble interrupts a working input.
        if (c.trouble && ! c.troubleFirst)
        {
            ASSERT_TRUE (input.takeStatus().hearing);
            c.trouble (devices);
        }

        AudioInputStatus status;
        // The notice may come through the message loop, so the status is polled for up to three
        // seconds and the last status taken is the one checked.
        EXPECT_TRUE (pumpUntil ([&] { status = input.takeStatus(); return status.notice.isNotEmpty(); }, 3000));
        EXPECT_EQ (status.notice, c.notice);
        EXPECT_TRUE (status.listening) << "the setting stays on";
        EXPECT_FALSE (status.hearing);
        EXPECT_EQ (status.level, 0.0f);
        EXPECT_TRUE (processor.getHeldNotes().isEmpty());

        auto* device = devices.manager.getCurrentAudioDevice();
        // A rejected rate or a broken-down device leaves the device playing the plug-in; an
        // unplugged or closed one leaves nothing playing.
        EXPECT_EQ (device != nullptr && device->isPlaying(), c.playsOn);
        processor.setAudioInput (nullptr);
    }
}

TEST (AudioInputListening, AnInputOpenedInTheSettingsIsHeardAfterTheNotice)
{
    // No input to open first: the user then picks a device with one.
    ScriptedDevices devices;
    juce::PropertySet settings;
    AudioInputListening input (devices.manager, settings);
    // With the device closed before listening starts, setListening finds nothing to open and has
    // to post a notice.
    devices.manager.closeAudioDevice();

    input.setListening (true);
    EXPECT_NE (input.takeStatus().notice, "");

    // Starts from the manager's current setup and names the scripted device for input and output,
    // choosing input channel 0 and output channels 0 and 1 explicitly rather than by default.
    auto setup = devices.manager.getAudioDeviceSetup();
    setup.outputDeviceName = setup.inputDeviceName = ScriptedDeviceType::deviceName;
    setup.useDefaultInputChannels = setup.useDefaultOutputChannels = false;
    setup.inputChannels.setRange (0, 1, true);
    setup.outputChannels.setRange (0, 2, true);
    // An empty string from setAudioDeviceSetup means the device opened.
    ASSERT_EQ (devices.manager.setAudioDeviceSetup (setup, true), "");

    // No message loop runs between the device change and this check, and setListening is not
    // called again, so the input resumes hearing and drops its notice by itself.
    const auto status = input.takeStatus();
    EXPECT_TRUE (status.hearing);
    EXPECT_EQ (status.notice, "");
}

#pragma once

// The plug-in's stand-alone app: every MIDI input device of the system open.
//
// The devices present at start are opened at once, and the list is compared
// again only when the system says it changed (the framework's device-list
// notification), so that a keyboard plugged in, or an ALSA port connected,
// reaches the plug-in without a trip through the settings dialog, and an app
// left open does not scan the devices twice a second while nothing happens.

#include <juce_audio_devices/juce_audio_devices.h>

/** Keeps every MIDI input device enabled in a device manager for as long as
    it lives. */
class EveryMidiInputOpen final
{
public:
    /** Opens every MIDI input device present now in the device manager. */
    explicit EveryMidiInputOpen (juce::AudioDeviceManager& manager) : deviceManager (manager) { followDeviceList(); }

private:
    /** Opens the devices that came and lets go of those that went. */
    void followDeviceList()
    {
        const auto present = juce::MidiInput::getAvailableDevices();

        for (const auto& device : open)
            if (! present.contains (device))
                deviceManager.setMidiInputDeviceEnabled (device.identifier, false);

        for (const auto& device : present)
            if (! open.contains (device))
                deviceManager.setMidiInputDeviceEnabled (device.identifier, true);

        open = present;
    }

    juce::AudioDeviceManager& deviceManager;
    juce::Array<juce::MidiDeviceInfo> open;
    juce::MidiDeviceListConnection deviceListChanged =
        juce::MidiDeviceListConnection::make ([this] { followDeviceList(); });
};

#pragma once

// The bridge: the stand-alone app's audio input as the page receives it, in
// the "audioInput" event that the editor pushes on its timer and in the
// answer to "getAudioInput".

#include "../plugin/AudioInput.h"

#include <juce_core/juce_core.h>

#include <functional>

/** The object {"available", "listening", "hearing", "level", "notice"} sent
    to the page; a null input gives the payload of a plug-in, which cannot
    listen. */
juce::var audioInputPayload (const AudioInputStatus* status);

/** Pushes the audio input's state to the page: on a tick while the editor is
    showing, whenever the setting, the hearing or the notice changed, and
    while hearing whenever the level moved by a step the meter shows; once
    after construction and after each time the editor became visible even
    when nothing changed. Nothing is pushed where there is no input. */
class AudioInputPush
{
public:
    /** Sends one payload to the page. */
    using Emit = std::function<void (const juce::var& payload)>;

    /** The meter's steps from silence to full scale: levels closer than one
        step show alike. */
    static constexpr int levelSteps = 100;

    /** One timer tick. */
    void tick (bool editorIsShowing, AudioInput* input, const Emit& emit);

    /** Makes the next tick on which the editor is showing push the state. */
    void requestResend() noexcept;

private:
    /** The state of the last push. */
    AudioInputStatus lastSent;

    /** True from construction and after each requestResend until a push. */
    bool resendPending = true;
};

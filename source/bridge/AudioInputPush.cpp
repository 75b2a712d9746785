/*
 * Turns an audio input's status into the page's payload and decides on each tick whether to send
 * it. A push happens when a resend is pending, or when listening, hearing, the notice or, while
 * hearing, the level in meter steps differs from lastSent. lastSent holds the state of the last
 * push, so every comparison is against what the page last received.
 */
#include "AudioInputPush.h"

#include "bridge/BridgeContract.h"

#include <cmath>

namespace
{
/** The level in the meter's steps; above full scale counts as full scale. */
int meterSteps (float level) noexcept
{
    // The level is clamped to 0..1 and then rounded to a step: 0.004 gives 0, 0.337 gives 34, and
    // 1.3 gives 100.
    return static_cast<int> (std::lround (juce::jlimit (0.0f, 1.0f, level) * AudioInputPush::levelSteps));
}
} // namespace

juce::var audioInputPayload (const AudioInputStatus* status)
{
    namespace fields = BridgeContract::eventFields;

    // A null status reports the default fields with available false.
    const AudioInputStatus none;
    const auto& shown = status != nullptr ? *status : none;

    auto payload = std::make_unique<juce::DynamicObject>();
    payload->setProperty (fields::available, status != nullptr);
    payload->setProperty (fields::listening, shown.listening);
    payload->setProperty (fields::hearing, shown.hearing);
    // The level sent is rounded to the meter's steps, the same rounding the change test uses:
    // 0.337 is sent as 0.34.
    payload->setProperty (fields::level, meterSteps (shown.level) / static_cast<double> (AudioInputPush::levelSteps));
    payload->setProperty (fields::notice, shown.notice);
    return juce::var (payload.release());
}

void AudioInputPush::tick (bool editorIsShowing, AudioInput* input, const Emit& emit)
{
    if (! editorIsShowing || input == nullptr)
        return;

    auto status = input->takeStatus();

    const auto changed = status.listening != lastSent.listening
        || status.hearing != lastSent.hearing
        || status.notice != lastSent.notice
        || (status.hearing && meterSteps (status.level) != meterSteps (lastSent.level));

    if (! resendPending && ! changed)
        return;

    resendPending = false;
    lastSent = std::move (status);
    emit (audioInputPayload (&lastSent));
}

void AudioInputPush::requestResend() noexcept { resendPending = true; }

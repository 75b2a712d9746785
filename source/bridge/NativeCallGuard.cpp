/*
 * Runs a native function so that its completion fires at most once. An exception completes the
 * call with the empty value if the function had not completed yet.
 */
#include "NativeCallGuard.h"

void invokeNativeFunction (const std::function<void (juce::WebBrowserComponent::NativeFunctionCompletion)>& body,
                           juce::WebBrowserComponent::NativeFunctionCompletion complete)
{
    auto completed = std::make_shared<bool> (false);

    auto completeOnce = [completed, complete] (const juce::var& value) {
        // exchange sets the flag and returns its old value, so every call after the first returns
        // early.
        if (std::exchange (*completed, true))
            return;

        complete (value);
    };

    try
    {
        body (completeOnce);
    }
    catch (...)
    {
        completeOnce (juce::var());
    }
}

#pragma once

// The bridge: the one barrier between a native function and the web view.

#include <juce_gui_extra/juce_gui_extra.h>

/** Runs one native function for the web view. Whatever the function does, the
    page's call completes exactly once: an exception thrown by the function is
    caught here (it must never unwind into the web view or the host), and a
    call that threw before completing completes with the empty value. */
void invokeNativeFunction (const std::function<void (juce::WebBrowserComponent::NativeFunctionCompletion)>& body,
                           juce::WebBrowserComponent::NativeFunctionCompletion complete);

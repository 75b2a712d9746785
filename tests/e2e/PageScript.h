#pragma once

// Speaking to the page in an editor built into the test program: scripts
// evaluated in its web view, and waits for what they say.

#include "E2ESupport.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <optional>

namespace e2e
{
/** The editor's web view, or null. */
inline juce::WebBrowserComponent* findWebView (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* webView = dynamic_cast<juce::WebBrowserComponent*> (child))
            return webView;

    return nullptr;
}

/** Evaluates a script in the page and waits for its value (void for an
    error); nothing without a web view or an answer in time. */
inline std::optional<juce::var> evaluateInPage (juce::WebBrowserComponent* view, const juce::String& script, int timeoutMs = 5000)
{
    if (view == nullptr)
        return std::nullopt;

    auto done = std::make_shared<std::optional<juce::var>>();
    view->evaluateJavascript (script, [done] (juce::WebBrowserComponent::EvaluationResult result) {
        if (const auto* value = result.getResult())
            *done = *value;
        else
            *done = juce::var();
    });

    pumpUntil ([done] { return done->has_value(); }, timeoutMs);
    return *done;
}

/** Waits until the script's value, evaluated again and again, is true. */
inline bool waitUntilPageSays (juce::WebBrowserComponent* view, const juce::String& script, int timeoutMs)
{
    return pumpUntil ([&] { const auto v = evaluateInPage (view, script, 2000); return v.has_value() && v->isBool() && (bool) *v; },
                      timeoutMs);
}

/** Waits until the page has loaded from the archive, the framework's library with it. */
inline bool waitForPageFromArchive (juce::WebBrowserComponent* view, int timeoutMs)
{
    return waitUntilPageSays (view,
                              "location.protocol === 'juce:' && document.readyState === 'complete'"
                              " && typeof window.__JUCE__ === 'object'",
                              timeoutMs);
}
} // namespace e2e

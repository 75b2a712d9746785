#pragma once

// UI states and chords the end-to-end tests feed to the page and expect back.

#include "E2ESupport.h"

namespace e2e
{

/** A minor, open voicing x 0 2 2 1 0 in standard tuning. */
inline std::set<int> aMinorNotes() { return { 45, 52, 57, 60, 64 }; }

inline juce::var aMinorEntry()
{
    return makeEntry ("Am", { "x", 0, 2, 2, 1, 0 }, { 45, 52, 57, 60, 64 });
}

/** C major as the page finds it first for C3 E3 G3: x 3 2 0 1 0. */
inline std::set<int> cMajorNotes() { return { 48, 52, 55, 60, 64 }; }

inline juce::var cMajorEntry()
{
    return makeEntry ("C", { "x", 3, 2, 0, 1, 0 }, { 48, 52, 55, 60, 64 });
}

/** The UI state of a project saved with A minor in the recent chords and on
    the board, plus a key of some other writer that the page must keep. */
inline juce::String savedAMinorState()
{
    auto* strip = new juce::DynamicObject();
    strip->setProperty ("v", 1);
    strip->setProperty ("recall", juce::Array<juce::var> { aMinorEntry() });
    strip->setProperty ("grip", aMinorEntry());

    auto* settings = new juce::DynamicObject();
    settings->setProperty ("flipStrings", false);
    settings->setProperty ("cyclerHintDismissed", false);

    auto* root = new juce::DynamicObject();
    root->setProperty ("settings", juce::var (settings));
    root->setProperty ("recallStrip", juce::var (strip));
    root->setProperty ("hostNote", "kept as found");

    return juce::JSON::toString (juce::var (root), true);
}

/** The recent-chords strip of a UI state, or void. */
inline juce::var recallStripOf (const juce::var& uiState)
{
    return uiState.isObject() ? uiState["recallStrip"] : juce::var();
}

/** True when the state's strip holds exactly these entries (oldest first)
    and this grip. */
inline bool stripIs (const juce::var& uiState, const juce::Array<juce::var>& recall, const juce::var& grip)
{
    const auto strip = recallStripOf (uiState);

    if (! strip.isObject() || (int) strip["v"] != 1)
        return false;

    auto* list = strip["recall"].getArray();

    if (list == nullptr || list->size() != recall.size())
        return false;

    for (int i = 0; i < recall.size(); ++i)
        if (! sameEntry (list->getReference (i), recall.getReference (i)))
            return false;

    return sameEntry (strip["grip"], grip);
}

inline std::vector<juce::MidiMessage> noteOns (const std::set<int>& notes, int velocity)
{
    std::vector<juce::MidiMessage> messages;

    for (auto n : notes)
        messages.push_back (juce::MidiMessage::noteOn (1, n, (juce::uint8) velocity));

    return messages;
}

inline std::vector<juce::MidiMessage> noteOffs (const std::set<int>& notes)
{
    std::vector<juce::MidiMessage> messages;

    for (auto n : notes)
        messages.push_back (juce::MidiMessage::noteOff (1, n, (juce::uint8) 0));

    return messages;
}

} // namespace e2e

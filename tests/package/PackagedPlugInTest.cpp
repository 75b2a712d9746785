// The plug-in as its package installs it: the bundle named by $PLAVO_VST3
// (scripts/test-package.sh unpacks it from the .deb), loaded through the
// framework's VST3 host with its editor open. The page must come up in the
// web view and talk to the processor both ways. The script runs this with
// every unversioned library name hidden, so the web view has to find WebKitGTK
// under its versioned name, as on a machine with only the run-time packages.

#include "HostedPlugin.h"
#include "PageFixtures.h"

#include <gtest/gtest.h>

namespace e2e
{

TEST (PackagedPlugIn, ThePageRunsInTheEditorAndFollowsTheHeldNotes)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("PLAVO_VST3", {}).isNotEmpty())
        << "name the unpacked bundle in PLAVO_VST3 (scripts/test-package.sh does)";
    ASSERT_TRUE (HostedPlugin::bundle().isDirectory()) << "no bundle at " << HostedPlugin::bundle().getFullPathName();

    HostedPlugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

    // The page asks for its saved UI state ("getUiState") and plays the
    // restored grip once ("sendNotes"): it was served from the archive and
    // runs in the web view.
    plugin.restoreUiState (savedAMinorState());
    const auto openedAt = plugin.audio().getSampleTime();
    plugin.openEditor ({ 40, 30 });
    ASSERT_TRUE (plugin.hasEditorOpen());

    std::optional<PreviewBurst> restored;
    pumpUntil ([&] { restored = plugin.audio().firstPreviewBurstSince (openedAt); return restored.has_value(); }, 60000);
    saveArtefact (x11::capture (plugin.editorScreenArea()), "package-1-opened");
    ASSERT_TRUE (restored.has_value()) << "the page never played the grip it was given: no web view, or no page in it";
    EXPECT_EQ (restored->notes, aMinorNotes()) << describeNotes (restored->notes);

    // Held notes reach the page ("midiNotes"), which captures the chord and
    // writes its UI state back ("setUiState").
    plugin.audio().send (noteOns ({ 48, 52, 55 }, 100));
    const auto captured = pumpUntil ([&] {
        return stripIs (parseJson (plugin.readUiState()), { aMinorEntry(), cMajorEntry() }, cMajorEntry());
    },
                                     15000);
    saveArtefact (x11::capture (plugin.editorScreenArea()), "package-2-held-c-major");
    EXPECT_TRUE (captured) << "UI state after holding C3 E3 G3: " << plugin.readUiState();

    plugin.audio().send (noteOffs ({ 48, 52, 55 }));
    pumpFor (100);
}

} // namespace e2e

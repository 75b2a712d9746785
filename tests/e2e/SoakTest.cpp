// Many editors over the life of a host session: the window opened and closed
// again and again on one instance, and instances created and destroyed with
// their editors open. Every editor must bring the page up (it plays the saved
// grip), and closing must leave nothing behind: no process, no window, no
// descriptor, and no more memory than a fixed allowance.

#include "HostedPlugin.h"
#include "PageFixtures.h"

#include <gtest/gtest.h>

namespace e2e
{
namespace
{
    const juce::Point<int> windowPosition { 40, 30 };
    constexpr int pageStartTimeoutMs = 60000;

    /** Memory that 28 further editor lifetimes may add to this process, after two
    have warmed it up (libraries loaded, caches filled), in KiB. */
    constexpr std::int64_t residentGrowthAllowanceKiB = 16 * 1024;

    bool pageCameUp (HostedPlugin& plugin, std::int64_t since)
    {
        return pumpUntil ([&] { return plugin.audio().firstPreviewBurstSince (since).has_value(); }, pageStartTimeoutMs)
            && plugin.audio().firstPreviewBurstSince (since)->notes == aMinorNotes();
    }

    /** Nothing that the editors started is left: no process of this process's
    display but this one (the web view's helper and WebKit's processes carry
    the display in their environment, even once handed over to init). */
    bool webViewProcessesGone()
    {
        return pumpUntil ([] { return proc::othersOnThisDisplay().empty(); }, 15000);
    }

    struct Footprint
    {
        std::int64_t residentKiB = 0;
        int windows = 0;
        int descriptors = 0;
        juce::StringArray descriptorKinds;

        static Footprint now()
        {
            return { proc::residentKiB(), x11::countWindows(), proc::countOpenFileDescriptors(),
                     proc::openFileDescriptorKinds() };
        }

        /** Descriptors open now that were not open then, by kind. */
        juce::StringArray descriptorsAddedSince (const Footprint& earlier) const
        {
            auto added = descriptorKinds;

            for (auto& kind : earlier.descriptorKinds)
            {
                const auto index = added.indexOf (kind);

                if (index >= 0)
                    added.remove (index);
            }

            return added;
        }
    };

    std::ostream& operator<< (std::ostream& out, const Footprint& f)
    {
        return out << f.residentKiB << " KiB resident, " << f.windows << " windows, "
                   << f.descriptors << " descriptors";
    }
} // namespace

TEST (PlugInSoak, TwentyEditorsOnOneInstanceThenTenInstancesWithEditorsOpen)
{
    ASSERT_TRUE (HostedPlugin::bundle().isDirectory()) << "no module at " << HostedPlugin::bundle().getFullPathName();

    Footprint warm, afterTwenty, afterInstances;

    {
        HostedPlugin plugin;
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        plugin.restoreUiState (savedAMinorState());

        for (int i = 0; i < 20; ++i)
        {
            SCOPED_TRACE ("editor " + std::to_string (i + 1) + " of 20");

            const auto since = plugin.audio().getSampleTime();
            plugin.openEditor (windowPosition);
            ASSERT_TRUE (pageCameUp (plugin, since)) << "the page did not come up";
            EXPECT_FALSE (proc::othersOnThisDisplay().empty()) << "the web view runs in processes of its own";
            const auto windowsWhileOpen = x11::countWindows();

            plugin.closeEditor();
            ASSERT_TRUE (webViewProcessesGone()) << "the web view's processes outlived the editor";
            pumpFor (200);
            EXPECT_LT (x11::countWindows(), windowsWhileOpen) << "the editor's windows outlived it";

            if (i == 1)
                warm = Footprint::now();
        }

        afterTwenty = Footprint::now();

        // The instance is still sound: it processes and saves as before.
        EXPECT_FALSE (plugin.audio().hasHeardSound());
        EXPECT_TRUE (stripIs (parseJson (plugin.readUiState()), { aMinorEntry() }, aMinorEntry())) << plugin.readUiState();
    }

    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE ("instance " + std::to_string (i + 1) + " of 10");

        HostedPlugin plugin;
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        plugin.restoreUiState (savedAMinorState());

        const auto since = plugin.audio().getSampleTime();
        plugin.openEditor (windowPosition);
        ASSERT_TRUE (pageCameUp (plugin, since)) << "the page did not come up";
        // The instance goes with its editor open, as when a track is deleted.
    }

    ASSERT_TRUE (webViewProcessesGone()) << "web view processes outlived their instances";

    // With its last instance gone the host unloads the module. Whatever the
    // module started in this process must not run on into unloaded code.
    pumpFor (4000);
    afterInstances = Footprint::now();

    std::cout << "[ info     ] after 2 editors:   " << warm << "\n"
              << "[ info     ] after 20 editors:  " << afterTwenty << "\n"
              << "[ info     ] after 10 instances: " << afterInstances << std::endl;

    EXPECT_LE (afterTwenty.windows, warm.windows) << "windows left behind by closed editors";
    EXPECT_LE (afterInstances.windows, warm.windows) << "windows left behind by deleted instances";
    EXPECT_LE (afterTwenty.descriptors, warm.descriptors)
        << "descriptors left behind by closed editors: " << afterTwenty.descriptorsAddedSince (warm).joinIntoString (" ");
    EXPECT_LE (afterInstances.descriptors, warm.descriptors)
        << "descriptors left behind by deleted instances: " << afterInstances.descriptorsAddedSince (warm).joinIntoString (" ");
    EXPECT_LE (afterInstances.residentKiB - warm.residentKiB, residentGrowthAllowanceKiB)
        << "memory grew by " << (afterInstances.residentKiB - warm.residentKiB) << " KiB";
}

} // namespace e2e

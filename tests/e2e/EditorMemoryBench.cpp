// Not a test: the bench/memory/editor.sh benchmark, which runs it on its own
// (it is disabled in the test run). The built plavo.vst3 is loaded as a host
// loads it, with its editor's real web view open, and played 10,000 held
// chords on its MIDI input, two frames (33 ms) apart, as a day of playing
// would. After every 1,000 it prints the resident memory of this process and
// of the web view's processes, each against its reading after the first 1,000:
// an editor left open must not creep.

#include "HostedPlugin.h"
#include "PageFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>

namespace e2e
{
namespace
{
    constexpr int updates = 10000;
    constexpr int every = 1000;
    constexpr int gapMs = 33;

    /** Held chords of 3 to 6 notes between 36 and 84, from a fixed seed. */
    class SeededChords
    {
    public:
        std::set<int> next()
        {
            std::set<int> chord;
            const auto size = 3 + static_cast<int> (random() % 4);

            while (static_cast<int> (chord.size()) < size)
                chord.insert (36 + static_cast<int> (random() % 49));

            return chord;
        }

    private:
        std::uint32_t random()
        {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        }

        std::uint32_t state = 13;
    };

    std::int64_t residentKiBOf (int pid)
    {
        const auto status = juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString();

        for (auto& line : juce::StringArray::fromLines (status))
            if (line.startsWith ("VmRSS:"))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();

        return 0;
    }

    std::int64_t webViewResidentKiB()
    {
        std::int64_t total = 0;

        for (auto pid : proc::othersOnThisDisplay())
            total += residentKiBOf (pid);

        return total;
    }

    double percentOver (std::int64_t value, std::int64_t base)
    {
        return base > 0 ? 100.0 * static_cast<double> (value - base) / static_cast<double> (base) : 0.0;
    }

    TEST (EditorMemoryBench, DISABLED_PlaysTenThousandChordsIntoAnOpenEditor)
    {
        HostedPlugin plugin;
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        plugin.openEditor ({ 40, 30 });
        pumpFor (8000); // the page comes up

        SeededChords chords;
        std::set<int> held;
        std::int64_t baseHost = 0;
        std::int64_t baseWebView = 0;
        std::printf ("editor memory: %d held chords on the MIDI input, %d ms apart\n", updates, gapMs);
        std::printf ("%10s %24s %28s\n", "updates", "this process", "web view processes");

        for (int done = 1; done <= updates; ++done)
        {
            auto messages = noteOffs (held);
            held = chords.next();

            for (auto& message : noteOns (held, 100))
                messages.push_back (message);

            plugin.audio().send (messages);
            pumpFor (gapMs);

            if (done % every != 0)
                continue;

            const auto host = proc::residentKiB();
            const auto webView = webViewResidentKiB();

            if (done == every)
            {
                baseHost = host;
                baseWebView = webView;
            }

            std::printf ("%10d %12.1f MB (%+5.1f%%) %16.1f MB (%+5.1f%%)\n",
                         done,
                         static_cast<double> (host) / 1024.0,
                         percentOver (host, baseHost),
                         static_cast<double> (webView) / 1024.0,
                         percentOver (webView, baseWebView));
            std::fflush (stdout);
        }

        // The test host keeps every MIDI event the plug-in put out; that record is the host's, not the plug-in's.
        std::printf ("MIDI events the test host recorded from the plug-in's output: %zu\n",
                     plugin.audio().eventsSince (0).size());
    }
} // namespace
} // namespace e2e

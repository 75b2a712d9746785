// A host killed outright with the editor open, as a crashing DAW goes: the
// web view's helper process must notice and exit, taking WebKit's processes
// with it, and no copy of the helper may be left in the temporary folder.
//
// The host is this program run again in a child process with only the
// disabled test below, which loads the plug-in, opens its editor and waits.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

namespace e2e
{
namespace
{
    constexpr int pageStartTimeoutMs = 60000;
    const char* const readyLine = "killed-host: editor open";

    /** The command line of a process, one entry per argument. */
    juce::StringArray commandLineOf (int pid)
    {
        juce::MemoryBlock bytes;
        juce::File ("/proc/" + juce::String (pid) + "/cmdline").loadFileAsData (bytes);

        juce::StringArray arguments;
        const auto* data = static_cast<const char*> (bytes.getData());

        for (size_t start = 0; start < bytes.getSize();)
        {
            const auto length = std::strlen (data + start);
            arguments.add (juce::String::fromUTF8 (data + start, (int) length));
            start += length + 1;
        }

        return arguments;
    }

    /** The temporary copy of the web view's helper that a process on this
    display was started from, if any such process runs. */
    juce::File helperExecutableOnDisplay()
    {
        for (auto pid : proc::othersOnThisDisplay())
        {
            const auto arguments = commandLineOf (pid);

            if (arguments.contains ("--juce-gtkwebkitfork-child") && arguments[0].contains ("_juce_linux_subprocess"))
                return juce::File (arguments[0]);
        }

        return {};
    }
} // namespace

// Run only by the test below, in its own process.
TEST (KilledHost, DISABLED_HostWithItsEditorOpen)
{
    HostedPlugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

    plugin.openEditor ({ 40, 30 });
    ASSERT_TRUE (plugin.hasEditorOpen());
    ASSERT_TRUE (pumpUntil ([] { return helperExecutableOnDisplay() != juce::File(); }, pageStartTimeoutMs))
        << "the web view's helper never started";

    // Let WebKit start its own processes under the helper.
    pumpFor (3000);
    std::cout << readyLine << std::endl;

    for (int waited = 0; waited < 120; ++waited)
        pumpFor (1000);
}

TEST (KilledHost, TheWebViewHelperAndItsTemporaryFileGoWithinFiveSeconds)
{
    ASSERT_TRUE (pumpUntil ([] { return proc::othersOnThisDisplay().empty(); }, 15000))
        << "processes left on the display by an earlier test";

    juce::ChildProcess host;
    ASSERT_TRUE (host.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                 "--gtest_filter=KilledHost.DISABLED_HostWithItsEditorOpen",
                                                 "--gtest_also_run_disabled_tests" },
                             juce::ChildProcess::wantStdOut));

    // One byte at a time: a longer read waits until it is filled.
    std::string output;
    char byte = 0;

    while (output.find (readyLine) == std::string::npos && host.readProcessOutput (&byte, 1) == 1)
        output += byte;

    ASSERT_NE (output.find (readyLine), std::string::npos) << "the host never opened its editor:\n"
                                                           << output;

    const auto helperFile = helperExecutableOnDisplay();
    ASSERT_NE (helperFile, juce::File()) << "no web view helper runs";
    const auto processesBefore = proc::othersOnThisDisplay().size();
    EXPECT_GE (processesBefore, (size_t) 3) << "the host, its helper and WebKit's processes";

    // SIGKILL: the host runs no code of its own on the way out.
    ASSERT_TRUE (host.kill());
    host.waitForProcessToFinish (5000);

    const auto gone = pumpUntil ([] { return proc::othersOnThisDisplay().empty(); }, 5000);
    EXPECT_TRUE (gone) << proc::othersOnThisDisplay().size() << " of " << processesBefore
                       << " processes still run on the display five seconds after the host was killed";
    EXPECT_FALSE (helperFile.exists()) << helperFile.getFullPathName() << " was left behind";

    // Whatever the outcome, leave nothing for the tests after this one.
    if (! gone)
        for (auto pid : proc::othersOnThisDisplay())
            ::kill (pid, SIGKILL);

    helperFile.deleteFile();
}

} // namespace e2e

// Not a test: the host side of bench/idle/idle.sh, which runs it on its own
// (it is disabled in the test run) and reads the processor time of this
// process's threads and of the web view's processes from outside. The built
// plavo.vst3 is loaded as a host loads it, with its audio thread running and
// its editor open, and then nothing happens: the message loop waits for
// events as a host's does, until the benchmark ends the process.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <iostream>

namespace e2e
{
namespace
{
    TEST (IdleEditorBench, DISABLED_KeepsTheEditorOpenUntilKilled)
    {
        HostedPlugin plugin;
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        plugin.openEditor ({ 40, 30 });
        std::cout << "idle editor open" << std::endl;

        // Blocks in the event loop (no polling of our own) until killed.
        juce::MessageManager::getInstance()->runDispatchLoop();
    }
} // namespace
} // namespace e2e

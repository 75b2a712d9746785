// Entry point of the native test executables: the framework is initialised on
// the main thread, which becomes its message thread, and the tests run there.
//
// CTest runs the tests in parallel, one process each, and the files a drag
// writes go to a fixed folder inside the temporary folder. Each process
// therefore gets a temporary folder of its own, removed when it ends, so two
// tests arming the same chord never write over each other's file.

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
juce::File makeOwnTemporaryFolder()
{
    const char* inherited = std::getenv ("TMPDIR");
    std::string pattern = std::string (inherited != nullptr && *inherited != '\0' ? inherited : "/tmp") + "/plavo-test-XXXXXX";

    if (mkdtemp (pattern.data()) == nullptr)
        return {};

    setenv ("TMPDIR", pattern.c_str(), 1);
    return juce::File (pattern);
}
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const auto temporaryFolder = makeOwnTemporaryFolder();

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI framework;
        result = RUN_ALL_TESTS();
    }

    if (temporaryFolder != juce::File())
        temporaryFolder.deleteRecursively();

    return result;
}

// Entry point of the end-to-end test executables. They run as a framework
// application, like a host, so that the message loop is the application's own
// and a web view opened by this process itself starts its helper by re-running
// this executable. The tests run on the message thread, pumping the loop while
// they wait.

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace
{
class TestApplication final : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override    { return "plavo-e2e"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override          { return true; }
    void anotherInstanceStarted (const juce::String&) override {}
    void suspended() override {}
    void resumed() override {}
    void systemRequestedQuit() override {}
    void unhandledException (const std::exception*, const juce::String&, int) override {}
    void shutdown() override {}

    void initialise (const juce::String&) override
    {
        juce::MessageManager::callAsync ([this]
        {
            const auto result = RUN_ALL_TESTS();
            setApplicationReturnValue (result);
            quit();
        });
    }
};

juce::JUCEApplicationBase* createTestApplication()
{
    return new TestApplication();
}
} // namespace

int main (int argc, char** argv)
{
    const auto isWebViewChild = argc >= 2 && std::strcmp (argv[1], "--juce-gtkwebkitfork-child") == 0;

    if (! isWebViewChild)
    {
        testing::InitGoogleTest (&argc, argv);

        if (std::getenv ("DISPLAY") == nullptr)
        {
            std::cerr << "These tests need an X display (scripts/test-e2e.sh starts one)." << std::endl;
            return 2;
        }
    }

    juce::JUCEApplicationBase::createInstance = &createTestApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}

// Entry point of the end-to-end test executables. The framework is initialised
// on the main thread, which becomes its message thread; the tests run there
// and pump the message loop while they wait.
//
// The process counts as a stand-alone application, as a host does, so that a
// web view opened by this process itself (the broken-page test) starts its
// WebKit helper by running this executable again with the framework's child
// argument, which is handed straight to the framework here.

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

extern "C" int juce_gtkWebkitMain (int argc, const char* const* argv);

namespace
{
juce::JUCEApplicationBase* noApplicationObject()
{
    return nullptr;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc >= 2 && std::strcmp (argv[1], "--juce-gtkwebkitfork-child") == 0)
        return juce_gtkWebkitMain (argc, argv);

    testing::InitGoogleTest (&argc, argv);

    if (std::getenv ("DISPLAY") == nullptr)
    {
        std::cerr << "These tests need an X display (scripts/test-e2e.sh starts one)." << std::endl;
        return 2;
    }

    juce::JUCEApplicationBase::createInstance = &noApplicationObject;
    const juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}

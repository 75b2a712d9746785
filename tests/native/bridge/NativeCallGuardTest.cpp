// Every call of a native function completes exactly once, whatever its
// arguments, and nothing it throws reaches the web view.

#include "BridgeTestFixture.h"

#include "bridge/NativeCallGuard.h"

using namespace plavo_bridge_test;

// Every registered function is called with every list, and call() fails the test unless each call
// completes exactly once.
TEST_F (NativeBridgeTest, EveryFunctionCompletesOnceWhateverTheArguments)
{
    // The same object is passed twice, so both arguments share one DynamicObject.
    auto object = juce::var (new juce::DynamicObject());
    const std::vector<juce::Array<juce::var>> argumentLists {
        {},
        { juce::var() },
        { juce::var ("text"), juce::var (42) },
        { object, object },
        { list ({ 60, "x", juce::var(), 64.5, list ({ 1 }) }), juce::var(), 1, 2, 3, 4, 5, 6 },
        { list ({ 1, 1, 200 }), "lbl" },
        { list ({ -1 }), list ({}) },
    };

    // Each list holds the arguments it shows (and no more).
    ASSERT_EQ (argumentLists[2].size(), 2);
    // Confirms the braced initialisers built the elements as written, so each list tests the
    // arguments it appears to.
    EXPECT_EQ (argumentLists[2][0], juce::var ("text"));

    for (const auto& args : argumentLists)
        for (const auto& [name, function] : NativeBridge::functions())
            call (name, args);
}

TEST (NativeFunctionGuard, CompletesExactlyOnceAndNeverThrows)
{
    struct Case
    {
        const char* name;
        std::function<void (NativeBridge::Completion)> body;
        juce::var expected;
    };

    // Throwing before completing still completes once, with a void var. Throwing after completing
    // keeps the value already given. A second completion is dropped, so 1 is the result, not 2.
    const std::vector<Case> cases {
        { "completes normally", [] (auto done) { done (juce::var (7)); }, juce::var (7) },
        { "throws before completing", [] (auto) { throw std::runtime_error ("broken"); }, juce::var() },
        { "throws after completing", [] (auto done) { done (juce::var ("ok")); throw 42; }, juce::var ("ok") },
        { "completes twice", [] (auto done) { done (juce::var (1)); done (juce::var (2)); }, juce::var (1) },
    };

    for (const auto& c : cases)
    {
        int completions = 0;
        juce::var result ("not completed");

        // The guard must swallow both a std::exception and a thrown int.
        EXPECT_NO_THROW (invokeNativeFunction (c.body, [&] (juce::var v) { ++completions; result = v; })) << c.name;
        EXPECT_EQ (completions, 1) << c.name;
        EXPECT_EQ (result, c.expected) << c.name;
    }
}

// The focus request posted by "clickedUI" runs later and must cope with the
// editor having gone away in the meantime.

#include "platform/FocusHandBack.h"

#include <gtest/gtest.h>

namespace
{
struct CountingComponent : juce::Component
{
    ~CountingComponent() override { ++destroyed; }
    static inline int destroyed = 0;
};

void runPendingMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
}

TEST (FocusHandBack, RequestForAComponentThatIsGoneDoesNothing)
{
    auto component = std::make_unique<CountingComponent>();
    requestFocusHandBack (*component);
    component.reset();

    runPendingMessages();
    EXPECT_EQ (CountingComponent::destroyed, 1);
}

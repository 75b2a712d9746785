// The held notes pushed to the page on the editor's timer.

#include "BridgeTestFixture.h"

#include "bridge/HeldNotesPush.h"

#include <optional>

using namespace plavo_bridge_test;
using namespace plavo_test;

namespace
{
// Keeps only the notes of each payload; notesOf also checks that "notes" is the payload's only
// member.
struct PushRecorder
{
    std::vector<juce::var> pushed;
    HeldNotesPush::Emit emit()
    {
        return [this] (const juce::var& payload) { pushed.push_back (notesOf (payload)); };
    }
};
}

TEST (HeldNotesPush, FirstTickPushesOnceEvenWithoutNotes)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    HeldNotesPush push;
    PushRecorder recorder;

    // A new push starts with a resend pending. Its first showing tick therefore pushes even an
    // empty list, and the later unchanged ticks push nothing and clear the pending flag.
    EXPECT_TRUE (push.isResendPending());
    push.tick (true, processor, recorder.emit());
    push.tick (true, processor, recorder.emit());
    push.tick (true, processor, recorder.emit());

    EXPECT_EQ (recorder.pushed, (std::vector<juce::var> { list ({}) }));
    EXPECT_FALSE (push.isResendPending());
}

TEST (HeldNotesPush, PushesChangesOnlyWhileShowing)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    HeldNotesPush push;
    PushRecorder recorder;

    struct Step
    {
        std::vector<Event> midi;
        bool showing;
        bool resend;
        std::optional<juce::var> pushed;
    };

    // The first step is hidden, so the resend stays pending, and the second step pushes the empty
    // list. A resend requested while hidden waits until the next showing tick, which then pushes
    // 64 alone.
    const std::vector<Step> steps {
        { {}, false, false, std::nullopt }, // hidden: nothing, stays pending
        { {}, true, false, list ({}) }, // first tick on screen
        { { noteOn (64) }, true, false, list ({ 64 }) },
        { { noteOn (60) }, true, false, list ({ 60, 64 }) }, // ascending, not in playing order
        { {}, true, false, std::nullopt }, // unchanged
        { {}, true, true, list ({ 60, 64 }) }, // became visible again
        { { noteOff (60) }, false, true, std::nullopt }, // hidden: change waits
        { {}, true, false, list ({ 64 }) },
        { { noteOff (64) }, true, false, list ({}) },
        { {}, true, false, std::nullopt },
    };

    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto& s = steps[i];
        SCOPED_TRACE ("step " + std::to_string (i));
        recorder.pushed.clear();

        runBlock (processor, s.midi);
        // A resend forces a push even when the notes are unchanged, as in the "became visible
        // again" step.
        if (s.resend)
            push.requestResend();
        push.tick (s.showing, processor, recorder.emit());

        if (s.pushed.has_value())
        {
            EXPECT_EQ (recorder.pushed, std::vector<juce::var> { *s.pushed });
            // What was pushed must also be what the push reports as last sent, since later ticks
            // compare against that.
            EXPECT_EQ (juce::var (juce::Array<juce::var> (push.getLastSentNotes().begin(), push.getLastSentNotes().size())), *s.pushed);
        }
        else
        {
            EXPECT_TRUE (recorder.pushed.empty());
        }
    }
}

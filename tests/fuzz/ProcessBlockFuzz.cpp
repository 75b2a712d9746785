// The audio thread under any stream of blocks: any MIDI events at any
// positions, any block sizes (none too), preview requests between blocks
// and prepares with any sample rate (zero, negative, huge, non-finite).
//
// Checked on every block's output:
// - every incoming event comes out unchanged and in order;
// - everything else is a preview event on channel 1: note-on velocity 63 for
//   exactly the notes of a request taken in this block, note-off velocity 0,
//   inside the block (at 0 in a block without samples) even where incoming
//   events lie at the block's length, as some hosts send them;
// - no preview note is struck again while it sounds, and at the end, after an
//   empty request, nothing sounds. A passed-through all-notes-off or
//   all-sound-off on channel 1 ends what sounds (the receiver ends those
//   notes itself), as does a prepare (the host resets its output then).

#include "FuzzSupport.h"

#include "plugin/PlavoProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace plavo_fuzz;

namespace
{
constexpr int maxBlockSize = 8192;
constexpr std::uint8_t previewVelocity = 63;

struct Event
{
    std::vector<std::uint8_t> bytes;
    int position;

    bool operator== (const Event& other) const { return bytes == other.bytes && position == other.position; }
};

std::vector<Event> eventsOf (const juce::MidiBuffer& buffer)
{
    std::vector<Event> events;
    for (const auto meta : buffer)
        events.push_back ({ { meta.data, meta.data + meta.numBytes }, meta.samplePosition });
    return events;
}

double consumeSampleRate (FuzzedDataProvider& input)
{
    static constexpr double rates[] { 44100.0, 48000.0, 96000.0, 8000.0, 1.0, 0.0, -48000.0,
                                      4294967296.0, 4294967295.0, 2147483648.0, 1e300,
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::denorm_min() };

    if (input.ConsumeBool())
        return rates[input.ConsumeIntegralInRange<size_t> (0, std::size (rates) - 1)];

    return input.ConsumeFloatingPoint<double>();
}

NoteSet consumeNoteSet (FuzzedDataProvider& input)
{
    NoteSet set;
    const auto count = input.ConsumeIntegralInRange (0, 6);

    if (count == 6)
        return { input.ConsumeIntegral<std::uint64_t>(), input.ConsumeIntegral<std::uint64_t>() };

    for (int i = 0; i < count; ++i)
        set.add (input.ConsumeIntegralInRange (0, 127));

    return set;
}

void addConsumedEvent (FuzzedDataProvider& input, juce::MidiBuffer& buffer, int numSamples)
{
    // Up to the block's length: one past the last sample, where some hosts
    // put events.
    const auto position = input.ConsumeIntegralInRange (0, numSamples);
    auto length = input.ConsumeIntegralInRange<size_t> (1, 8);
    auto bytes = input.ConsumeBytes<std::uint8_t> (length);

    if (bytes.empty())
        return;

    bytes[0] |= 0x80; // a status byte; the buffer measures the event from it
    buffer.addEvent (bytes.data(), (int) bytes.size(), position);
}

/** What the output has sounded of the preview so far. */
class PreviewListener
{
public:
    void prepared()
    {
        sounding.clear();
        pending.reset();
    }
    void requested (NoteSet notes) { pending = notes; }
    bool isSilent() const { return sounding.isEmpty(); }

    void checkBlock (const std::vector<Event>& in, const std::vector<Event>& out, int numSamples)
    {
        const auto taken = std::exchange (pending, std::nullopt);
        NoteSet struck;
        size_t next = 0;

        // A channel-1 all-notes-off anywhere in the block silences the
        // preview there and the processor forgets it as it reads the
        // event, so a request in the same block may strike its notes
        // again at position 0, a few samples before that controller.
        if (std::any_of (in.begin(), in.end(), endsChannelOne))
            sounding.clear();

        for (const auto& event : out)
        {
            if (next < in.size() && event == in[next])
            {
                ++next;
                heardPassedThrough (event);
                continue;
            }

            check (event.bytes.size() == 3, "an added event is not three bytes long");
            check (event.position >= 0 && event.position < juce::jmax (numSamples, 1), "an added event outside the block");
            const auto status = event.bytes[0];
            const int note = event.bytes[1];
            const auto velocity = event.bytes[2];

            if (status == 0x90)
            {
                check (velocity == previewVelocity, "a preview note-on without velocity 63");
                check (taken.has_value() && taken->contains (note), "a note-on for a note that was not requested");
                check (event.position == 0, "a preview note-on not at the block's start");
                check (! sounding.contains (note), "a preview note struck again while it sounds");
                check (! struck.contains (note), "a requested note struck twice in one block");
                sounding.add (note);
                struck.add (note);
            }
            else
            {
                check (status == 0x80 && velocity == 0 && note <= 127, "an added event that is not a preview event");
                sounding.remove (note);
            }
        }

        check (next == in.size(), "an incoming event did not pass through in order");
        check (! taken.has_value() || struck == *taken, "a request was not played in full");
    }

private:
    static bool endsChannelOne (const Event& event)
    {
        const auto& bytes = event.bytes;
        return bytes.size() == 3 && bytes[0] == 0xb0 && (bytes[1] == 120 || bytes[1] == 123);
    }

    void heardPassedThrough (const Event& event)
    {
        if (endsChannelOne (event))
            sounding.clear();
    }

    NoteSet sounding;
    std::optional<NoteSet> pending;
};
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static std::vector<float> samples (2 * maxBlockSize);
    static float* channels[] { samples.data(), samples.data() + maxBlockSize };

    FuzzedDataProvider input (data, size);
    PlavoProcessor processor;
    PreviewListener listener;
    juce::MidiBuffer midi;

    const auto runBlock = [&] (int numSamples, auto&& fill) {
        midi.clear();
        fill();
        const auto in = eventsOf (midi);
        juce::AudioBuffer<float> audio (channels, 2, numSamples);
        processor.processBlock (audio, midi);
        listener.checkBlock (in, eventsOf (midi), numSamples);
    };

    processor.prepareToPlay (consumeSampleRate (input), 512);

    while (input.remaining_bytes() > 0)
    {
        switch (input.ConsumeIntegralInRange (0, 7))
        {
            case 0:
            case 1:
            {
                const auto notes = consumeNoteSet (input);
                processor.requestPreviewNotes (notes);
                listener.requested (notes);
                break;
            }
            case 2:
                processor.prepareToPlay (consumeSampleRate (input), 512);
                listener.prepared();
                break;
            default:
            {
                const auto numSamples = input.ConsumeBool() ? input.ConsumeIntegralInRange (0, maxBlockSize)
                                                            : input.ConsumeIntegralInRange (0, 64);
                const auto numEvents = input.ConsumeIntegralInRange (0, 40);
                runBlock (numSamples, [&] {
                    for (int i = 0; i < numEvents && input.remaining_bytes() > 0; ++i)
                        addConsumedEvent (input, midi, numSamples);
                });
                break;
            }
        }
    }

    processor.requestPreviewNotes ({});
    listener.requested ({});
    runBlock (1, [] {});
    check (listener.isSilent(), "a preview note was never ended");

    return 0;
}

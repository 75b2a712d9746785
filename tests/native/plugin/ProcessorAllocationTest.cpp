// processBlock must not allocate. This executable replaces the global
// operator new and interposes the C allocation functions; both count calls
// made on the current thread while counting is switched on.

#include "ProcessorTestHelpers.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstevents.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <new>

// Declarations of glibc's own allocator entry points, which the C functions defined below forward
// to, so they do not call themselves.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
// Counters are per thread, so allocations on other threads while a block runs are never counted;
// counting stays off until countAllocations switches it on.
thread_local bool counting = false;
thread_local long operatorNewCalls = 0;
thread_local long mallocCalls = 0;

struct Counts
{
    long operatorNew = 0, malloc = 0;
};

// Resets both counters, counts only while fn runs on this thread and returns the totals; frees are
// not counted at all.
template <typename Fn>
Counts countAllocations (Fn&& fn)
{
    operatorNewCalls = 0;
    mallocCalls = 0;
    counting = true;
    fn();
    counting = false;
    return { operatorNewCalls, mallocCalls };
}

// std::malloc here resolves to the malloc defined below, so a counted new also raises mallocCalls;
// a size of 0 becomes 1 so a successful new never returns null.
void* allocate (std::size_t size)
{
    if (counting)
        ++operatorNewCalls;

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

// aligned_alloc takes a size that is a whole multiple of the alignment, so the size is rounded up:
// 10 bytes at alignment 16 gives (10 + 15) / 16 * 16 = 16. The call reaches the aligned_alloc
// below, so it counts as a C allocation too.
void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++operatorNewCalls;

    const auto align = static_cast<std::size_t> (alignment);
    if (auto* p = std::aligned_alloc (align, (size + align - 1) / align * align))
        return p;

    throw std::bad_alloc();
}
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The nothrow forms turn the bad_alloc thrown by allocate into a null return.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
// Every form of delete goes to free, which matches both allocate and allocateAligned since both
// take memory from the C allocator; the size and alignment arguments are ignored.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

// The framework's containers use the C allocator directly.
extern "C"
{
    // Defined in the executable, these are found ahead of the C library's for callers that look
    // malloc up by symbol, and each still forwards to glibc for the memory itself.
    void* malloc (size_t size)
    {
        if (counting) ++mallocCalls;
        return __libc_malloc (size);
    }

    void* calloc (size_t n, size_t size)
    {
        if (counting) ++mallocCalls;
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, size_t size)
    {
        if (counting) ++mallocCalls;
        return __libc_realloc (p, size);
    }

    // aligned_alloc and memalign both forward to __libc_memalign, which takes the same
    // alignment-then-size order.
    void* aligned_alloc (size_t alignment, size_t size)
    {
        if (counting) ++mallocCalls;
        return __libc_memalign (alignment, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        if (counting) ++mallocCalls;
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        if (counting) ++mallocCalls;
        // The alignment must be a power of two and a multiple of sizeof (void*): 16 passes on a
        // 64-bit build, while 12 fails because 12 & 11 is 8.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return 22; // EINVAL
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12; // ENOMEM
    }
}

using namespace plavo_test;

// Proves the hooks see new, malloc and the framework's own growth, so a zero in the tests below
// means nothing was allocated rather than nothing was seen.
TEST (Allocation, TheCounterSeesAllocationsOfEveryKind)
{
    const auto viaNew = countAllocations ([] { delete new int (1); });
    EXPECT_GE (viaNew.operatorNew, 1);

    const auto viaMalloc = countAllocations ([] { std::free (std::malloc (10)); });
    EXPECT_GE (viaMalloc.malloc, 1);

    // A MIDI buffer growing its storage is seen too.
    juce::MidiBuffer buffer;
    const auto growth = countAllocations ([&] {
        for (int i = 0; i < 100; ++i)
            buffer.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), i);
    });
    // The growth may go through either allocator, so the two counts are summed.
    EXPECT_GE (growth.malloc + growth.operatorNew, 1);
}

TEST (Allocation, ProcessBlockAllocatesNothingWithPreviewsAndSixtyFourEvents)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (16384); // the framework's own storage, reserved up front

    const std::uint8_t sysex[] { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };

    // Each block brings 64 events 8 samples apart, at 0 to 504; i % 8 picks the kind: 0 a sysex, 1
    // the pedal (down at i = 1, 17, 33, 49, up at 9, 25, 41, 57), 2 to 4 note-ons, 5 to 7
    // note-offs, on channel 1 + i % 16 and note 30 + (i + block) % 60, so the notes shift from
    // block to block.
    const auto fillIncoming = [&] (int block) {
        midi.clear();
        for (int i = 0; i < 64; ++i)
        {
            const auto position = i * 8;
            const auto note = 30 + (i + block) % 60;

            switch (i % 8)
            {
                case 0:
                    midi.addEvent (sysex, int (sizeof (sysex)), position);
                    break;
                case 1:
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, i % 16 == 1 ? 127 : 0), position);
                    break;
                case 2:
                case 3:
                case 4:
                    midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, note, (juce::uint8) 90), position);
                    break;
                default:
                    midi.addEvent (juce::MidiMessage::noteOff (1 + i % 16, note), position);
                    break;
            }
        }
        ASSERT_EQ (midi.getNumEvents(), 64);
    };

    // Two 12-note previews with no note in common, so switching from one to the other both ends
    // and starts every note.
    NoteSet chord;
    for (int n : { 40, 47, 52, 55, 59, 64, 67, 71, 76, 79, 83, 88 })
        chord.add (n);

    NoteSet other;
    for (int n : { 41, 48, 53, 57, 60, 65, 69, 72, 77, 81, 84, 89 })
        other.add (n);

    // Requests come at blocks 0 and 60 for chord and at 30 and 90 for other.
    for (int block = 0; block < 120; ++block)
    {
        // A new request every 30 blocks, so blocks take requests, carry sounding
        // previews, end them (block 46 after each request) and have none.
        if (block % 60 == 0)
            processor.requestPreviewNotes (chord);
        else if (block % 60 == 30)
            processor.requestPreviewNotes (other);

        // Filling the buffer happens outside the counted region, so only processBlock's own
        // allocations are measured.
        fillIncoming (block);

        // Only processBlock runs while counting; the assertions stop at the first block that
        // allocates.
        const auto counts = countAllocations ([&] { processor.processBlock (audio, midi); });

        ASSERT_EQ (counts.operatorNew, 0) << "block " << block;
        ASSERT_EQ (counts.malloc, 0) << "block " << block;
    }

    // The other side of the exchange, a request and a read of the held notes, must not allocate
    // either.
    const auto exchange = countAllocations ([&] {
        processor.requestPreviewNotes (chord);
        [[maybe_unused]] const auto held = processor.getHeldNotes();
    });
    EXPECT_EQ (exchange.operatorNew + exchange.malloc, 0);
}

//==============================================================================
// The same through the framework's VST3 wrapper in the built module, driven as
// a host drives it: one block may bring thousands of events.
namespace
{
using namespace Steinberg;

// TUID is a fixed 16-byte array, so the comparison is bytewise.
bool sameIid (const TUID a, const TUID b) { return std::memcmp (a, b, sizeof (TUID)) == 0; }

/** A host's event list of fixed capacity: adding never allocates. */
class FixedEventList final : public Vst::IEventList
{
public:
    // The whole capacity is reserved here, before any counting, so push_back in addEvent never
    // reallocates.
    explicit FixedEventList (size_t capacity) { events.reserve (capacity); }

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (sameIid (iid, FUnknown_iid) || sameIid (iid, Vst::IEventList_iid))
        {
            *obj = static_cast<Vst::IEventList*> (this);
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    // The list lives on the test's stack and is never deleted through release, so both reference
    // calls return a constant.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    int32 PLUGIN_API getEventCount() override { return (int32) events.size(); }

    tresult PLUGIN_API getEvent (int32 index, Vst::Event& e) override
    {
        if (index < 0 || (size_t) index >= events.size())
            return kInvalidArgument;

        e = events[(size_t) index];
        return kResultOk;
    }

    // A full list refuses with kOutOfMemory instead of growing, so more events than the capacity
    // fail rather than allocate.
    tresult PLUGIN_API addEvent (Vst::Event& e) override
    {
        if (events.size() == events.capacity())
            return kOutOfMemory;

        events.push_back (e);
        return kResultOk;
    }

    void clear() { events.clear(); }

private:
    std::vector<Vst::Event> events;
};

Vst::Event noteEvent (bool on, int pitch, int channel, int offset)
{
    Vst::Event e {};
    e.busIndex = 0;
    e.sampleOffset = offset;

    // The brace lists follow the SDK's field order: for a note-on channel, pitch, tuning,
    // velocity, length and note id; for a note-off channel, pitch, velocity, note id and tuning. A
    // note id of -1 means none.
    if (on)
    {
        e.type = Vst::Event::kNoteOnEvent;
        e.noteOn = { (int16) channel, (int16) pitch, 0.0f, 0.7f, 0, -1 };
    }
    else
    {
        e.type = Vst::Event::kNoteOffEvent;
        e.noteOff = { (int16) channel, (int16) pitch, 0.0f, -1, 0.0f };
    }

    return e;
}

/** The built module, opened and entered as a host on this platform does. */
struct Vst3Module
{
    Vst3Module()
    {
        // $PLAVO_VST3_MODULE may name another build of the module.
        const auto* path = std::getenv ("PLAVO_VST3_MODULE");
        // RTLD_NOW binds every symbol at load, so a missing one fails here and not mid-block;
        // RTLD_LOCAL keeps the module's symbols to itself. PLAVO_VST3_MODULE is the path given by
        // the build.
        handle = dlopen (path != nullptr ? path : PLAVO_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);

        // On failure factory stays null, and the test's assertion prints dlerror.
        if (handle == nullptr)
            return;

        // ModuleEntry is handed the library handle; entered records its answer so ModuleExit runs
        // only after a successful entry.
        if (auto entry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry")))
            entered = entry (handle);

        if (auto getFactory = reinterpret_cast<IPluginFactory*(PLUGIN_API*) ()> (dlsym (handle, "GetPluginFactory")))
            factory = getFactory();
    }

    ~Vst3Module()
    {
        // The factory is released before ModuleExit and dlclose, while its code is still loaded.
        if (factory != nullptr)
            factory->release();

        if (handle != nullptr)
        {
            if (auto exit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")); exit != nullptr && entered)
                exit();

            dlclose (handle);
        }
    }

    void* handle = nullptr;
    bool entered = false;
    IPluginFactory* factory = nullptr;
};
}

TEST (Allocation, TheVst3WrapperTakesFourThousandAndNinetySixEventsInOneBlockWithoutAllocating)
{
    // The wrapper reserves room for 4096 incoming events plus the plug-in's own
    // before processing starts; beyond that its MIDI buffer grows (nothing is
    // dropped), which this test would count.
    constexpr int numEvents = 4096;
    constexpr int blockSize = 512;

    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << dlerror();

    PClassInfo info {};
    // Class 0 of the factory is taken as the component to create.
    ASSERT_EQ (module.factory->getClassInfo (0, &info), kResultOk);

    void* object = nullptr;
    ASSERT_EQ (module.factory->createInstance (info.cid, Vst::IComponent_iid, &object), kResultOk);
    auto* component = static_cast<Vst::IComponent*> (object);
    ASSERT_EQ (component->initialize (nullptr), kResultOk);

    Vst::IAudioProcessor* processor = nullptr;
    // The processor interface comes from the component through queryInterface and is released on
    // its own at the end.
    ASSERT_EQ (component->queryInterface (Vst::IAudioProcessor_iid, reinterpret_cast<void**> (&processor)), kResultOk);

    // Only the stereo output bus and the event buses in and out are switched on; no audio input is
    // passed.
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
    component->activateBus (Vst::kEvent, Vst::kInput, 0, true);
    component->activateBus (Vst::kEvent, Vst::kOutput, 0, true);

    // Setup, activation and the start of processing run outside the counted region, before the
    // first block.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };
    ASSERT_EQ (processor->setupProcessing (setup), kResultOk);
    ASSERT_EQ (component->setActive (true), kResultOk);
    processor->setProcessing (true);

    std::vector<float> left (blockSize), right (blockSize);
    float* channels[] { left.data(), right.data() };
    Vst::AudioBusBuffers output {};
    output.numChannels = 2;
    output.channelBuffers32 = channels;

    // The produced list holds 1024 more than come in, so the 2048 handed over is the wrapper's
    // limit, not the list's.
    FixedEventList input ((size_t) numEvents), produced ((size_t) numEvents + 1024);

    for (int block = 0; block < 4; ++block)
    {
        input.clear();
        produced.clear();

        // Notes struck and released across all sixteen channels, spread over the block.
        for (int i = 0; i < numEvents; ++i)
        {
            // Even i strikes and odd i releases the same note: pitch 24 + (i / 2) % 96 (24 to
            // 119), channel (i / 2) % 16 (0 to 15), offset i * 512 / 4096, that is i / 8. So i =
            // 4095 releases pitch 55 on channel 15 at sample 511.
            auto e = noteEvent (i % 2 == 0, 24 + (i / 2) % 96, (i / 2) % 16, i * blockSize / numEvents);
            input.addEvent (e);
        }

        // Only the outputs and the two event lists are filled; no audio inputs or parameter
        // changes are given.
        Vst::ProcessData data {};
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numOutputs = 1;
        data.outputs = &output;
        data.inputEvents = &input;
        data.outputEvents = &produced;

        tresult result = kResultFalse;
        // Only the process call is counted; the lists were filled before.
        const auto counts = countAllocations ([&] { result = processor->process (data); });

        ASSERT_EQ (result, kResultOk) << "block " << block;
        EXPECT_EQ (counts.operatorNew, 0) << "block " << block;
        EXPECT_EQ (counts.malloc, 0) << "block " << block;
        // The wrapper hands the host at most 2048 events per block (the limit
        // of the VST3 SDK's host checker); what it hands over comes first.
        EXPECT_EQ (produced.getEventCount(), 2048) << "block " << block;
    }

    // Teardown reverses setup: processing stops, the component goes inactive, the processor
    // interface is released, then the component is terminated and released.
    processor->setProcessing (false);
    component->setActive (false);
    processor->release();
    component->terminate();
    component->release();
}

TEST (Allocation, ProcessBlockAllocatesNothingWithFourThousandAndNinetySixEventsAndAPreviewInTheWrappersReserve)
{
    // What the VST3 wrapper reserves: 4096 three-byte events plus 384 of the
    // plug-in's own, each with a 4-byte time and a 2-byte size.
    constexpr int numEvents = 4096;
    juce::MidiBuffer midi;
    // (4096 + 3 * 128) * (4 + 2 + 3) is 4480 * 9 = 40320 bytes.
    midi.ensureSize ((size_t) (numEvents + 3 * 128) * (4 + 2 + 3));

    // At 1 kHz half a second is 500 samples: a preview begun in a short block
    // still sounds at the start of the next, longer one, where a new request
    // ends it, starts all 128 notes again and ends them too, 384 events.
    PlavoProcessor processor;
    processor.prepareToPlay (1000.0, 512);
    juce::AudioBuffer<float> shortBlock (2, 256), longBlock (2, 512);

    NoteSet everyNote;
    for (int n = 0; n < 128; ++n)
        everyNote.add (n);

    for (int block = 0; block < 6; ++block)
    {
        // Even blocks are 256 samples and odd blocks 512, so each long block follows a short one
        // whose 500-sample preview is still sounding.
        auto& audio = block % 2 == 0 ? shortBlock : longBlock;

        midi.clear();
        // Events alternate on and off for note i % 128 on channel 1 + i % 16, at i modulo the
        // block length, so a short block packs the same 4096 events into 256 samples.
        for (int i = 0; i < numEvents; ++i)
            midi.addEvent (i % 2 == 0 ? juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) 90)
                                      : juce::MidiMessage::noteOff (1 + i % 16, i % 128),
                           i % audio.getNumSamples());

        // Before a short block no preview is sounding, since the long block before it ended its
        // own within 512 samples; only the 128 starts are added then.
        processor.requestPreviewNotes (everyNote);
        const auto counts = countAllocations ([&] { processor.processBlock (audio, midi); });

        ASSERT_EQ (counts.operatorNew + counts.malloc, 0) << "block " << block;
        // 4096 + 128 = 4224 events after a short block and 4096 + 384 = 4480 after a long one,
        // which fills exactly the 40320 bytes reserved.
        EXPECT_EQ (midi.getNumEvents(), numEvents + (block % 2 == 0 ? 128 : 384)) << "block " << block;
    }
}

// processBlock must not allocate. This executable replaces the global
// operator new and interposes the C allocation functions; both count calls
// made on the current thread while counting is switched on.

#include "ProcessorTestHelpers.h"

#include <cstdlib>
#include <new>

// These are glibc's internal allocator entry points. The replacement malloc family below forwards
// to them; calling malloc itself there would re-enter the replacement.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
    // The counters are thread_local, so allocations on other threads are ignored. Only the test
    // thread's own calls inside countAllocations are counted.
    thread_local bool counting = false;
    thread_local long operatorNewCalls = 0;
    thread_local long mallocCalls = 0;

    // The two paths are reported apart, so a failure shows whether operator new or the C allocator
    // was reached.
    struct Counts { long operatorNew = 0, malloc = 0; };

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

    // std::malloc resolves to the replacement malloc defined below, so one counted `new` bumps
    // both operatorNewCalls and mallocCalls. A zero size is raised to 1 so that `new` of zero
    // bytes still returns a distinct, non-null pointer.
    void* allocate (std::size_t size)
    {
        if (counting)
            ++operatorNewCalls;

        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (counting)
            ++operatorNewCalls;

        const auto align = static_cast<std::size_t> (alignment);
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up. For size 100 and alignment 64: (100 + 63) / 64 * 64 = 128.
        if (auto* p = std::aligned_alloc (align, (size + align - 1) / align * align))
            return p;

        throw std::bad_alloc();
    }
}

// Every form of new funnels into the two helpers. The nothrow forms turn std::bad_alloc into
// nullptr.
void* operator new (std::size_t size)                                       { return allocate (size); }
void* operator new[] (std::size_t size)                                     { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept       { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept     { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a)                   { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)                 { return allocateAligned (size, a); }
// All blocks come from malloc or aligned_alloc, so every delete form releases with std::free.
// Frees are not counted.
void operator delete (void* p) noexcept                                     { std::free (p); }
void operator delete[] (void* p) noexcept                                   { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                        { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                      { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept                   { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                 { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept      { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept    { std::free (p); }

// The framework's containers use the C allocator directly.
extern "C"
{
    // These definitions replace the C library's symbols for the whole process. Each one counts the
    // call and then forwards to the matching __libc_ entry.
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
        // The alignment must be a power of two and a multiple of the pointer size. With 8-byte
        // pointers, 24 passes the first test but 24 & 23 = 16, so it is refused. The call is
        // counted even when refused.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return 22; // EINVAL
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12; // ENOMEM
    }
}

using namespace plavo_test;

// This proves the hooks are live. Without it, the zero counts later could only mean that nothing
// was interposed.
TEST (Allocation, TheCounterSeesAllocationsOfEveryKind)
{
    const auto viaNew = countAllocations ([] { delete new int (1); });
    EXPECT_GE (viaNew.operatorNew, 1);

    const auto viaMalloc = countAllocations ([] { std::free (std::malloc (10)); });
    EXPECT_GE (viaMalloc.malloc, 1);

    // A MIDI buffer growing its storage is seen too.
    juce::MidiBuffer buffer;
    // The test accepts growth through either path, since it only needs to prove that some
    // allocation is seen.
    const auto growth = countAllocations ([&]
    {
        for (int i = 0; i < 100; ++i)
            buffer.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), i);
    });
    EXPECT_GE (growth.malloc + growth.operatorNew, 1);
}

TEST (Allocation, ProcessBlockAllocatesNothingWithPreviewsAndSixtyFourEvents)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    // processBlock writes its output into this same buffer. The reservation leaves room for the
    // passed-through events plus previews, so the counted call never grows the storage.
    midi.ensureSize (16384);   // the framework's own storage, reserved up front

    const std::uint8_t sysex[] { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };

    // Each group of eight events holds a sysex, a pedal controller, three note-ons and three
    // note-offs, spaced 8 samples apart up to 504. Channels cycle from 1 to 16. The pedal
    // alternates: i = 1, 17, 33, 49 press it, and i = 9, 25, 41, 57 release it. Keys run from 30
    // to 89 and shift each block; in block 0, i = 2 plays key 32 on channel 3.
    const auto fillIncoming = [&] (int block)
    {
        midi.clear();
        for (int i = 0; i < 64; ++i)
        {
            const auto position = i * 8;
            const auto note = 30 + (i + block) % 60;

            switch (i % 8)
            {
                case 0:  midi.addEvent (sysex, int (sizeof (sysex)), position); break;
                case 1:  midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, i % 16 == 1 ? 127 : 0), position); break;
                case 2:
                case 3:
                case 4:  midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, note, (juce::uint8) 90), position); break;
                default: midi.addEvent (juce::MidiMessage::noteOff (1 + i % 16, note), position); break;
            }
        }
        ASSERT_EQ (midi.getNumEvents(), 64);
    };

    // The two chords share no key, so each request replaces every preview note.
    NoteSet chord;
    for (int n : { 40, 47, 52, 55, 59, 64, 67, 71, 76, 79, 83, 88 })
        chord.add (n);

    NoteSet other;
    for (int n : { 41, 48, 53, 57, 60, 65, 69, 72, 77, 81, 84, 89 })
        other.add (n);

    // 120 blocks give requests at blocks 0, 30, 60 and 90.
    for (int block = 0; block < 120; ++block)
    {
        // A new request every 30 blocks, so blocks take requests, carry sounding
        // previews, end them (block 46 after each request) and have none.
        if (block % 60 == 0)
            processor.requestPreviewNotes (chord);
        else if (block % 60 == 30)
            processor.requestPreviewNotes (other);

        fillIncoming (block);

        // Only processBlock is counted. Filling the buffer and requesting previews happen outside
        // the counted call.
        const auto counts = countAllocations ([&] { processor.processBlock (audio, midi); });

        // The first allocating block stops the test and is named.
        ASSERT_EQ (counts.operatorNew, 0) << "block " << block;
        ASSERT_EQ (counts.malloc, 0) << "block " << block;
    }

    // Calls from outside the audio callback are checked as well: neither the request nor reading
    // the held set may allocate.
    const auto exchange = countAllocations ([&]
    {
        processor.requestPreviewNotes (chord);
        [[maybe_unused]] const auto held = processor.getHeldNotes();
    });
    EXPECT_EQ (exchange.operatorNew + exchange.malloc, 0);
}

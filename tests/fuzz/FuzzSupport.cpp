/*
 * Sets up each fuzz run and turns fuzz bytes into strings, note numbers and juce::var values, and
 * also provides a failure report and folder helpers. LLVMFuzzerInitialize makes the scratch folder
 * before the framework starts, so HOME and TMPDIR already point into it. consumeVar calls itself
 * and consumeString, lowering depth at each level. Every reader stops early when the input runs
 * out instead of failing.
 */
#include "FuzzSupport.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Called first so the environment is redirected before the framework starts.
    plavo_fuzz::scratchFolder();

    // Lives until the process ends: libFuzzer never returns from its loop.
    static const auto* framework = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (framework);
    return 0;
}

namespace plavo_fuzz
{
const juce::File& scratchFolder()
{
    // The lambda runs only on the first call, so the environment is set once and later calls
    // return the same folder.
    static const juce::File folder = [] {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/plavo-fuzz-XXXXXX";
        const auto* made = mkdtemp (pattern);
        if (made == nullptr)
            fail ("cannot make a scratch folder");

        const juce::File root (made);
        root.getChildFile ("tmp").createDirectory();
        setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
        setenv ("TMPDIR", root.getChildFile ("tmp").getFullPathName().toRawUTF8(), 1);
        return root;
    }();

    return folder;
}

void fail (const juce::String& message)
{
    std::fprintf (stderr, "\n==plavo-fuzz== oracle failed: %s\n", message.toRawUTF8());
    // Aborting rather than exiting makes the run count as a crash.
    std::abort();
}

juce::String consumeString (FuzzedDataProvider& input, int maxLength)
{
    juce::String text;
    const auto length = input.ConsumeIntegralInRange (0, maxLength);

    for (int i = 0; i < length && input.remaining_bytes() > 0; ++i)
    {
        juce::juce_wchar c = 0;

        // Cases 0 to 3 each take one roll in eight and the printable ASCII default takes the other
        // four. The ranges skip surrogates and stop at 0x10ffff, so every character is valid. NUL
        // is never produced.
        switch (input.ConsumeIntegralInRange (0, 7))
        {
            case 0:
                c = input.ConsumeIntegralInRange<juce::juce_wchar> (0x80, 0x7ff);
                break;
            case 1:
                c = input.ConsumeIntegralInRange<juce::juce_wchar> (0x800, 0xd7ff);
                break;
            case 2:
                c = input.ConsumeIntegralInRange<juce::juce_wchar> (0x10000, 0x10ffff);
                break;
            case 3:
                c = input.ConsumeIntegralInRange<juce::juce_wchar> (1, 0x1f);
                break;
            default:
                c = input.ConsumeIntegralInRange<juce::juce_wchar> (0x20, 0x7e);
                break;
        }

        text += juce::String::charToString (c);
    }

    return text;
}

int consumeNoteNumber (FuzzedDataProvider& input)
{
    // One roll in eight gives any int. The rest fall in -2..130, which is the valid 0..127 plus
    // values just outside each edge.
    if (input.ConsumeIntegralInRange (0, 7) == 0)
        return input.ConsumeIntegral<int>();

    return input.ConsumeIntegralInRange (-2, 130);
}

juce::var consumeVar (FuzzedDataProvider& input, int depth)
{
    // Above depth 0 the range reaches 9..11, which are arrays and objects. At depth 0 only leaf
    // values can be chosen, so with depth 3 containers nest at most three levels.
    switch (input.ConsumeIntegralInRange (0, depth > 0 ? 11 : 8))
    {
        case 0:
            return {};
        case 1:
            return juce::var::undefined();
        case 2:
            return input.ConsumeBool();
        case 3:
            return consumeNoteNumber (input);
        case 4:
            return input.ConsumeIntegral<juce::int64>();
        case 5:
        {
            // No NaN: the page's arguments arrive as JSON, which has none.
            static constexpr double specials[] { std::numeric_limits<double>::infinity(),
                                                 -std::numeric_limits<double>::infinity(),
                                                 1e10, -1e10, 2147483648.0, -2147483649.0,
                                                 60.5, -0.0, 1e300 };
            return specials[input.ConsumeIntegralInRange<size_t> (0, std::size (specials) - 1)];
        }
        case 6:
            return input.ConsumeFloatingPoint<double>();
        case 7:
        case 8:
            return consumeString (input, 40);
        case 9:
        case 10:
        {
            juce::Array<juce::var> elements;
            const auto count = input.ConsumeIntegralInRange (0, 24);
            for (int i = 0; i < count && input.remaining_bytes() > 0; ++i)
                elements.add (consumeVar (input, depth - 1));
            return elements;
        }
        default:
        {
            auto object = std::make_unique<juce::DynamicObject>();
            const auto count = input.ConsumeIntegralInRange (0, 4);
            for (int i = 0; i < count && input.remaining_bytes() > 0; ++i)
                object->setProperty (juce::Identifier (consumeString (input, 8) + "k"), consumeVar (input, depth - 1));
            return juce::var (object.release());
        }
    }
}

juce::Array<juce::File> filesBelow (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                  juce::File::FollowSymlinks::no);
}

void emptyFolder (const juce::File& folder)
{
    // Only direct children are listed, and deleting each one recursively clears everything below
    // while keeping the folder itself.
    for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                    juce::File::FollowSymlinks::no))
        child.deleteRecursively (false);
}
}

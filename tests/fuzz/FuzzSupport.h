#pragma once

// Shared pieces of the fuzz targets: the framework's start-up, a scratch
// folder that stands in for the user's home and temporary folders, readers
// that turn fuzz bytes into the framework's values, and the failure report.

#include <juce_core/juce_core.h>

#include <fuzzer/FuzzedDataProvider.h>

namespace plavo_fuzz
{
// Every target starts in LLVMFuzzerInitialize (FuzzSupport.cpp): the
// scratch folder is made, then the framework is started on the calling
// thread, which becomes the message thread.

/** A fresh folder, HOME and TMPDIR of the process, so that nothing the
        targets write reaches the real ones. */
const juce::File& scratchFolder();

/** Ends the run with a message; libFuzzer keeps the input that led here. */
[[noreturn]] void fail (const juce::String& message);

/** Checks a condition of the oracle. */
inline void check (bool condition, const char* what)
{
    if (! condition)
        fail (what);
}

/** A string of valid characters, ASCII, two-, three- and four-byte ones
        mixed, at most maxLength characters. */
juce::String consumeString (FuzzedDataProvider& input, int maxLength);

/** An integer that is mostly a note number, sometimes anything. */
int consumeNoteNumber (FuzzedDataProvider& input);

/** Any value the page can pass: void, undefined, bools, integers,
        doubles (non-finite and huge ones too), strings, arrays and objects,
        nested up to depth levels. */
juce::var consumeVar (FuzzedDataProvider& input, int depth);

/** Every file below the folder, recursively. */
juce::Array<juce::File> filesBelow (const juce::File& folder);

/** Deletes everything inside the folder, keeping the folder. */
void emptyFolder (const juce::File& folder);
}

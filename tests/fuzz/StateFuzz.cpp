// The saved state as a host hands it back: any bytes restored and saved
// again. The saved bytes are the restored ones up to the first zero byte,
// exactly, and one zero byte; saving what was saved gives the same bytes.

#include "FuzzSupport.h"

#include "plugin/PlavoProcessor.h"

#include <cstring>

using namespace plavo_fuzz;

namespace
{
juce::MemoryBlock savedState (PlavoProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static PlavoProcessor restored, reloaded;

    restored.setStateInformation (data, (int) size);
    const auto first = savedState (restored);

    const auto* zero = static_cast<const std::uint8_t*> (std::memchr (data, 0, size));
    const auto textLength = zero != nullptr ? (size_t) (zero - data) : size;

    check (first.getSize() == textLength + 1, "the saved state is not the restored text and one zero byte");
    check (textLength == 0 || std::memcmp (first.getData(), data, textLength) == 0,
           "the saved state differs from the restored bytes");
    check (static_cast<const char*> (first.getData())[textLength] == 0, "the saved state does not end in a zero byte");

    reloaded.setStateInformation (first.getData(), (int) first.getSize());
    check (savedState (reloaded) == first, "saving a reloaded state changes it");

    return 0;
}

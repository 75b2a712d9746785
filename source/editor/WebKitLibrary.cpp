#include "WebKitLibrary.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
#include <dlfcn.h>
#endif

bool keepWebKitLoaded()
{
#if JUCE_LINUX || JUCE_BSD
    // The framework tries version 4.1, then 4.0; a library it opened under
    // any of its names answers to its versioned one here.
    auto loaded = false;

    for (auto* name : { webKitLibraryName, "libwebkit2gtk-4.0.so.37" })
        loaded = dlopen (name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr || loaded;

    return loaded;
#else
    return true;
#endif
}

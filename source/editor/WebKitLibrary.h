#pragma once

// The editor: the library that holds the web view's engine on Linux, and
// whether it could be opened.

/** The WebKitGTK library that the web view needs on Linux, by the name under
    which its run-time package installs it. */
inline constexpr const char* webKitLibraryName = "libwebkit2gtk-4.1.so.0";

/** The Debian and Ubuntu package that holds webKitLibraryName. */
inline constexpr const char* webKitPackageName = "libwebkit2gtk-4.1-0";

/** Reports whether the web view's engine is loaded into this process, and
    keeps it loaded for the rest of the process's life when it is.

    On Linux the framework opens WebKitGTK at run time, when the first web
    view is built, so this is asked after building one. WebKitGTK starts its
    memory allocator's scavenger thread as soon as it is loaded, and that
    thread outlives the library: once loaded, the library must therefore stay
    loaded even after the framework closes it with this module. Nothing is
    loaded here that the web view has not loaded already.

    On other systems the engine is the platform's own, and this returns true. */
bool keepWebKitLoaded();

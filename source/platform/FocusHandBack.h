#pragma once

// The platform: handing the keyboard focus from the web view back to the
// host's window, through the window system itself (Win32 on Windows, X11 on
// Linux).

#include <juce_gui_basics/juce_gui_basics.h>

/** Posts a request, run later on the message thread, that moves the keyboard
    focus away from the web view to the host window holding the component.
    The request does nothing if the component is gone by then. */
void requestFocusHandBack (juce::Component& component);

/** Gives the keyboard focus to the root window of the native window holding
    the component (the component's own window if it is on the desktop, else
    that of its top-level component). Does nothing when there is no such
    window, or on systems where there is no way to do it. */
void giveFocusToHostWindow (juce::Component& component);

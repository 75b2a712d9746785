// The X11 declarations are only needed here; they must be switched on before
// the module header is first seen.
#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "FocusHandBack.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

void requestFocusHandBack (juce::Component& component)
{
    juce::MessageManager::callAsync ([safeComponent = juce::Component::SafePointer<juce::Component> (&component)] {
        if (auto* c = safeComponent.getComponent())
            giveFocusToHostWindow (*c);
    });
}

#if JUCE_WINDOWS

void giveFocusToHostWindow (juce::Component& component)
{
    auto* peer = component.getPeer();

    if (peer == nullptr)
        return;

    const auto window = static_cast<HWND> (peer->getNativeHandle());

    if (window == nullptr)
        return;

    const auto root = GetAncestor (window, GA_ROOT);
    SetFocus (root != nullptr ? root : window);
}

#elif JUCE_LINUX || JUCE_BSD

void giveFocusToHostWindow (juce::Component& component)
{
    auto* peer = component.getPeer();

    if (peer == nullptr)
        return;

    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return;

    auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();

    if (window == 0)
        return;

    auto& x11 = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto wmState = juce::XWindowSystemUtilities::Atoms::getIfExists (display, "WM_STATE");

    // Climb to the host's top-level window: the nearest ancestor that the
    // window manager marks as a client window (WM_STATE), or else the last
    // window below the root.
    auto target = window;

    for (;;)
    {
        if (wmState != None)
        {
            const juce::XWindowSystemUtilities::GetXProperty property (display, target, wmState, 0, 1, false, AnyPropertyType);

            if (property.success && property.actualType != None)
                break;
        }

        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int numChildren = 0;

        if (x11.xQueryTree (display, target, &root, &parent, &children, &numChildren) == 0)
            return;

        if (children != nullptr)
            x11.xFree (children);

        if (parent == 0 || parent == root)
            break;

        target = parent;
    }

    XWindowAttributes attributes {};

    if (x11.xGetWindowAttributes (display, target, &attributes) == 0 || attributes.map_state != IsViewable)
        return;

    x11.xSetInputFocus (display, target, RevertToParent, CurrentTime);
    x11.xFlush (display);
}

#else

void giveFocusToHostWindow (juce::Component&)
{
}

#endif

// The X11 declarations are only needed here; they must be switched on before
// the module header is first seen.
#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "FocusHandBack.h"

#include <optional>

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

namespace
{
/** Whether the window manager marks the window as a client window (it has
    WM_STATE): a top-level window of an application. */
bool isClientWindow (::Display* display, ::Window window, ::Atom wmState)
{
    if (wmState == None)
        return false;

    const juce::XWindowSystemUtilities::GetXProperty property (display, window, wmState, 0, 1, false, AnyPropertyType);
    return property.success && property.actualType != None;
}

/** Asks the server for the window's parent, 0 when the window is a child of
    the root (or has no parent). False when the server cannot say. */
bool queryParentBelowRoot (::Display* display, ::Window window, ::Window& parentBelowRoot)
{
    auto& x11 = *juce::X11Symbols::getInstance();
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int numChildren = 0;

    if (x11.xQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
        return false;

    if (children != nullptr)
        x11.xFree (children);

    parentBelowRoot = parent == root ? 0 : parent;
    return true;
}

/** The host's top-level window above the window: the nearest ancestor (or
    the window itself) that the window manager marks as a client window, or
    else the last window below the root. Nothing when the server cannot say. */
std::optional<::Window> findHostWindow (::Display* display, ::Window window)
{
    const auto wmState = juce::XWindowSystemUtilities::Atoms::getIfExists (display, "WM_STATE");
    auto target = window;

    while (! isClientWindow (display, target, wmState))
    {
        ::Window parent = 0;

        if (! queryParentBelowRoot (display, target, parent))
            return std::nullopt;

        if (parent == 0)
            break;

        target = parent;
    }

    return target;
}
} // namespace

void giveFocusToHostWindow (juce::Component& component)
{
    auto* peer = component.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (peer == nullptr || display == nullptr)
        return;

    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();

    if (window == 0)
        return;

    auto& x11 = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto target = findHostWindow (display, window);
    XWindowAttributes attributes {};

    if (! target.has_value() || x11.xGetWindowAttributes (display, *target, &attributes) == 0 || attributes.map_state != IsViewable)
        return;

    x11.xSetInputFocus (display, *target, RevertToParent, CurrentTime);
    x11.xFlush (display);
}

#else

void giveFocusToHostWindow (juce::Component&)
{
}

#endif

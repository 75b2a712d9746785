#pragma once

// The plug-in's stand-alone app: keeping the web view's native window over
// its component.
//
// On Linux the web view is a window of another process, reparented into the
// top-level window through an XEmbedComponent. The framework moves that
// native window when its own component moves within its parent, when the
// window is attached to a new native peer, and when the foreign window
// reconfigures itself; it does not follow an ancestor that is laid out anew.
// A top-level window lays its content out right after adding it, below the
// title bar and inside the borders, so the native window stays where the
// content was while it was being added (over the title bar), unless the
// foreign window happens to reconfigure itself afterwards. Under some window
// managers it does not, and the page covers the title bar with a strip of
// the component's grey left below it.

#include <juce_gui_extra/juce_gui_extra.h>

#include <utility>

/** Puts the native window of every embedded view inside the component over
    its component again. */
inline void placeEmbeddedViews (juce::Component& root)
{
#if JUCE_LINUX || JUCE_BSD
    if (auto* embedded = dynamic_cast<juce::XEmbedComponent*> (&root))
        embedded->updateEmbeddedBounds();
#endif

    for (auto* child : root.getChildren())
        placeEmbeddedViews (*child);
}

/** A top-level window whose embedded views are put in place once the window
    is built (its constructor lays out the content before any code of this
    class runs) and after each of its layouts. */
template <typename WindowType>
class WithEmbeddedViewsInPlace : public WindowType
{
public:
    /** Builds the window with the arguments of WindowType's constructor. */
    template <typename... Args>
    explicit WithEmbeddedViewsInPlace (Args&&... args)
        : WindowType (std::forward<Args> (args)...)
    {
        placeEmbeddedViews (*this);
    }

    /** Lays the window out and puts its embedded views in place. */
    void resized() override
    {
        WindowType::resized();
        placeEmbeddedViews (*this);
    }
};

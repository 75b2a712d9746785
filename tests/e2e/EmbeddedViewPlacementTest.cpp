// An embedded native view (on Linux the web view's window of another process)
// in a top-level window that lays its content out anew without resizing it:
// after the content is added (below the title bar and inside the borders)
// and when the borders widen or narrow, the view's native window must lie
// exactly over its component, as the stand-alone app's window keeps it. The
// view here has no foreign client, so nothing else moves its native window.

#include <gtest/gtest.h>

#include <functional>

// The X declarations, to ask the framework's own display connection (which
// has sent every request so far) where the native window is. They come after
// the test framework's, whose names they would otherwise shadow.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "plugin/EmbeddedViewPlacement.h"

namespace e2e
{
namespace
{
    struct ContentWithView : juce::Component
    {
        ContentWithView()
        {
            addAndMakeVisible (view);
            setSize (320, 200);
        }

        void resized() override { view.setBounds (getLocalBounds().reduced (10)); }

        juce::XEmbedComponent view { false, false };
    };

    using Window = WithEmbeddedViewsInPlace<juce::DocumentWindow>;

    /** Where the view's native window lies within the window's native window,
        or an empty rectangle when it is not a child of it. */
    juce::Rectangle<int> nativeArea (juce::XEmbedComponent& view, juce::ComponentPeer& peer)
    {
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        auto& x11 = *juce::X11Symbols::getInstance();
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto host = (::Window) view.getHostWindowID();

        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;

        if (x11.xQueryTree (display, host, &root, &parent, &children, &count) == 0)
            return {};

        if (children != nullptr)
            x11.xFree (children);

        if (parent != (::Window) (juce::pointer_sized_uint) peer.getNativeHandle())
            return {};

        XWindowAttributes attributes {};

        if (x11.xGetWindowAttributes (display, host, &attributes) == 0)
            return {};

        return { attributes.x, attributes.y, attributes.width, attributes.height };
    }

    /** Where the view's component lies within the window, in the display's pixels. */
    juce::Rectangle<int> componentArea (juce::XEmbedComponent& view, juce::ComponentPeer& peer)
    {
        return (peer.getComponent().getLocalArea (&view, view.getLocalBounds()).toDouble() * peer.getPlatformScaleFactor()).toNearestInt();
    }

    struct Relayout
    {
        const char* what;
        std::function<void (Window&)> apply;
    };
} // namespace

TEST (EmbeddedViewPlacement, TheNativeViewLiesOverItsComponentThroughTheWindowsLayouts)
{
    // Each change moves the view within the window and leaves its size alone
    // (the window grows or shrinks around the content).
    const Relayout relayouts[] = {
        { "the borders widen", [] (Window& w) { w.setResizable (true, false); } },
        { "the borders narrow again", [] (Window& w) { w.setResizable (false, false); } },
    };

    Window window ("embedded view", juce::Colours::darkgrey, juce::DocumentWindow::closeButton);
    ASSERT_NE (window.getPeer(), nullptr) << "the window is not on the screen";
    auto& peer = *window.getPeer();

    auto* content = new ContentWithView();
    window.setContentOwned (content, true);
    window.setTopLeftPosition (60, 60);
    window.setVisible (true);

    auto& view = content->view;
    ASSERT_GT (window.getLocalPoint (&view, juce::Point<int>()).y, 10) << "the content is not below the title bar";
    EXPECT_EQ (nativeArea (view, peer).toString(), componentArea (view, peer).toString()) << "once the content is in the window";

    for (const auto& relayout : relayouts)
    {
        const auto before = window.getLocalArea (&view, view.getLocalBounds());
        relayout.apply (window);
        const auto after = window.getLocalArea (&view, view.getLocalBounds());

        ASSERT_NE (after.getPosition(), before.getPosition()) << relayout.what << " did not move the view";
        ASSERT_EQ (after.getWidth(), before.getWidth()) << relayout.what;
        ASSERT_EQ (after.getHeight(), before.getHeight()) << relayout.what;
        EXPECT_EQ (nativeArea (view, peer).toString(), componentArea (view, peer).toString()) << "once " << relayout.what;
    }
}

} // namespace e2e

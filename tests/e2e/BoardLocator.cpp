#include "BoardLocator.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace e2e
{
namespace
{
    // The page's colours.
    const juce::Colour bassColour { 0xffbc5a38 };
    const juce::Colour inkColour { 0xff1f1b16 };
    const juce::Colour borderColour { 0xffb3a98f };
    const juce::Colour panelColour { 0xffe7dec9 };
    const juce::Colour pageColour { 0xffede6d6 };

    bool near (juce::Colour c, juce::Colour wanted, int tolerance)
    {
        return std::abs ((int) c.getRed() - (int) wanted.getRed()) <= tolerance
            && std::abs ((int) c.getGreen() - (int) wanted.getGreen()) <= tolerance
            && std::abs ((int) c.getBlue() - (int) wanted.getBlue()) <= tolerance;
    }

    /** The screenshot's pixels, each marked by whether it has a colour. */
    class ColourMask
    {
    public:
        ColourMask (const juce::Image& image, juce::Colour wanted, int tolerance)
            : w (image.getWidth()),
              h (image.getHeight()),
              flags ((size_t) (w * h), 0)
        {
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    flags[index (x, y)] = near (pixels.getPixelColour (x, y), wanted, tolerance) ? 1 : 0;
        }

        int width() const noexcept { return w; }
        int height() const noexcept { return h; }
        bool contains (int x, int y) const noexcept { return x >= 0 && y >= 0 && x < w && y < h; }
        bool at (int x, int y) const noexcept { return contains (x, y) && flags[index (x, y)] != 0; }

        /** The share of the rows first..last that are marked in column x. */
        double shareOfColumn (int x, int first, int last) const
        {
            int marked = 0;

            for (int y = first; y <= last; ++y)
                marked += at (x, y) ? 1 : 0;

            return last >= first ? (double) marked / (last - first + 1) : 0.0;
        }

        /** The extent of the 4-connected marked area around a marked pixel,
            and its size; the area's marks are cleared. */
        std::pair<juce::Rectangle<int>, int> takeArea (int startX, int startY)
        {
            int minX = w, minY = h, maxX = -1, maxY = -1, count = 0;
            std::vector<std::pair<int, int>> stack { { startX, startY } };
            flags[index (startX, startY)] = 0;

            while (! stack.empty())
            {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++count;
                minX = std::min (minX, x);
                maxX = std::max (maxX, x);
                minY = std::min (minY, y);
                maxY = std::max (maxY, y);

                for (const auto& [nx, ny] : { std::pair { x - 1, y }, std::pair { x + 1, y }, std::pair { x, y - 1 }, std::pair { x, y + 1 } })
                {
                    if (at (nx, ny))
                    {
                        flags[index (nx, ny)] = 0;
                        stack.push_back ({ nx, ny });
                    }
                }
            }

            return { { minX, minY, maxX - minX + 1, maxY - minY + 1 }, count };
        }

    private:
        size_t index (int x, int y) const noexcept { return (size_t) (y * w + x); }

        int w, h;
        std::vector<char> flags;
    };

    //==========================================================================
    // A string's line along one row is ink, crossed by the 1-pixel fret lines
    // and hidden here and there by a token (the bass token with its ring, a
    // hovered cell's disc: under 44 pixels); it never crosses the page's own
    // background, which lies outside the board.
    constexpr int inkTolerance = 40;
    constexpr int pageTolerance = 3;
    constexpr int longestBreak = 44;
    constexpr int shortestString = 120;
    constexpr double leastInk = 0.75;

    struct Run
    {
        int left, right;
    };

    std::vector<Run> stringRunsInRow (const ColourMask& ink, const ColourMask& page, int y)
    {
        std::vector<Run> runs;
        int left = -1, last = -1, count = 0;
        bool crossedPage = false;

        const auto close = [&] {
            const auto length = last - left + 1;

            if (left >= 0 && length >= shortestString && count >= leastInk * length)
                runs.push_back ({ left, last });
        };

        for (int x = 0; x < ink.width(); ++x)
        {
            if (page.at (x, y))
                crossedPage = true;

            if (! ink.at (x, y))
                continue;

            if (left < 0 || crossedPage || x - last - 1 > longestBreak)
            {
                close();
                left = x;
                count = 0;
            }

            last = x;
            ++count;
            crossedPage = false;
        }

        close();
        return runs;
    }

    /** Runs of consecutive rows that end at the same place make lines. A run
        may start further left than its line (an open string's token before
        the nut), never end elsewhere: every string ends at the last fret. */
    std::vector<DrawnFretboard::StringLine> stringLines (const ColourMask& ink, const ColourMask& page)
    {
        constexpr int endSlack = 3;
        std::vector<DrawnFretboard::StringLine> done, open;

        for (int y = 0; y < ink.height(); ++y)
        {
            std::vector<DrawnFretboard::StringLine> stillOpen;

            for (const auto& run : stringRunsInRow (ink, page, y))
            {
                auto match = std::find_if (open.begin(), open.end(), [&] (const auto& line) {
                    return std::abs (line.right - run.right) <= endSlack;
                });

                if (match != open.end())
                {
                    auto line = *match;
                    open.erase (match);
                    line.bottom = y;
                    line.left = std::max (line.left, run.left);
                    stillOpen.push_back (line);
                }
                else
                {
                    stillOpen.push_back ({ y, y, run.left, run.right });
                }
            }

            done.insert (done.end(), open.begin(), open.end());
            open = std::move (stillOpen);
        }

        done.insert (done.end(), open.begin(), open.end());
        return done;
    }

    /** The biggest set of thin lines that end at the same column, top first. */
    std::vector<DrawnFretboard::StringLine> sameLengthThinLines (const std::vector<DrawnFretboard::StringLine>& lines)
    {
        constexpr int thickest = 3, endSlack = 4;
        std::vector<DrawnFretboard::StringLine> best;

        for (const auto& candidate : lines)
        {
            std::vector<DrawnFretboard::StringLine> group;

            for (const auto& line : lines)
                if (line.bottom - line.top + 1 <= thickest && std::abs (line.right - candidate.right) <= endSlack)
                    group.push_back (line);

            if (group.size() > best.size())
                best = std::move (group);
        }

        std::sort (best.begin(), best.end(), [] (const auto& a, const auto& b) { return a.top < b.top; });
        return best;
    }

    /** Groups of neighbouring columns, each as its first and last column. */
    std::vector<std::pair<int, int>> columnGroups (int from, int to, const std::function<bool (int)>& isMarked)
    {
        std::vector<std::pair<int, int>> groups;

        for (int x = from; x <= to; ++x)
        {
            if (! isMarked (x))
                continue;

            if (! groups.empty() && groups.back().second == x - 1)
                groups.back().second = x;
            else
                groups.push_back ({ x, x });
        }

        return groups;
    }
} // namespace

//==============================================================================
std::optional<juce::Point<int>> findBassToken (const juce::Image& screenshot)
{
    if (! screenshot.isValid())
        return std::nullopt;

    // The bass token is a filled disc about 30 pixels across (a ring around
    // it is a separate, hollow area). Bass piano keys are tall rectangles and
    // the caret and texts are small.
    ColourMask bass (screenshot, bassColour, 28);
    std::optional<std::pair<juce::Rectangle<int>, int>> best;

    for (int y = 0; y < bass.height(); ++y)
    {
        for (int x = 0; x < bass.width(); ++x)
        {
            if (! bass.at (x, y))
                continue;

            const auto blob = bass.takeArea (x, y);
            const auto bw = blob.first.getWidth(), bh = blob.first.getHeight();

            if (bw < 18 || bh < 18 || bw > 48 || bh > 48 || std::abs (bw - bh) > 4)
                continue;

            if ((double) blob.second / (bw * bh) < 0.5)
                continue;

            if (! best.has_value() || blob.second > best->second)
                best = blob;
        }
    }

    if (! best.has_value())
        return std::nullopt;

    return best->first.getCentre();
}

//==============================================================================
std::optional<DrawnFretboard> findDrawnFretboard (const juce::Image& screenshot)
{
    if (! screenshot.isValid())
        return std::nullopt;

    const ColourMask ink (screenshot, inkColour, inkTolerance);
    const ColourMask page (screenshot, pageColour, pageTolerance);

    DrawnFretboard board;
    board.strings = sameLengthThinLines (stringLines (ink, page));

    if (board.strings.empty())
        return std::nullopt;

    const auto first = board.strings.front().centre(), last = board.strings.back().centre();

    // The nut runs unbroken down the strings' left end. Left of it, in the
    // open column, an open string's token may continue a string's ink; the
    // nut is the unbroken column nearest to where most strings start.
    std::vector<int> lefts;

    for (const auto& s : board.strings)
        lefts.push_back (s.left);

    std::nth_element (lefts.begin(), lefts.begin() + (long) lefts.size() / 2, lefts.end());
    const auto usualLeft = lefts[lefts.size() / 2];

    const auto nuts = columnGroups (usualLeft - 40, usualLeft + 8, [&] (int x) { return ink.shareOfColumn (x, first, last) >= 0.9; });

    if (nuts.empty())
        return std::nullopt;

    const auto nut = *std::min_element (nuts.begin(), nuts.end(), [&] (const auto& a, const auto& b) {
        return std::abs (a.first - usualLeft) < std::abs (b.first - usualLeft);
    });
    board.nutLeft = nut.first;
    board.nutRight = nut.second;

    for (auto& s : board.strings)
        s.left = std::max (s.left, board.nutLeft);

    // Each fret's line runs down the right edge of its cells, across every string.
    const ColourMask border (screenshot, borderColour, 24);
    int rightmost = 0;

    for (const auto& s : board.strings)
        rightmost = std::max (rightmost, s.right);

    for (const auto& [from, to] : columnGroups (board.nutRight + 1, rightmost + 3, [&] (int x) { return border.shareOfColumn (x, first, last) >= 0.6; }))
        board.frets.push_back ((from + to) / 2);

    // The panel lies right of the last fret, in the board's padding.
    ColourMask panel (screenshot, panelColour, 3);

    for (const auto& s : board.strings)
    {
        const auto seedX = s.right + 5, seedY = s.centre();

        if (panel.at (seedX, seedY))
        {
            board.frame = panel.takeArea (seedX, seedY).first;
            break;
        }
    }

    return board;
}

juce::Point<int> DrawnFretboard::cellCentre (int row, int fret) const
{
    constexpr int openColumnWidth = 32;
    const auto y = strings[(size_t) row].centre();

    if (fret == 0)
        return { nutLeft - openColumnWidth / 2, y };

    const auto left = fret == 1 ? nutRight + 1 : frets[(size_t) fret - 2] + 1;
    return { (left + frets[(size_t) fret - 1]) / 2, y };
}

juce::Image DrawnFretboard::annotate (const juce::Image& screenshot) const
{
    auto image = screenshot.createCopy();
    juce::Graphics g (image);

    g.setColour (juce::Colours::limegreen);
    g.drawRect (frame.expanded (1));

    g.setColour (juce::Colours::red);
    for (const auto& s : strings)
        g.fillRect (s.left, s.top - 3, s.right - s.left + 1, 2);

    g.setColour (juce::Colours::blue);
    g.fillRect (nutLeft, strings.front().top - 12, nutRight - nutLeft + 1, 6);

    for (auto x : frets)
        g.fillRect (x, strings.front().top - 12, 1, 6);

    return image;
}

} // namespace e2e

#include "BoardLocator.h"

#include <vector>

namespace e2e
{
namespace
{
    // The page's bass colour.
    const juce::Colour bassColour { 0xffbc5a38 };

    bool isBass (juce::Colour c)
    {
        constexpr int tolerance = 28;

        return std::abs ((int) c.getRed() - (int) bassColour.getRed()) <= tolerance
            && std::abs ((int) c.getGreen() - (int) bassColour.getGreen()) <= tolerance
            && std::abs ((int) c.getBlue() - (int) bassColour.getBlue()) <= tolerance;
    }

    struct Blob
    {
        juce::Rectangle<int> bounds;
        int pixels = 0;
    };

    /** Connected areas (4-neighbourhood) of bass-coloured pixels. */
    std::vector<Blob> bassBlobs (const juce::Image& image)
    {
        const int w = image.getWidth(), h = image.getHeight();
        std::vector<char> mask ((size_t) (w * h), 0);

        {
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    mask[(size_t) (y * w + x)] = isBass (pixels.getPixelColour (x, y)) ? 1 : 0;
        }

        std::vector<Blob> blobs;
        std::vector<int> stack;

        for (int start = 0; start < w * h; ++start)
        {
            if (mask[(size_t) start] != 1)
                continue;

            int minX = w, minY = h, maxX = -1, maxY = -1, count = 0;
            stack.assign (1, start);
            mask[(size_t) start] = 2;

            while (! stack.empty())
            {
                const auto p = stack.back();
                stack.pop_back();
                const int x = p % w, y = p / w;
                ++count;
                minX = std::min (minX, x);
                maxX = std::max (maxX, x);
                minY = std::min (minY, y);
                maxY = std::max (maxY, y);

                const int neighbours[4][2] = { { x - 1, y }, { x + 1, y }, { x, y - 1 }, { x, y + 1 } };

                for (auto& n : neighbours)
                {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                        continue;

                    auto& m = mask[(size_t) (n[1] * w + n[0])];

                    if (m == 1)
                    {
                        m = 2;
                        stack.push_back (n[1] * w + n[0]);
                    }
                }
            }

            blobs.push_back ({ { minX, minY, maxX - minX + 1, maxY - minY + 1 }, count });
        }

        return blobs;
    }
} // namespace

std::optional<juce::Point<int>> findBassToken (const juce::Image& screenshot)
{
    if (! screenshot.isValid())
        return std::nullopt;

    // The bass token is a filled disc about 30 pixels across (a ring around
    // it is a separate, hollow area). Bass piano keys are tall rectangles and
    // the caret and texts are small.
    std::optional<Blob> best;

    for (auto& blob : bassBlobs (screenshot))
    {
        const auto bw = blob.bounds.getWidth(), bh = blob.bounds.getHeight();

        if (bw < 18 || bh < 18 || bw > 48 || bh > 48 || std::abs (bw - bh) > 4)
            continue;

        const auto fill = (double) blob.pixels / (bw * bh);

        if (fill < 0.5)
            continue;

        if (! best.has_value() || blob.pixels > best->pixels)
            best = blob;
    }

    if (! best.has_value())
        return std::nullopt;

    return best->bounds.getCentre();
}

} // namespace e2e

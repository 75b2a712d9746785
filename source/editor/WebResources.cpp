#include "WebResources.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

juce::String mimeTypeForExtension (const juce::String& extension)
{
    static const std::unordered_map<juce::String, const char*> mimeTypes {
        { "htm", "text/html" },
        { "html", "text/html" },
        { "txt", "text/plain" },
        { "js", "text/javascript" },
        { "mjs", "text/javascript" },
        { "css", "text/css" },
        { "json", "application/json" },
        { "map", "application/json" },
        { "svg", "image/svg+xml" },
        { "png", "image/png" },
        { "jpg", "image/jpeg" },
        { "jpeg", "image/jpeg" },
        { "gif", "image/gif" },
        { "webp", "image/webp" },
        { "ico", "image/vnd.microsoft.icon" },
        { "woff", "font/woff" },
        { "woff2", "font/woff2" },
        { "ttf", "font/ttf" },
        { "otf", "font/otf" },
        { "wasm", "application/wasm" },
    };

    if (const auto it = mimeTypes.find (extension.toLowerCase()); it != mimeTypes.end())
        return it->second;

    return "application/octet-stream";
}

juce::String resourceNameForPath (const juce::String& path)
{
    if (path == "/")
        return "index.html";

    // fromFirstOccurrenceOf gives the empty string when there is no "/".
    return path.fromFirstOccurrenceOf ("/", false, false);
}

namespace
{
/** What a UTF-8 sequence must look like after its lead byte. */
struct SequenceShape
{
    /** The sequence's length in bytes; 0 when the byte leads no sequence. */
    size_t length = 0;

    /** The range the second byte must lie in. */
    std::uint8_t low = 0x80, high = 0xbf;
};

/** The shape of the sequence that the byte (0x80 or above) leads. The
    ranges of the second byte rule out overlong forms, surrogates and code
    points above U+10FFFF. */
SequenceShape shapeOfSequence (std::uint8_t lead)
{
    if (lead >= 0xc2 && lead <= 0xdf)
        return { 2 };
    if (lead == 0xe0)
        return { 3, 0xa0 };
    if (lead == 0xed)
        return { 3, 0x80, 0x9f };
    if (lead >= 0xe1 && lead <= 0xef)
        return { 3 };
    if (lead == 0xf0)
        return { 4, 0x90 };
    if (lead >= 0xf1 && lead <= 0xf3)
        return { 4 };
    if (lead == 0xf4)
        return { 4, 0x80, 0x8f };

    return {};
}
} // namespace

bool isStrictUtf8 (const char* text, size_t numBytes)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text);
    size_t i = 0;

    while (i < numBytes)
    {
        const auto lead = bytes[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        const auto shape = shapeOfSequence (lead);

        if (shape.length == 0 || numBytes - i < shape.length || bytes[i + 1] < shape.low || bytes[i + 1] > shape.high)
            return false;

        for (size_t k = 2; k < shape.length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;

        i += shape.length;
    }

    return true;
}

std::optional<juce::WebBrowserComponent::Resource> findArchiveResource (const void* zipData,
                                                                        size_t zipSize,
                                                                        const char* pathBytes,
                                                                        size_t numPathBytes)
{
    if (pathBytes == nullptr || ! isStrictUtf8 (pathBytes, numPathBytes))
        return std::nullopt;

    return findArchiveResource (zipData, zipSize, juce::String::fromUTF8 (pathBytes, (int) numPathBytes));
}

std::optional<juce::WebBrowserComponent::Resource> findArchiveResource (const void* zipData,
                                                                        size_t zipSize,
                                                                        const juce::String& path)
{
    if (zipData == nullptr || zipSize == 0)
        return std::nullopt;

    // A string can hold bytes that are not UTF-8 (when it was made from a raw
    // character pointer); the framework's string functions then read past
    // the end of them, so such a path is refused before it is looked at.
    const auto* raw = path.toRawUTF8();

    if (! isStrictUtf8 (raw, std::strlen (raw)))
        return std::nullopt;

    const auto name = resourceNameForPath (path);

    juce::MemoryInputStream archiveStream (zipData, zipSize, false);
    juce::ZipFile archive (archiveStream);

    const auto* entry = archive.getEntry ("dist/" + name, false);

    if (entry == nullptr || entry->uncompressedSize <= 0)
        return std::nullopt;

    std::unique_ptr<juce::InputStream> entryStream (archive.createStreamForEntry (*entry));

    if (entryStream == nullptr)
        return std::nullopt;

    // Read everything the entry yields; a damaged entry comes up short (or
    // long) and is not served rather than served padded as if it were good.
    juce::MemoryBlock content;
    entryStream->readIntoMemoryBlock (content);

    if ((juce::int64) content.getSize() != entry->uncompressedSize)
        return std::nullopt;

    const auto* bytes = static_cast<const std::byte*> (content.getData());
    std::vector<std::byte> data (bytes, bytes + content.getSize());

    const auto extension = name.fromLastOccurrenceOf (".", false, false);

    return juce::WebBrowserComponent::Resource { std::move (data), mimeTypeForExtension (extension) };
}

#include "WebResources.h"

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

std::optional<juce::WebBrowserComponent::Resource> findArchiveResource (const void* zipData,
                                                                        size_t zipSize,
                                                                        const juce::String& path)
{
    if (zipData == nullptr || zipSize == 0)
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

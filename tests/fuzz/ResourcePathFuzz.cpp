// The resource provider with any request path, given as the bytes the web
// view passes on. A path is served only when its bytes are valid UTF-8 and
// name an entry of the compiled-in archive, and then with the entry's bytes
// exactly and the MIME type of its extension.

#include "FuzzSupport.h"

#include "editor/WebResources.h"

#include <BinaryData.h>

#include <cstring>
#include <map>

using namespace plavo_fuzz;

namespace
{
using Bytes = std::vector<std::byte>;

/** The archive's non-empty entries below "dist/", by the name below it. */
const std::map<juce::String, Bytes>& archiveEntries()
{
    static const auto entries = [] {
        std::map<juce::String, Bytes> result;
        juce::MemoryInputStream stream (BinaryData::webview_files_zip, (size_t) BinaryData::webview_files_zipSize, false);
        juce::ZipFile archive (stream);

        for (int i = 0; i < archive.getNumEntries(); ++i)
        {
            const auto* entry = archive.getEntry (i);
            if (! entry->filename.startsWith ("dist/") || entry->uncompressedSize <= 0)
                continue;

            std::unique_ptr<juce::InputStream> content (archive.createStreamForEntry (i));
            juce::MemoryBlock block;
            content->readIntoMemoryBlock (block);
            const auto* data = static_cast<const std::byte*> (block.getData());
            result[entry->filename.substring (5)] = Bytes (data, data + block.getSize());
        }

        if (result.count ("index.html") != 1)
            fail ("the archive has no index.html");

        return result;
    }();

    return entries;
}

/** Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF. */
bool isValidUtf8 (const std::uint8_t* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size;)
    {
        const auto lead = bytes[i];
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead <= 0xdf ? 2
            : lead >= 0xe0 && lead <= 0xef                                  ? 3
            : lead >= 0xf0 && lead <= 0xf4                                  ? 4
                                                                            : 0;
        if (length == 0 || i + length > size)
            return false;

        std::uint32_t code = length == 1 ? lead : (std::uint32_t) (lead & (0x7f >> length));
        for (std::size_t k = 1; k < length; ++k)
        {
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3fu);
        }

        static constexpr std::uint32_t smallest[] { 0, 0, 0x80, 0x800, 0x10000 };
        if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        i += length;
    }

    return true;
}
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The web view hands the path over as a zero-terminated string: what
    // follows a zero byte never arrives.
    if (const auto* zero = std::memchr (data, 0, size))
        size = (std::size_t) (static_cast<const std::uint8_t*> (zero) - data);

    const auto isValid = isValidUtf8 (data, size);
    const auto served = findArchiveResource (BinaryData::webview_files_zip, (size_t) BinaryData::webview_files_zipSize,
                                             reinterpret_cast<const char*> (data), size);
    const auto text = isValid ? juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size) : juce::String();

    if (! served.has_value())
    {
        const auto it = isValid ? archiveEntries().find (resourceNameForPath (text)) : archiveEntries().end();
        check (it == archiveEntries().end(), "an archive entry was not served");
        return 0;
    }

    check (isValid, "a path that is not valid UTF-8 was served");

    const auto name = resourceNameForPath (text);
    const auto it = archiveEntries().find (name);
    check (it != archiveEntries().end(), "something that is not an archive entry was served");
    check (served->data == it->second, "an entry was served with other bytes");
    check (served->mimeType == mimeTypeForExtension (name.fromLastOccurrenceOf (".", false, false)),
           "an entry was served with another MIME type");
    return 0;
}

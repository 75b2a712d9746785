// Serving the page from the archive: name rules, MIME types, entries that
// must not be served, and the archive that is compiled into the module.

#include "editor/PlavoEditor.h"
#include "editor/WebResources.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
// Builds a zip archive in memory, one entry per name and content pair. Level 0 stores entries
// uncompressed and level 9 deflates them, so the tests reach both decoding paths. The fixed
// timestamp makes the bytes the same on every run.
juce::MemoryBlock makeArchive (const std::vector<std::pair<juce::String, juce::String>>& entries, int compressionLevel)
{
    juce::ZipFile::Builder builder;

    for (const auto& [name, content] : entries)
    {
        builder.addEntry (new juce::MemoryInputStream (content.toRawUTF8(), content.getNumBytesAsUTF8(), true),
                          compressionLevel, name, juce::Time (2026, 0, 1, 0, 0));
    }

    juce::MemoryOutputStream out;
    // EXPECT rather than ASSERT, because this helper returns a value. A failed write is recorded,
    // and the block is still returned.
    EXPECT_TRUE (builder.writeToStream (out, nullptr));
    return out.getMemoryBlock();
}

// Decodes a served resource's bytes as UTF-8, so they can be compared with the expected text.
juce::String text (const juce::WebBrowserComponent::Resource& r)
{
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (r.data.data()), (int) r.data.size());
}

// The entries cover folder entries, mixed-case names, a file with no extension, an unknown
// extension, an empty file, and an index.html outside "dist/" that no request may reach.
const std::vector<std::pair<juce::String, juce::String>> testEntries {
    { "dist/", "" },
    { "dist/assets/", "" },
    { "dist/juce/", "" },
    { "dist/index.html", "<!doctype html><title>page</title>" },
    { "dist/juce/index.js", "export const getNativeFunction = 1;" },
    { "dist/assets/X.CSS", "body { color: red; }" },
    { "dist/assets/app.js", "console.log(1);" },
    { "dist/LICENSE", "no extension" },
    { "dist/data.xyz", "unknown extension" },
    { "dist/font.WOFF2", "wOF2" },
    { "dist/empty.txt", "" },
    { "index.html", "outside dist" },
};

struct RequestCase
{
    const char* path;
    std::optional<juce::String> content; // nothing: not found
    // Compared only when the resource is found.
    juce::String mimeType;
};

// A request path must start with a single "/", and it is looked up as "dist/" plus the rest, so
// "/" maps to dist/index.html. The match is case-sensitive, which is why "/assets/x.css" misses.
// Query strings and fragments are not stripped, so "?v=1" and "#top" miss. "/dist/index.html"
// would mean dist/dist/index.html. Folder entries and the empty file are not served.
const std::vector<RequestCase> requestCases {
    { "/", "<!doctype html><title>page</title>", "text/html" },
    { "/index.html", "<!doctype html><title>page</title>", "text/html" },
    { "/juce/index.js", "export const getNativeFunction = 1;", "text/javascript" },
    { "/assets/app.js", "console.log(1);", "text/javascript" },
    { "/assets/X.CSS", "body { color: red; }", "text/css" }, // case kept for the lookup, ignored for the type
    { "/font.WOFF2", "wOF2", "font/woff2" },
    { "/LICENSE", "no extension", "application/octet-stream" },
    { "/data.xyz", "unknown extension", "application/octet-stream" },
    { "/assets/x.css", std::nullopt, {} },
    { "/ASSETS/X.CSS", std::nullopt, {} },
    { "/index.html?v=1", std::nullopt, {} },
    { "/index.html#top", std::nullopt, {} },
    { "/missing.png", std::nullopt, {} },
    { "/dist/index.html", std::nullopt, {} },
    { "/assets/", std::nullopt, {} },
    { "/assets", std::nullopt, {} },
    { "/empty.txt", std::nullopt, {} },
    { "", std::nullopt, {} },
    { "index.html", std::nullopt, {} },
    { "assets/app.js", std::nullopt, {} },
    { "//index.html", std::nullopt, {} },
};
}

TEST (WebResources, ServesTheTestArchiveByTheNameRules)
{
    // Level 0 stores and level 9 deflates, so every case runs against both kinds of entry.
    for (const int level : { 0, 9 })
    {
        const auto archive = makeArchive (testEntries, level);

        for (const auto& c : requestCases)
        {
            SCOPED_TRACE (juce::String ("level ") + juce::String (level) + ", path \"" + c.path + "\"");
            // The path is passed as a C string, so this is the overload without an explicit
            // length.
            const auto resource = findArchiveResource (archive.getData(), archive.getSize(), c.path);

            // ASSERT here, so the dereferences below run only when a resource was expected and
            // found.
            ASSERT_EQ (resource.has_value(), c.content.has_value());
            if (resource.has_value())
            {
                EXPECT_EQ (text (*resource), *c.content);
                EXPECT_EQ (resource->mimeType, c.mimeType);
            }
        }
    }
}

// The extension lookup ignores case, as the "HTML" and "Js" cases show. An empty extension, an
// unknown one and "gz" all fall back to application/octet-stream.
TEST (WebResources, MimeTable)
{
    const std::vector<std::pair<const char*, const char*>> table {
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
        { "HTML", "text/html" },
        { "Js", "text/javascript" },
        { "xyz", "application/octet-stream" },
        { "", "application/octet-stream" },
        { "gz", "application/octet-stream" },
    };

    for (const auto& [extension, mime] : table)
        EXPECT_EQ (mimeTypeForExtension (extension), mime) << extension;
}

TEST (WebResources, AnEntryThatCannotBeReadIsNotServed)
{
    // 500 copies of an 11-character phrase give 5500 bytes. Both entries share this content, so
    // the corruption is the only difference between them.
    const juce::String content = juce::String::repeatedString ("let a = 1; ", 500);
    auto archive = makeArchive ({ { "dist/", "" }, { "dist/broken.js", content }, { "dist/good.js", content } }, 9);

    // Overwrite the start of broken.js's deflated data with an invalid block.
    auto* bytes = static_cast<std::uint8_t*> (archive.getData());
    const juce::String name ("dist/broken.js");
    bool corrupted = false;

    // Scans for a zip local file header, whose signature is "PK" followed by bytes 3 and 4. The i
    // + 30 bound keeps the 30-byte fixed header inside the archive before its length fields are
    // read.
    for (size_t i = 0; i + 30 < archive.getSize() && ! corrupted; ++i)
    {
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 3 && bytes[i + 3] == 4)
        {
            // At offsets 26 and 28 of the local header sit the little-endian 16-bit lengths of the
            // file name and the extra field. The name starts at offset 30, and the entry's data
            // follows the name and extra field.
            const auto nameLength = bytes[i + 26] | (bytes[i + 27] << 8);
            const auto extraLength = bytes[i + 28] | (bytes[i + 29] << 8);

            if (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + i + 30), nameLength) == name)
            {
                auto* data = bytes + i + 30 + nameLength + extraLength;
                // The lowest three bits of 0xff set BFINAL and the block type 3, which deflate
                // reserves. Decoding therefore fails at the first block.
                std::fill (data, data + 8, std::uint8_t (0xff));
                corrupted = true;
            }
        }
    }

    // Without this check, a scan that never found the entry would let the next expectation pass
    // without testing anything.
    ASSERT_TRUE (corrupted);
    EXPECT_FALSE (findArchiveResource (archive.getData(), archive.getSize(), "/broken.js").has_value());

    // A single unreadable entry leaves the rest of the archive servable.
    const auto good = findArchiveResource (archive.getData(), archive.getSize(), "/good.js");
    ASSERT_TRUE (good.has_value());
    EXPECT_EQ (text (*good), content);
}

TEST (WebResources, NoArchiveServesNothing)
{
    // A null pointer with size zero yields nothing, not a failure inside the zip reader.
    EXPECT_FALSE (findArchiveResource (nullptr, 0, "/").has_value());

    const char notAZip[] = "this is not a zip archive";
    // Bytes that are not a zip archive, including the terminating zero, are also refused.
    EXPECT_FALSE (findArchiveResource (notAZip, sizeof (notAZip), "/").has_value());
}

//==============================================================================
// The archive compiled into the module.

TEST (CompiledInArchive, AllEntriesLieUnderDistWithTheirFolders)
{
    // Reads the compiled-in archive in place. The false flag means the data is not copied into the
    // stream.
    juce::MemoryInputStream stream (BinaryData::webview_files_zip, (size_t) BinaryData::webview_files_zipSize, false);
    juce::ZipFile zip (stream);

    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);

    for (const auto& n : names)
        EXPECT_TRUE (n.startsWith ("dist/")) << n;

    // Folder entries are required as well as files, so the archive must keep its directory
    // entries.
    for (const auto* required : { "dist/", "dist/assets/", "dist/juce/", "dist/index.html", "dist/juce/index.js",
                                  "dist/juce/check_native_interop.js", "dist/juce/package.json" })
        EXPECT_TRUE (names.contains (required)) << required;
}

TEST (CompiledInArchive, ServesThePageAndEverythingItLoads)
{
    // From here on, requests go through the editor's resource callback and reach the compiled-in
    // archive.
    const auto page = PlavoEditor::getResource ("/");
    ASSERT_TRUE (page.has_value());
    EXPECT_EQ (page->mimeType, "text/html");

    const auto html = text (*page);
    EXPECT_TRUE (html.contains ("<title>Fretboard Chord Finder</title>"));

    // Every script and style sheet the page refers to under ./assets/ is there.
    int referenced = 0;
    // Each pass moves rest past the next quoted "./assets/" prefix and takes the file name up to
    // the closing quote. referenced counts the passes, and the loop stops when no prefix is left.
    for (auto rest = html; rest.contains ("\"./assets/"); ++referenced)
    {
        rest = rest.fromFirstOccurrenceOf ("\"./assets/", false, false);
        const auto file = rest.upToFirstOccurrenceOf ("\"", false, false);
        const auto asset = PlavoEditor::getResource ("/assets/" + file);

        ASSERT_TRUE (asset.has_value()) << file;
        EXPECT_FALSE (asset->data.empty());
        // Each asset's MIME type must match the table entry for the text after its last ".".
        EXPECT_EQ (asset->mimeType, mimeTypeForExtension (file.fromLastOccurrenceOf (".", false, false))) << file;
    }
    // At least one asset must be referenced, so the loop cannot pass without checking anything.
    EXPECT_GE (referenced, 1);

    const auto library = PlavoEditor::getResource ("/juce/index.js");
    ASSERT_TRUE (library.has_value());
    EXPECT_EQ (library->mimeType, "text/javascript");
    EXPECT_TRUE (text (*library).contains ("getNativeFunction"));

    const auto package = PlavoEditor::getResource ("/juce/package.json");
    ASSERT_TRUE (package.has_value());
    EXPECT_EQ (package->mimeType, "application/json");
    EXPECT_TRUE (text (*package).contains ("juce-framework-frontend"));

    // Query strings, missing files, the "dist/" prefix and folder paths are refused here just as
    // in the test archive.
    for (const auto* missing : { "/index.html?v=1", "/missing.png", "/dist/index.html", "/assets/", "/juce/" })
        EXPECT_FALSE (PlavoEditor::getResource (missing).has_value()) << missing;
}

TEST (WebResources, APathThatIsNotStrictUtf8IsRefusedBeforeItBecomesAString)
{
    // Read as a string, an overlong "." (c0 ae) would turn "index<c0 ae>html"
    // into index.html and serve it; cut-off sequences make the framework's
    // string functions read past their text. None of these is an archive
    // entry's name byte for byte.
    const auto archive = makeArchive (testEntries, 9);

    // Uses the overload that takes a byte count, so an embedded zero and malformed sequences reach
    // the UTF-8 check whole.
    const auto serve = [&] (const std::string& bytes) {
        return findArchiveResource (archive.getData(), archive.getSize(), bytes.data(), bytes.size());
    };

    EXPECT_TRUE (serve ("/index.html").has_value());
    EXPECT_TRUE (serve ("/").has_value());

    // Each byte sequence carries its own label and must be refused.
    const std::vector<std::pair<const char*, std::string>> refused {
        { "overlong dot", "/index\xc0\xae"
                          "html" },
        { "overlong three-byte dot", "/index\xe0\x80\xae"
                                     "html" },
        { "overlong slash", "\xc0\xaf"
                            "index.html" },
        { "lone continuation byte", "/index.html\x80" },
        { "cut-off two-byte", "/index.html\xc3" },
        { "cut-off four-byte", "/index.html\xf0\x9f\x8e" },
        { "surrogate", "/\xed\xa0\x80" },
        { "above U+10FFFF", "/\xf4\x90\x80\x80" },
        { "byte f5", "/\xf5\x80\x80\x80" },
        { "zero byte inside", std::string ("/index.html\0x", 13) },
    };

    for (const auto& [name, bytes] : refused)
        EXPECT_FALSE (serve (bytes).has_value()) << name;

    // Well-formed text beyond ASCII is looked up like any other name.
    EXPECT_FALSE (serve ("/\xc3\xa9t\xc3\xa9.html").has_value());
    // Two-, three- and four-byte sequences followed by a second four-byte one: 2 + 3 + 4 + 4 = 13
    // bytes, all accepted.
    EXPECT_TRUE (isStrictUtf8 ("\xc3\xa9\xe2\x99\xaf\xf0\x9f\x8e\xb8\xf4\x8f\xbf\xbf", 13));
}

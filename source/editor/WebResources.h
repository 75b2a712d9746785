#pragma once

// The editor: the page's files served to the web view from the ZIP archive
// compiled into the module.

#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

/** The MIME type served for a file extension (compared without regard to
    case); "application/octet-stream" for anything not in the table. */
juce::String mimeTypeForExtension (const juce::String& extension);

/** The archive entry name (below "dist/") that a request path asks for:
    "index.html" for "/", otherwise everything after the path's first "/",
    query and fragment included; empty when the path holds no "/". */
juce::String resourceNameForPath (const juce::String& path);

/** Serves a request path from a ZIP archive held in memory: the entry
    "dist/<name>" with its name matched exactly, case included. Gives nothing
    for a missing entry, an empty one (folders), or one whose content cannot
    be read in full. The archive is parsed afresh on every call. */
std::optional<juce::WebBrowserComponent::Resource> findArchiveResource (const void* zipData,
                                                                        size_t zipSize,
                                                                        const juce::String& path);

/** True when the bytes are well-formed UTF-8 without a zero byte: no
    overlong form, surrogate, code point above U+10FFFF or cut-off sequence
    (stricter than the framework's own check, which lets some of these by). */
bool isStrictUtf8 (const char* text, size_t numBytes);

/** The same for a request path given as raw bytes: a path that is not
    strict UTF-8 is refused before any string is made from it. */
std::optional<juce::WebBrowserComponent::Resource> findArchiveResource (const void* zipData,
                                                                        size_t zipSize,
                                                                        const char* pathBytes,
                                                                        size_t numPathBytes);

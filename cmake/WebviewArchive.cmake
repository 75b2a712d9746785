# The front end packed into the module.
#
# plavo_add_webview_archive(<target>) builds the page with `npm run build` in
# frontend/ (which leaves dist/ with index.html, assets/ and juce/), packs
# dist/ into webview_files.zip with every entry, folders included, under
# "dist/", and turns the archive into the binary-data library <target>, whose
# BinaryData.h declares BinaryData::webview_files_zip. Any change to the
# page's sources rebuilds the archive and everything that links it.

find_program(PLAVO_NPM npm REQUIRED)
find_program(PLAVO_ZIP zip REQUIRED)

set(PLAVO_WEBVIEW_ARCHIVE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/PackWebviewArchive.cmake")

function(plavo_add_webview_archive target)
    set(frontend "${PROJECT_SOURCE_DIR}/frontend")
    set(archive_dir "${CMAKE_CURRENT_BINARY_DIR}/webview")
    set(archive "${archive_dir}/webview_files.zip")

    file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS
        "${frontend}/app/*"
        "${frontend}/engine/*"
        "${frontend}/scripts/*")
    list(FILTER page_sources EXCLUDE REGEX "\\.test\\.(ts|tsx)$")
    list(APPEND page_sources
        "${frontend}/index.html"
        "${frontend}/package.json"
        "${frontend}/package-lock.json"
        "${frontend}/tsconfig.json"
        "${frontend}/vite.config.ts")

    file(MAKE_DIRECTORY "${archive_dir}")

    add_custom_command(
        OUTPUT "${archive}"
        COMMAND "${CMAKE_COMMAND}" -E env "PLAVO_JUCE_DIR=${PLAVO_JUCE_DIR}" "${PLAVO_NPM}" run build
        COMMAND "${CMAKE_COMMAND}" "-DFRONTEND_DIR=${frontend}" "-DARCHIVE=${archive}" "-DZIP=${PLAVO_ZIP}"
                -P "${PLAVO_WEBVIEW_ARCHIVE_SCRIPT}"
        WORKING_DIRECTORY "${frontend}"
        DEPENDS ${page_sources} "${PLAVO_WEBVIEW_ARCHIVE_SCRIPT}"
        COMMENT "Building the front end and packing webview_files.zip"
        VERBATIM)

    juce_add_binary_data(${target}
        HEADER_NAME BinaryData.h
        NAMESPACE BinaryData
        SOURCES "${archive}")
endfunction()

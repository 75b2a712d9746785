# Packs FRONTEND_DIR/dist into ARCHIVE (a ZIP whose entries all lie under
# "dist/", folder entries included, in sorted order) with the zip program ZIP,
# and prints the archive's size. Run with cmake -P.

foreach(required IN ITEMS index.html juce/index.js juce/check_native_interop.js juce/package.json)
    if(NOT EXISTS "${FRONTEND_DIR}/dist/${required}")
        message(FATAL_ERROR "webview archive: dist/${required} is missing after the front-end build")
    endif()
endforeach()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${FRONTEND_DIR}" "${FRONTEND_DIR}/dist/*")
list(APPEND entries dist)
list(SORT entries)
list(JOIN entries "\n" entry_lines)

set(list_file "${ARCHIVE}.entries")
set(partial "${ARCHIVE}.partial")
file(WRITE "${list_file}" "${entry_lines}\n")
file(REMOVE "${partial}")

# -D is not given: directories named in the list become folder entries.
execute_process(
    COMMAND "${ZIP}" -q -X -9 "${partial}" -@
    WORKING_DIRECTORY "${FRONTEND_DIR}"
    INPUT_FILE "${list_file}"
    RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    file(REMOVE "${partial}")
    message(FATAL_ERROR "webview archive: zip failed (${result})")
endif()

file(RENAME "${partial}" "${ARCHIVE}")
file(REMOVE "${list_file}")
file(SIZE "${ARCHIVE}" size)
message("webview_files.zip: ${size} bytes")

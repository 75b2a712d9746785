# End-to-end tests (run by scripts/test-e2e.sh under a virtual X display, not by ctest):
#
#   plavo_e2e_tests        loads the built plavo.vst3 through the framework's VST3 host, opens
#                          its editor (the real web view showing the page from the archive) and
#                          drives it with MIDI, state calls and synthesised clicks; it also drags
#                          the chord and the recent chords out of it into a drop target of
#                          another process (drop_target.py); it also checks that the stand-alone
#                          app's window keeps an embedded native view over its component.
#   plavo_e2e_broken_page  the processor and the editor built with an archive that lacks
#                          index.html, to show that the processor works on under a page that
#                          cannot load.
#   plavo_e2e_bridge_text  the editor built in, text beyond ASCII across its bridge.
#   plavo_e2e_listening    the stand-alone app's audio input on the tests' own audio device:
#                          a strum played into it is named and captured by the page.
#
# Included from the top-level CMakeLists.txt after the plug-in and plavo_juce_shared exist.

find_package(X11 REQUIRED)

set(PLAVO_E2E_DIR "${CMAKE_CURRENT_LIST_DIR}")

add_library(plavo_e2e_support STATIC
    "${PLAVO_E2E_DIR}/E2EMain.cpp"
    "${PLAVO_E2E_DIR}/E2ESupport.cpp")
target_link_libraries(plavo_e2e_support
    PUBLIC
        plavo_juce_shared
        GTest::gtest
        X11::X11
        Threads::Threads)

#---------------------------------------------------------------------------------------------------
add_executable(plavo_e2e_tests
    "${PLAVO_E2E_DIR}/HostedPlugin.cpp"
    "${PLAVO_E2E_DIR}/BoardLocator.cpp"
    "${PLAVO_E2E_DIR}/PlugInRoadTest.cpp"
    "${PLAVO_E2E_DIR}/FretboardByEyeTest.cpp"
    "${PLAVO_E2E_DIR}/SoakTest.cpp"
    "${PLAVO_E2E_DIR}/NonAsciiStateTest.cpp"
    "${PLAVO_E2E_DIR}/KilledHostTest.cpp"
    "${PLAVO_E2E_DIR}/IdleEditorBench.cpp"
    "${PLAVO_E2E_DIR}/EditorMemoryBench.cpp")
target_link_libraries(plavo_e2e_tests PRIVATE plavo_e2e_support)
# The stand-alone app's window keeps the web view's native window in place.
target_sources(plavo_e2e_tests PRIVATE "${PLAVO_E2E_DIR}/EmbeddedViewPlacementTest.cpp")
target_include_directories(plavo_e2e_tests PRIVATE "${PROJECT_SOURCE_DIR}/source")
# The module's library lies in plavo.vst3/Contents/<architecture>-linux/.
get_target_property(PLAVO_E2E_VST3_LIBRARY_DIR plavo_VST3 LIBRARY_OUTPUT_DIRECTORY)
get_filename_component(PLAVO_E2E_VST3_BUNDLE "${PLAVO_E2E_VST3_LIBRARY_DIR}" DIRECTORY)
get_filename_component(PLAVO_E2E_VST3_BUNDLE "${PLAVO_E2E_VST3_BUNDLE}" DIRECTORY)
target_compile_definitions(plavo_e2e_tests PRIVATE
    PLAVO_VST3_BUNDLE="${PLAVO_E2E_VST3_BUNDLE}")
add_dependencies(plavo_e2e_tests plavo_VST3)

# Dragging out of the plug-in into another application: the drop target is a
# GTK window of its own process (python3-gi).
target_sources(plavo_e2e_tests PRIVATE "${PLAVO_E2E_DIR}/DragToHostTest.cpp")
target_compile_definitions(plavo_e2e_tests PRIVATE
    PLAVO_E2E_DROP_TARGET="${PLAVO_E2E_DIR}/drop_target.py")

#---------------------------------------------------------------------------------------------------
# The page's real archive less dist/index.html.
find_program(PLAVO_E2E_ZIP zip REQUIRED)
set(PLAVO_E2E_REAL_ARCHIVE "${CMAKE_BINARY_DIR}/webview/webview_files.zip")
set(PLAVO_E2E_BROKEN_ARCHIVE "${CMAKE_CURRENT_BINARY_DIR}/e2e-broken-page/webview_files.zip")

add_custom_command(
    OUTPUT "${PLAVO_E2E_BROKEN_ARCHIVE}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${PLAVO_E2E_REAL_ARCHIVE}" "${PLAVO_E2E_BROKEN_ARCHIVE}"
    COMMAND "${PLAVO_E2E_ZIP}" -q -d "${PLAVO_E2E_BROKEN_ARCHIVE}" dist/index.html
    DEPENDS "${PLAVO_E2E_REAL_ARCHIVE}"
    COMMENT "Packing the page's archive without index.html"
    VERBATIM)

juce_add_binary_data(plavo_e2e_broken_archive
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES "${PLAVO_E2E_BROKEN_ARCHIVE}")

add_executable(plavo_e2e_broken_page
    "${PLAVO_E2E_DIR}/BrokenPageTest.cpp"
    ${PLAVO_PLUGIN_SOURCES})
target_include_directories(plavo_e2e_broken_page PRIVATE "${PROJECT_SOURCE_DIR}/source")
target_link_libraries(plavo_e2e_broken_page PRIVATE plavo_e2e_support plavo_e2e_broken_archive plavo_bridge_contract plavo_listen)

#---------------------------------------------------------------------------------------------------
# plavo_e2e_bridge_text: the editor built into the test program with the real archive, its page
# reached through the web view's script evaluation: text beyond ASCII across the bridge.
add_executable(plavo_e2e_bridge_text "${PLAVO_E2E_DIR}/BridgeTextTest.cpp")
target_link_libraries(plavo_e2e_bridge_text PRIVATE plavo_e2e_support plavo_core)

#---------------------------------------------------------------------------------------------------
# plavo_e2e_listening: the stand-alone app's audio side (device manager, player, processor and
# audio input) on the tests' own scripted device, with the editor built in: a strum played into the
# input is named and captured by the real page.
add_executable(plavo_e2e_listening "${PLAVO_E2E_DIR}/ListeningAppTest.cpp")
target_link_libraries(plavo_e2e_listening PRIVATE plavo_e2e_support plavo_core)

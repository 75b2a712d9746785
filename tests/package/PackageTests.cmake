# Programs for the tests of the package and of an editor without WebKitGTK. Included from the
# top-level CMakeLists.txt after the end-to-end section (it uses plavo_e2e_support).
#
#   plavo_hide_libraries         a preload library that makes dlopen fail for chosen names, as on
#                                a machine without those libraries (tests/support/HideLibraries.c)
#   plavo_missing_webkit_tests   the editor with every WebKitGTK hidden: a ctest test
#   plavo_package_tests          the bundle unpacked from the package in the framework's VST3 host,
#                                editor open: run by scripts/test-package.sh, not by ctest

add_library(plavo_hide_libraries MODULE tests/support/HideLibraries.c)
target_link_libraries(plavo_hide_libraries PRIVATE ${CMAKE_DL_LIBS})

add_executable(plavo_missing_webkit_tests
    tests/native/TestMain.cpp
    tests/native/missingwebkit/MissingWebKitTest.cpp)
target_link_libraries(plavo_missing_webkit_tests PRIVATE plavo_core GTest::gtest Threads::Threads)
add_dependencies(plavo_missing_webkit_tests plavo_hide_libraries)
add_test(NAME MissingWebKit.TheEditorNamesTheMissingLibraryAndTheProcessorKeepsWorking
         COMMAND plavo_missing_webkit_tests)
set_tests_properties(MissingWebKit.TheEditorNamesTheMissingLibraryAndTheProcessorKeepsWorking PROPERTIES
    ENVIRONMENT "LD_PRELOAD=$<TARGET_FILE:plavo_hide_libraries>;PLAVO_HIDDEN_LIBRARIES=libwebkit2gtk-*")

add_executable(plavo_package_tests
    tests/e2e/HostedPlugin.cpp
    tests/package/PackagedPlugInTest.cpp)
target_include_directories(plavo_package_tests PRIVATE tests/e2e)
target_link_libraries(plavo_package_tests PRIVATE plavo_e2e_support)
add_dependencies(plavo_package_tests plavo_hide_libraries)

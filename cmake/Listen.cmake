# Listening (source/listen): the chord recogniser, free of the framework; its
# unit tests (tests/native/listen, among the native tests of ctest); and the
# command-line tool plavo-listen, which prints the chords of a WAV file named
# by the page's own chord engine through a table the engine writes at build
# time (frontend/scripts/chord-name-table.ts).

set(PLAVO_LISTEN_SOURCES
    source/listen/ChordFit.cpp
    source/listen/ChordListener.cpp
    source/listen/Fft.cpp
    source/listen/ListenWorker.cpp
    source/listen/LogSpectrum.cpp
    source/listen/NoteSalience.cpp
    source/listen/OnsetSmoother.cpp
    source/listen/SampleRing.cpp
    source/listen/TuningEstimator.cpp
    source/listen/WavFile.cpp)

# The ThreadSanitizer build takes only the sources (see CMakeLists.txt).
if(PLAVO_TSAN_ONLY)
    return()
endif()

add_library(plavo_listen STATIC ${PLAVO_LISTEN_SOURCES})
target_include_directories(plavo_listen PUBLIC source)
target_link_libraries(plavo_listen PUBLIC Threads::Threads)
set_target_properties(plavo_listen PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The engine's chord names, for plavo-listen.
find_program(PLAVO_NPX npx REQUIRED)
set(PLAVO_CHORD_NAME_TABLE "${CMAKE_CURRENT_BINARY_DIR}/listen/ChordNameTable.cpp")
file(GLOB_RECURSE PLAVO_CHORD_ENGINE_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/frontend/engine/*.ts")
list(FILTER PLAVO_CHORD_ENGINE_SOURCES EXCLUDE REGEX "\\.test\\.ts$")
add_custom_command(
    OUTPUT "${PLAVO_CHORD_NAME_TABLE}"
    COMMAND "${PLAVO_NPX}" --no-install tsx scripts/chord-name-table.ts "${PLAVO_CHORD_NAME_TABLE}"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}/frontend"
    DEPENDS ${PLAVO_CHORD_ENGINE_SOURCES} "${PROJECT_SOURCE_DIR}/frontend/scripts/chord-name-table.ts"
    COMMENT "Writing the chord engine's names for plavo-listen"
    VERBATIM)
add_library(plavo_chord_symbols STATIC source/listen/tool/ChordSymbols.cpp "${PLAVO_CHORD_NAME_TABLE}")
target_link_libraries(plavo_chord_symbols PUBLIC plavo_listen)

# The tests render the chords they hear with fluidsynth and FluidR3_GM
# (scripts/bootstrap.sh installs both).
add_executable(plavo_listen_tests
    tests/native/listen/ChordListenerTest.cpp
    tests/native/listen/ChordSymbolsTest.cpp
    tests/native/listen/FftTest.cpp
    tests/native/listen/ListenWorkerTest.cpp
    tests/native/listen/OnsetSmootherTest.cpp
    tests/native/listen/RenderedChordTest.cpp
    tests/native/listen/SampleRingTest.cpp
    tests/native/listen/WavFileTest.cpp)
target_link_libraries(plavo_listen_tests PRIVATE plavo_chord_symbols GTest::gtest GTest::gtest_main)
gtest_discover_tests(plavo_listen_tests DISCOVERY_MODE PRE_TEST)

add_executable(plavo_listen_tool source/listen/tool/PlavoListenMain.cpp)
set_target_properties(plavo_listen_tool PROPERTIES OUTPUT_NAME plavo-listen)
target_link_libraries(plavo_listen_tool PRIVATE plavo_chord_symbols)

# The recogniser's allocation test, in an executable of its own (it replaces operator new).
add_executable(plavo_listen_alloc_tests tests/native/listen/ListenAllocationTest.cpp)
target_link_libraries(plavo_listen_alloc_tests PRIVATE plavo_listen GTest::gtest GTest::gtest_main)
gtest_discover_tests(plavo_listen_alloc_tests DISCOVERY_MODE PRE_TEST)

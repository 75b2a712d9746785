# libFuzzer targets (PLAVO_SANITIZE builds only): each fuzz/<Name>Fuzz.cpp becomes
# plavo_fuzz_<name>, linked against the processor and the editor and run by scripts/fuzz.sh over
# its seed corpus in tests/fuzz/corpus/<name>/.

set(PLAVO_FUZZ_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(PLAVO_FUZZ_TARGETS "")

# Compiled once, linked into every target (it holds their LLVMFuzzerInitialize).
add_library(plavo_fuzz_support OBJECT "${PLAVO_FUZZ_DIR}/FuzzSupport.cpp")
target_link_libraries(plavo_fuzz_support PUBLIC plavo_core Threads::Threads)

function(plavo_add_fuzz_target name source)
    set(target plavo_fuzz_${name})
    add_executable(${target} "${PLAVO_FUZZ_DIR}/${source}")
    target_link_libraries(${target} PRIVATE plavo_fuzz_support)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(PLAVO_FUZZ_TARGETS ${PLAVO_FUZZ_TARGETS} ${target} PARENT_SCOPE)
endfunction()

plavo_add_fuzz_target(state StateFuzz.cpp)
plavo_add_fuzz_target(process ProcessBlockFuzz.cpp)
plavo_add_fuzz_target(bridge NativeBridgeFuzz.cpp)
plavo_add_fuzz_target(midifile MidiFileFuzz.cpp)
plavo_add_fuzz_target(resources ResourcePathFuzz.cpp)

# Everything the sanitizer run of scripts/test-native.sh builds.
add_custom_target(plavo_sanitize_all DEPENDS
    plavo_native_tests
    plavo_headless_editor_tests
    ${PLAVO_FUZZ_TARGETS})

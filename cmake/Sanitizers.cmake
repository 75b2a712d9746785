# AddressSanitizer + UndefinedBehaviorSanitizer for every target of the build, the framework
# included, so that the framework is compiled once and shared by the unit tests and the fuzz
# targets. The coverage instrumentation that libFuzzer needs (fuzzer-no-link) is compiled in as
# well; in the unit-test executables, which do not link libFuzzer, its hooks are the sanitizer
# runtime's empty defaults. Any finding ends the process (no recovery).
#
# Only the targets that scripts/test-native.sh names are built in this configuration: the unit
# tests, the headless editor test and the fuzz targets. The allocation test replaces malloc, which
# AddressSanitizer owns, so it runs in the normal build only.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PLAVO_SANITIZE needs clang (libFuzzer): configure with CC=clang CXX=clang++")
endif()

set(PLAVO_SANITIZERS address,undefined)

add_compile_options(
    -fsanitize=${PLAVO_SANITIZERS},fuzzer-no-link
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
add_link_options(-fsanitize=${PLAVO_SANITIZERS})

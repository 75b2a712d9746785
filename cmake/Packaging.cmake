# Installing and packaging on Linux (included at the end of the top-level CMakeLists.txt).
#
# `cmake --install` (scripts/install.sh) puts into a prefix, all in the component "plavo":
#   lib/vst3/plavo.vst3                           the VST3 bundle, where hosts look for plug-ins
#   bin/plavo                                     the stand-alone app
#   bin/plavo-listen                              names the chords strummed in a WAV file
#   share/applications/plavo.desktop              its desktop entry
#   share/icons/hicolor/scalable/apps/plavo.svg   its icon
# CPack (scripts/package.sh) builds from that install a Debian package with the prefix /usr and a
# .tar.gz of the same tree. The install does not build: build plavo_VST3, plavo_Standalone and
# plavo_listen_tool first.

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set(PLAVO_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging/linux")

# Fixed paths rather than GNUInstallDirs: hosts look in lib/vst3 whatever the system's library
# folder is. The binaries are installed as targets so that a stripping install
# (--strip, CPACK_STRIP_FILES) strips them.
set(PLAVO_VST3_INSTALL_DIR "lib/vst3/plavo.vst3/Contents")
install(TARGETS plavo_VST3
        LIBRARY DESTINATION "${PLAVO_VST3_INSTALL_DIR}/${JUCE_TARGET_ARCHITECTURE}-linux"
        COMPONENT plavo)
install(FILES "$<GENEX_EVAL:$<TARGET_PROPERTY:plavo_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>/Contents/Resources/moduleinfo.json"
        DESTINATION "${PLAVO_VST3_INSTALL_DIR}/Resources"
        COMPONENT plavo)
# plavo-listen is built with the app.
add_dependencies(plavo_Standalone plavo_listen_tool)
install(TARGETS plavo_Standalone plavo_listen_tool
        RUNTIME DESTINATION bin
        COMPONENT plavo)
install(FILES "${PLAVO_PACKAGING_DIR}/plavo.desktop"
        DESTINATION share/applications
        COMPONENT plavo)
install(FILES "${PLAVO_PACKAGING_DIR}/plavo.svg"
        DESTINATION share/icons/hicolor/scalable/apps
        COMPONENT plavo)

#---------------------------------------------------------------------------------------------------
# Libraries that the module and the app open at run time (dlopen), which dpkg-shlibdeps cannot see
# in the binaries: WebKitGTK for the editor's web view (its own dependencies bring GTK and the rest)
# and the X11 libraries that the framework's windowing opens by their versioned names.
set(PLAVO_RUNTIME_LOADED_PACKAGES
    libwebkit2gtk-4.1-0
    libx11-6
    libxext6
    libxcursor1
    libxinerama1
    libxrender1
    libxrandr2)

set(CPACK_PACKAGE_NAME "plavo")
set(CPACK_PACKAGE_VENDOR "Tesk")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Tesk")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fretboard chord finder: VST3 instrument and stand-alone app")
set(CPACK_PACKAGE_DESCRIPTION
    "plavo names the chord formed by the MIDI notes it hears and shows playable voicings on a "
    "guitar fretboard for a chosen tuning and capo. Chords can be built by clicking frets or "
    "piano keys, collected into a progression and dragged into the host as MIDI files. It makes "
    "no sound of its own.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};plavo;plavo;/")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_FILE_NAME "plavo-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${PLAVO_RUNTIME_LOADED_PACKAGES})
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd")

include(CPack)

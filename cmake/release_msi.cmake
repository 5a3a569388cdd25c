# The per-user installer beside the zip: dist/CorvantaKeyPressEmulator-<version>-win64.msi
# from resources/installer/corvanta.wxs, with the zip's stripped program and
# README.txt. Built with wixl (Debian's msitools) by the target release_msi;
# where there is no wixl (a build on Windows), there is no such target.
find_program(WIXL wixl)
if(WIXL)
  get_directory_property(PROGRAM_ICON DIRECTORY ${PROJECT_SOURCE_DIR}/src/ui/main_window DEFINITION ICON_FILE)
  set(INSTALLER_SOURCE ${PROJECT_SOURCE_DIR}/resources/installer/corvanta.wxs)
  # wixl finds its source files only by paths relative to where it runs: in
  # the staging folder, beside the program and README.txt.
  file(RELATIVE_PATH STAGED_ICON ${RELEASE_STAGE} ${PROGRAM_ICON})

  function(add_release_msi target version msi)
    add_custom_command(OUTPUT ${msi}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_SOURCE_DIR}/dist
      COMMAND ${WIXL} --arch x64 -D Version=${version} -D IconFile=${STAGED_ICON} -o ${msi} ${INSTALLER_SOURCE}
      WORKING_DIRECTORY ${RELEASE_STAGE}
      DEPENDS ${INSTALLER_SOURCE} ${RELEASE_PROGRAM} ${RELEASE_README} ${PROGRAM_ICON} corvanta_resources
      COMMENT "Building ${msi}")
    add_custom_target(${target} DEPENDS ${msi})
  endfunction()

  add_release_msi(release_msi ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}/dist/${RELEASE_NAME}.msi)
  # The same installer one version later, for package.sh --check to upgrade with.
  math(EXPR NEXT_PATCH "${PROJECT_VERSION_PATCH} + 1")
  add_release_msi(release_msi_upgrade ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${NEXT_PATCH}
    ${CMAKE_BINARY_DIR}/release/upgrade.msi)
endif()

# The release a Windows user downloads: dist/CorvantaKeyPressEmulator-<version>-win64.zip
# with the stripped program and README.txt in Windows line endings.
# Built by the target release_zip (scripts/package.sh builds it in Release).
set(RELEASE_NAME CorvantaKeyPressEmulator-${PROJECT_VERSION}-win64)
set(RELEASE_STAGE ${CMAKE_BINARY_DIR}/release/${RELEASE_NAME})
set(RELEASE_ZIP ${PROJECT_SOURCE_DIR}/dist/${RELEASE_NAME}.zip)
set(RELEASE_PROGRAM ${RELEASE_STAGE}/CorvantaKeyPressEmulator.exe)
set(RELEASE_README ${RELEASE_STAGE}/README.txt)

configure_file(${PROJECT_SOURCE_DIR}/resources/README.txt.in ${RELEASE_README} @ONLY NEWLINE_STYLE CRLF)

add_custom_command(OUTPUT ${RELEASE_PROGRAM}
  COMMAND ${CMAKE_STRIP} --strip-all -o ${RELEASE_PROGRAM} $<TARGET_FILE:CorvantaKeyPressEmulator>
  DEPENDS CorvantaKeyPressEmulator
  COMMENT "Stripping the program for release")
add_custom_command(OUTPUT ${RELEASE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_SOURCE_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -E tar cf ${RELEASE_ZIP} --format=zip CorvantaKeyPressEmulator.exe README.txt
  WORKING_DIRECTORY ${RELEASE_STAGE}
  DEPENDS ${RELEASE_PROGRAM} ${RELEASE_README}
  COMMENT "Packing ${RELEASE_NAME}.zip")
add_custom_target(release_zip DEPENDS ${RELEASE_ZIP})

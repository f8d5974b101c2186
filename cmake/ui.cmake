# Builds the web front end (ui/dist) with npm; the desktop shell embeds the result.
find_program(NPM_EXECUTABLE npm REQUIRED)
set(BRUMETA_UI_DIR ${PROJECT_SOURCE_DIR}/ui)
set(BRUMETA_UI_DIST ${BRUMETA_UI_DIR}/dist)
set(BRUMETA_UI_STAMP ${CMAKE_BINARY_DIR}/ui-build.stamp)
if(EXISTS ${BRUMETA_UI_DIR}/package.json)
  file(GLOB_RECURSE BRUMETA_UI_SOURCES CONFIGURE_DEPENDS
       ${BRUMETA_UI_DIR}/src/* ${BRUMETA_UI_DIR}/index.html ${BRUMETA_UI_DIR}/package.json
       ${BRUMETA_UI_DIR}/package-lock.json ${BRUMETA_UI_DIR}/vite.config.*)
  add_custom_command(
    OUTPUT ${BRUMETA_UI_STAMP}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/ui-build
    COMMAND ${CMAKE_COMMAND} -E touch ${BRUMETA_UI_STAMP}
    DEPENDS ${BRUMETA_UI_SOURCES}
    WORKING_DIRECTORY ${BRUMETA_UI_DIR}
    COMMENT "Building the web front end"
    VERBATIM)
  add_custom_target(brumeta_ui ALL DEPENDS ${BRUMETA_UI_STAMP})
else()
  add_custom_target(brumeta_ui)
endif()

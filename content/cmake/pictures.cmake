# The game's pictures, drawn by tools/artgen from the sources in content/art/
# (see content/art/README.md) into GENERATED_ASSETS_DIR at their paths below
# "assets/". artgen redraws only the pictures whose sources changed (all of
# them when artgen itself was rebuilt) and deletes the files of pictures
# that are gone; the stamp tells the packer that something may have
# changed. Text in pictures uses the fonts drawn by fonts.cmake, which is
# included before this file.
set(PICTURE_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/art)
file(GLOB_RECURSE PICTURE_SOURCES CONFIGURE_DEPENDS ${PICTURE_SOURCE_DIR}/*.art)
set(PICTURE_STAMP ${CMAKE_CURRENT_BINARY_DIR}/pictures.stamp)
add_custom_command(
  OUTPUT ${PICTURE_STAMP}
  COMMAND artgen build ${PICTURE_SOURCE_DIR} ${GENERATED_ASSETS_DIR}
          --fonts ${FONT_OUTPUT_DIR} --state ${CMAKE_CURRENT_BINARY_DIR}/pictures-state.txt
          --tool $<TARGET_FILE:artgen>
  COMMAND ${CMAKE_COMMAND} -E touch ${PICTURE_STAMP}
  DEPENDS artgen ${PICTURE_SOURCES} ${FONT_OUTPUTS}
  COMMENT "Drawing the pictures"
  VERBATIM)
list(APPEND GENERATED_ASSET_FILES ${PICTURE_STAMP})

# The game's bitmap fonts, drawn by tools/fontgen from the glyph sources in
# content/fonts/: for every font id in content/fonts/fonts.txt the pack items
# assets/fonts/<id>.png and assets/fonts/<id>.fnt.
set(FONT_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fonts)
set(FONT_OUTPUT_DIR ${GENERATED_ASSETS_DIR}/fonts)
file(GLOB FONT_SOURCES CONFIGURE_DEPENDS ${FONT_SOURCE_DIR}/*.glyphs)
list(APPEND FONT_SOURCES ${FONT_SOURCE_DIR}/compose.txt ${FONT_SOURCE_DIR}/fonts.txt)
# The list of ids decides the outputs, so a change to it reconfigures.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FONT_SOURCE_DIR}/fonts.txt)
file(STRINGS ${FONT_SOURCE_DIR}/fonts.txt FONT_ID_LINES REGEX "^[a-z0-9_]+[ \t]")
set(FONT_OUTPUTS)
foreach(line ${FONT_ID_LINES})
  string(REGEX MATCH "^[a-z0-9_]+" font_id "${line}")
  list(APPEND FONT_OUTPUTS ${FONT_OUTPUT_DIR}/${font_id}.png ${FONT_OUTPUT_DIR}/${font_id}.fnt)
endforeach()
add_custom_command(
  OUTPUT ${FONT_OUTPUTS}
  COMMAND fontgen ${FONT_SOURCE_DIR} ${FONT_OUTPUT_DIR}
  DEPENDS fontgen ${FONT_SOURCES}
  COMMENT "Drawing the bitmap fonts"
  VERBATIM)
list(APPEND GENERATED_ASSET_FILES ${FONT_OUTPUTS})

# The face sheets and the face palette, drawn by tools/facegen: for each sex
# X (M, F) and sheet s (0-4) the pack items assets/faces/SheetXs.png (the
# colours), SheetXsd.png (the document colours) and SheetXsp.png (the
# markers), and assets/FacePalette.png. The faces file is read to check the
# hair heights it gives against the drawings.
set(FACES_XML ${CMAKE_CURRENT_SOURCE_DIR}/assets/data/Faces.xml)
set(FACE_OUTPUTS ${GENERATED_ASSETS_DIR}/FacePalette.png)
foreach(sex M F)
  foreach(sheet 0 1 2 3 4)
    foreach(suffix "" d p)
      list(APPEND FACE_OUTPUTS ${GENERATED_ASSETS_DIR}/faces/Sheet${sex}${sheet}${suffix}.png)
    endforeach()
  endforeach()
endforeach()
add_custom_command(
  OUTPUT ${FACE_OUTPUTS}
  COMMAND facegen ${FACES_XML} ${GENERATED_ASSETS_DIR}
  DEPENDS facegen ${FACES_XML}
  COMMENT "Drawing the face sheets"
  VERBATIM)
list(APPEND GENERATED_ASSET_FILES ${FACE_OUTPUTS})

# The language packs: every folder content/loc/<code>/ becomes
# loc/<code>.zip beside the program, written by tools/langpack with stored
# entries named relative to the assets folder. English is built in, but
# loading it reads en.zip like any other language, so "en" ships too.
#
# A pack also carries the pictures whose words the picture sources give in
# its language (a "text" command's line for that code, see
# content/art/README.md): tools/artgen draws them into
# loc-pictures/<code>/ at their asset paths, and they replace the English
# pictures of the same paths while the language is chosen. Text in pictures
# uses the fonts drawn by fonts.cmake, which is included before this file.
set(LOC_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/loc)
file(GLOB LOC_CODES LIST_DIRECTORIES true RELATIVE ${LOC_SOURCE_DIR} CONFIGURE_DEPENDS ${LOC_SOURCE_DIR}/*)
file(GLOB_RECURSE LOC_PICTURE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/art/*.art)
list(SORT LOC_CODES)
foreach(code ${LOC_CODES})
  if(NOT IS_DIRECTORY ${LOC_SOURCE_DIR}/${code})
    continue()
  endif()
  # The pictures of the language: artgen redraws only those whose sources
  # changed and deletes those that no longer have words in it; the stamp
  # tells the pack that something may have changed.
  set(LOC_PICTURE_DIR ${CMAKE_BINARY_DIR}/loc-pictures/${code})
  set(LOC_PICTURE_STAMP ${CMAKE_CURRENT_BINARY_DIR}/loc-pictures-${code}.stamp)
  add_custom_command(
    OUTPUT ${LOC_PICTURE_STAMP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LOC_PICTURE_DIR}
    COMMAND artgen build ${CMAKE_CURRENT_SOURCE_DIR}/art ${LOC_PICTURE_DIR}
            --fonts ${FONT_OUTPUT_DIR} --state ${CMAKE_CURRENT_BINARY_DIR}/loc-pictures-${code}-state.txt
            --tool $<TARGET_FILE:artgen> --lang ${code}
    COMMAND ${CMAKE_COMMAND} -E touch ${LOC_PICTURE_STAMP}
    DEPENDS artgen ${LOC_PICTURE_SOURCES} ${FONT_OUTPUTS}
    COMMENT "Drawing the pictures of the language ${code}"
    VERBATIM)
  # The folders are dependencies too, so that adding or removing a file
  # builds the pack again.
  file(GLOB_RECURSE LOC_FILES LIST_DIRECTORIES true CONFIGURE_DEPENDS ${LOC_SOURCE_DIR}/${code}/*)
  set(LOC_PACK ${CHECKPOINT_GAME_DIR}/loc/${code}.zip)
  add_custom_command(
    OUTPUT ${LOC_PACK}
    COMMAND langpack ${LOC_SOURCE_DIR}/${code} ${LOC_PACK} ${LOC_PICTURE_DIR}
    DEPENDS langpack ${LOC_SOURCE_DIR}/${code} ${LOC_FILES} ${LOC_PICTURE_STAMP}
    COMMENT "Building the language pack ${code}.zip"
    VERBATIM)
  list(APPEND GAME_FILES ${LOC_PACK})
endforeach()

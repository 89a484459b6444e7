# The language packs: every folder content/loc/<code>/ becomes
# loc/<code>.zip beside the program, written by tools/langpack with stored
# entries named relative to the assets folder. English is built in, but
# loading it reads en.zip like any other language, so "en" ships too.
set(LOC_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/loc)
file(GLOB LOC_CODES LIST_DIRECTORIES true RELATIVE ${LOC_SOURCE_DIR} CONFIGURE_DEPENDS ${LOC_SOURCE_DIR}/*)
list(SORT LOC_CODES)
foreach(code ${LOC_CODES})
  if(NOT IS_DIRECTORY ${LOC_SOURCE_DIR}/${code})
    continue()
  endif()
  # The folders are dependencies too, so that adding or removing a file
  # builds the pack again.
  file(GLOB_RECURSE LOC_FILES LIST_DIRECTORIES true CONFIGURE_DEPENDS ${LOC_SOURCE_DIR}/${code}/*)
  set(LOC_PACK ${CHECKPOINT_GAME_DIR}/loc/${code}.zip)
  add_custom_command(
    OUTPUT ${LOC_PACK}
    COMMAND langpack ${LOC_SOURCE_DIR}/${code} ${LOC_PACK}
    DEPENDS langpack ${LOC_SOURCE_DIR}/${code} ${LOC_FILES}
    COMMENT "Building the language pack ${code}.zip"
    VERBATIM)
  list(APPEND GAME_FILES ${LOC_PACK})
endforeach()

# The program folder's content made by another build folder
# (CHECKPOINT_CONTENT_FROM, configured by the release preset when it is not
# yet): its content target runs, then this build's program folder links to
# its assets and language packs, beside this build's own executable, and
# this build folder to the generated assets and the languages' pictures
# the tests look at.
set(CONTENT_FROM_GAME_DIR ${CHECKPOINT_CONTENT_FROM}/game)
add_custom_target(content ALL
  COMMAND sh -c "[ -f '${CHECKPOINT_CONTENT_FROM}/CMakeCache.txt' ] || '${CMAKE_COMMAND}' --preset release >/dev/null"
  COMMAND ${CMAKE_COMMAND} --build ${CHECKPOINT_CONTENT_FROM} --target content
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CHECKPOINT_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CHECKPOINT_GAME_DIR}/assets ${CHECKPOINT_GAME_DIR}/loc
          ${CMAKE_BINARY_DIR}/generated-assets ${CMAKE_BINARY_DIR}/loc-pictures
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${CONTENT_FROM_GAME_DIR}/assets ${CHECKPOINT_GAME_DIR}/assets
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${CONTENT_FROM_GAME_DIR}/loc ${CHECKPOINT_GAME_DIR}/loc
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${CHECKPOINT_CONTENT_FROM}/generated-assets
          ${CMAKE_BINARY_DIR}/generated-assets
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${CHECKPOINT_CONTENT_FROM}/loc-pictures
          ${CMAKE_BINARY_DIR}/loc-pictures
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "The program folder's content from ${CHECKPOINT_CONTENT_FROM}"
  USES_TERMINAL
  VERBATIM)

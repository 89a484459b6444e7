# Sound effects and songs, synthesised by tools/synth from the recipes in
# content/sound/ into the program folder:
#   build/game/assets/sound/<file>.wav   one per "effect" of effects.txt
#   build/game/assets/music/<id>.ogg     one per "song" of songs.txt
# (assets/sound/Sounds.xml itself is an item of the asset pack.)
set(SOUND_RECIPES ${CMAKE_CURRENT_SOURCE_DIR}/sound/effects.txt)
set(SONG_RECIPES ${CMAKE_CURRENT_SOURCE_DIR}/sound/songs.txt)
set(SOUND_OUT_DIR ${CHECKPOINT_GAME_DIR}/assets/sound)
set(MUSIC_OUT_DIR ${CHECKPOINT_GAME_DIR}/assets/music)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SOUND_RECIPES} ${SONG_RECIPES})

# The output names come from the recipes' header lines, so that the build
# knows every file before the synthesiser runs.
file(STRINGS ${SOUND_RECIPES} effect_lines REGEX "^effect ")
set(effect_files)
foreach(line ${effect_lines})
  string(REGEX MATCH "^effect +([^ ]+)" _ "${line}")
  list(APPEND effect_files ${SOUND_OUT_DIR}/${CMAKE_MATCH_1})
endforeach()
add_custom_command(
  OUTPUT ${effect_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_OUT_DIR}
  COMMAND synth effects ${SOUND_RECIPES} ${SOUND_OUT_DIR}
  DEPENDS synth ${SOUND_RECIPES}
  COMMENT "Synthesising the sound effects"
  VERBATIM)
list(APPEND GAME_FILES ${effect_files})

# One command per song, so they encode in parallel.
file(STRINGS ${SONG_RECIPES} song_lines REGEX "^song ")
foreach(line ${song_lines})
  string(REGEX MATCH "^song +([^ ]+)" _ "${line}")
  set(song_file ${MUSIC_OUT_DIR}/${CMAKE_MATCH_1}.ogg)
  add_custom_command(
    OUTPUT ${song_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MUSIC_OUT_DIR}
    COMMAND synth song ${SONG_RECIPES} ${CMAKE_MATCH_1} ${song_file}
    DEPENDS synth ${SONG_RECIPES}
    COMMENT "Synthesising the song ${CMAKE_MATCH_1}"
    VERBATIM)
  list(APPEND GAME_FILES ${song_file})
endforeach()

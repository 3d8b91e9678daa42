# The media tree's icons: art/make_art.py draws them from the XPM files in
# art/ into the staged art/ directory, where the main window loads them.
set(stage_art_icons calculator.png book__minus.png book.png book__exclamation.png clear_folder__minus.png
                    clear_folder.png clear_folder__exclamation.png)
list(TRANSFORM stage_art_icons PREPEND ${MERAK_STAGE_DIR}/art/ OUTPUT_VARIABLE stage_art_outputs)
set(stage_art_sources calculator.xpm book.xpm clear_folder.xpm badge_minus.xpm badge_exclamation.xpm)
list(TRANSFORM stage_art_sources PREPEND ${CMAKE_SOURCE_DIR}/art/)
add_custom_command(
  OUTPUT ${stage_art_outputs}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/art/make_art.py tree ${CMAKE_SOURCE_DIR}/art ${MERAK_STAGE_DIR}/art
  DEPENDS ${CMAKE_SOURCE_DIR}/art/make_art.py ${stage_art_sources}
  COMMENT "Drawing the media tree's icons"
  VERBATIM)
add_custom_target(stage_art ALL DEPENDS ${stage_art_outputs})

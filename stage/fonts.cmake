# PDF font: our font description and the TrueType file it names, copied into
# the staged fonts/ directory (the PDF writer looks there, or in
# $WXPDF_FONTPATH).
set(MERAK_PDF_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
if(NOT EXISTS ${MERAK_PDF_FONT_FILE})
  message(FATAL_ERROR "${MERAK_PDF_FONT_FILE} is missing (Debian package fonts-dejavu-core)")
endif()
add_custom_command(
  OUTPUT ${MERAK_STAGE_DIR}/fonts/luximr.xml ${MERAK_STAGE_DIR}/fonts/DejaVuSansMono.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MERAK_STAGE_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/fonts/luximr.xml ${MERAK_STAGE_DIR}/fonts/luximr.xml
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MERAK_PDF_FONT_FILE} ${MERAK_STAGE_DIR}/fonts/DejaVuSansMono.ttf
  DEPENDS ${CMAKE_SOURCE_DIR}/fonts/luximr.xml ${MERAK_PDF_FONT_FILE}
  COMMENT "Staging the PDF font")
add_custom_target(stage_fonts ALL DEPENDS ${MERAK_STAGE_DIR}/fonts/luximr.xml ${MERAK_STAGE_DIR}/fonts/DejaVuSansMono.ttf)

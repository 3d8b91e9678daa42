# The demo electronic-copy medium of the staged installation:
# build/stage/demo_medium, written by the medium generator from
# tools/medium_gen/examples/demo.json and signed with the build's first test
# key, so the archiver of this build accepts it. Its manifest stays in the
# build tree. With a maker's medium keys built in (MERAK_MEDIUM_KEYS) a
# test-key medium would be refused, so none is staged.
if(MERAK_MEDIUM_TEST_KEYS)
  set(demo_medium_dir ${MERAK_STAGE_DIR}/demo_medium)
  set(demo_medium_desc ${CMAKE_SOURCE_DIR}/tools/medium_gen/examples/demo.json)
  set(demo_medium_manifest ${CMAKE_CURRENT_BINARY_DIR}/demo_medium.manifest.json)
  add_custom_command(
    OUTPUT ${demo_medium_manifest}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/medium_gen/medium_gen.py
            --description ${demo_medium_desc} --out ${demo_medium_dir} --keys ${MERAK_MEDIUM_KEY_DIR}
            --manifest ${demo_medium_manifest} --force
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/medium_gen/medium_gen.py ${demo_medium_desc}
            ${MERAK_MEDIUM_KEY_DIR}/medium_key1.pem
    COMMENT "Writing the demo electronic-copy medium"
    VERBATIM)
  add_custom_target(demo_medium ALL DEPENDS ${demo_medium_manifest})

  # The archiver's file selector for adding a medium starts in the demo
  # medium's directory: the default medium path of the staged configuration
  # file (dunmarnke.cfg, named after the brand), relative to the
  # installation directory, so a copied installation finds its own demo
  # medium. Written only when there is none, so a layout the archiver stored
  # on closing is kept; a path to this build's demo medium written by an
  # earlier build is made relative.
  set(staged_config ${MERAK_STAGE_DIR}/dunmarnke.cfg)
  if(NOT EXISTS ${staged_config})
    file(WRITE ${staged_config} "[CONFIG]\nDEFAULTPATH=demo_medium\n")
  else()
    file(READ ${staged_config} staged_text)
    string(REPLACE "DEFAULTPATH=${demo_medium_dir}\n" "DEFAULTPATH=demo_medium\n" relative_text "${staged_text}")
    if(NOT relative_text STREQUAL staged_text)
      file(WRITE ${staged_config} "${relative_text}")
    endif()
  endif()
else()
  message(STATUS "Maker's medium keys built in: no demo medium is staged")
endif()

# The memories behind the staged device-simulator scenarios (devsim/demo/):
# the record-reading register's records and a fiscal-memory image for each
# memory-image family, three months of daily reports written by
# demo_memories.py with tools/fmimage_gen into build/stage/devsim. The image
# descriptions stay in the build tree.
set(demo_devsim_dir ${MERAK_STAGE_DIR}/devsim)
set(demo_memory_files
  ${demo_devsim_dir}/demo-zelka-records.json
  ${demo_devsim_dir}/demo-oravi.bin
  ${demo_devsim_dir}/demo-murva.bin
  ${demo_devsim_dir}/demo-quorin.bin)
add_custom_command(
  OUTPUT ${demo_memory_files}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/demo_memories.py
          ${CMAKE_SOURCE_DIR}/tools/fmimage_gen/fmimage_gen.py ${demo_devsim_dir}
          ${CMAKE_CURRENT_BINARY_DIR}/demo_memories
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/demo_memories.py ${CMAKE_SOURCE_DIR}/tools/fmimage_gen/fmimage_gen.py
  COMMENT "Writing the demo fiscal memories of the device simulator"
  VERBATIM)
add_custom_target(demo_memories ALL DEPENDS ${demo_memory_files})

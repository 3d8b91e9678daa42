# Helpers that put files into the staged installation directory.

# merak_stage_program(target): the program lands in the stage root, which is
# its working directory at run time.
function(merak_stage_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/stage")
endfunction()

# merak_stage_library(target): a shared library loaded at run time from the
# program's directory.
function(merak_stage_library target)
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/stage")
endfunction()

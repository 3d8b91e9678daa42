# The installation key and the signing of the installation data (*.jz with
# its *.sign).
#
# By default the build generates the installation key pair (RSA-2048) into
# build/keys/ with merak_signtool, compiles the public half into the programs
# and signs the staged data with the private half. No private key is ever
# kept in the repository. For a maker's build:
#   -DMERAK_INSTALL_PUBLIC_KEY=/path/public.pem    the key compiled in
#   -DMERAK_INSTALL_PRIVATE_KEY=/path/private.pem  optional: signs at build
#   -DMERAK_INSTALL_SIGNATURE_DIR=/path            optional, without a private
#       key: holds <name>.sign made by the maker over the reproducible <name>.jz
# Every signature is checked against the public key at build time.

set(MERAK_INSTALL_PUBLIC_KEY "" CACHE FILEPATH
    "Maker's installation public key (PEM, RSA-2048); empty: generate a key pair in the build directory")
set(MERAK_INSTALL_PRIVATE_KEY "" CACHE FILEPATH
    "Private half of MERAK_INSTALL_PUBLIC_KEY, to sign the staged data at build time")
set(MERAK_INSTALL_SIGNATURE_DIR "" CACHE PATH
    "Directory of ready signatures (<name>.sign) when no private key is given")

set(MERAK_KEY_DIR "${CMAKE_BINARY_DIR}/keys")
# A second key pair, never trusted by the programs: tests sign with it to
# show that a signature by any other key is rejected.
set(MERAK_FOREIGN_PRIVATE_KEY_FILE "${MERAK_KEY_DIR}/foreign_install_private.pem")
set(MERAK_FOREIGN_PUBLIC_KEY_FILE "${MERAK_KEY_DIR}/foreign_install_public.pem")

if(MERAK_INSTALL_PUBLIC_KEY)
  set(MERAK_INSTALL_KEY_GENERATED OFF)
  set(MERAK_INSTALL_PUBLIC_KEY_FILE "${MERAK_INSTALL_PUBLIC_KEY}")
  set(MERAK_INSTALL_PRIVATE_KEY_FILE "${MERAK_INSTALL_PRIVATE_KEY}")
else()
  if(MERAK_INSTALL_PRIVATE_KEY)
    message(FATAL_ERROR "MERAK_INSTALL_PRIVATE_KEY needs MERAK_INSTALL_PUBLIC_KEY")
  endif()
  set(MERAK_INSTALL_KEY_GENERATED ON)
  set(MERAK_INSTALL_PUBLIC_KEY_FILE "${MERAK_KEY_DIR}/install_public.pem")
  set(MERAK_INSTALL_PRIVATE_KEY_FILE "${MERAK_KEY_DIR}/install_private.pem")
endif()

# merak_sign_jz(<json source> <output .jz>): packs the JSON text into the .jz
# (reproducibly) and writes <output dir>/<name>.sign beside it, signed with
# the installation key; both are rebuilt when the source changes and made by
# the default build target. Without a private key the signature comes from
# MERAK_INSTALL_SIGNATURE_DIR. The build fails when the signature does not
# verify under the key compiled into the programs.
function(merak_sign_jz json jz)
  get_filename_component(json "${json}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(jz "${jz}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  get_filename_component(dir "${jz}" DIRECTORY)
  get_filename_component(stem "${jz}" NAME_WE)
  set(sig "${dir}/${stem}.sign")
  if(MERAK_INSTALL_PRIVATE_KEY_FILE)
    set(sign_step COMMAND merak_signtool sign "${jz}" "${MERAK_INSTALL_PRIVATE_KEY_FILE}" "${sig}")
    set(sign_depends "${MERAK_INSTALL_PRIVATE_KEY_FILE}")
  elseif(MERAK_INSTALL_SIGNATURE_DIR)
    set(sign_step COMMAND ${CMAKE_COMMAND} -E copy "${MERAK_INSTALL_SIGNATURE_DIR}/${stem}.sign" "${sig}")
    set(sign_depends "${MERAK_INSTALL_SIGNATURE_DIR}/${stem}.sign")
  else()
    message(WARNING "${stem}.jz is staged unsigned: give MERAK_INSTALL_PRIVATE_KEY or MERAK_INSTALL_SIGNATURE_DIR")
    add_custom_command(OUTPUT "${jz}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
      COMMAND merak_signtool pack "${json}" "${jz}"
      DEPENDS "${json}" merak_signtool
      COMMENT "Packing ${stem}.jz (unsigned)")
    add_custom_target(merak_signed_${stem} ALL DEPENDS "${jz}")
    return()
  endif()
  add_custom_command(OUTPUT "${jz}" "${sig}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND merak_signtool pack "${json}" "${jz}"
    ${sign_step}
    COMMAND merak_signtool verify "${jz}" "${sig}" "${MERAK_INSTALL_PUBLIC_KEY_FILE}"
    DEPENDS "${json}" merak_signtool merak_install_keys ${sign_depends} "${MERAK_INSTALL_PUBLIC_KEY_FILE}"
    COMMENT "Packing and signing ${stem}.jz")
  add_custom_target(merak_signed_${stem} ALL DEPENDS "${jz}" "${sig}")
endfunction()

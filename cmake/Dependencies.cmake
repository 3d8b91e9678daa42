# Imported targets for the Debian-packaged dependencies.
#   wx::base   - wxWidgets base (no GUI); engine libraries link only this
#   wx::gui    - wxWidgets GUI libraries used by the windows
#   wx::net    - wxWidgets networking (the host-address check of the report program)
find_program(WX_CONFIG wx-config REQUIRED)

# wx-config's answers are kept in the cache and asked again only when
# wx-config itself changes (a new wxWidgets package), not at every configure.
file(TIMESTAMP "${WX_CONFIG}" MERAK_WX_CONFIG_STAMP "%s" UTC)
set(MERAK_WX_CONFIG_STAMP "${WX_CONFIG}@${MERAK_WX_CONFIG_STAMP}")

function(merak_wx_target name libs)
  string(MAKE_C_IDENTIFIER "MERAK_WX_FLAGS_${libs}" key)
  if(NOT "${${key}_STAMP}" STREQUAL "${MERAK_WX_CONFIG_STAMP}")
    execute_process(COMMAND ${WX_CONFIG} --cxxflags ${libs}
                    OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${WX_CONFIG} --libs ${libs}
                    OUTPUT_VARIABLE ldflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${key}_CFLAGS "${cflags}" CACHE INTERNAL "wx-config --cxxflags ${libs}")
    set(${key}_LIBS "${ldflags}" CACHE INTERNAL "wx-config --libs ${libs}")
    set(${key}_STAMP "${MERAK_WX_CONFIG_STAMP}" CACHE INTERNAL "wx-config that answered for ${libs}")
  endif()
  set(cflags "${${key}_CFLAGS}")
  set(ldflags "${${key}_LIBS}")
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  separate_arguments(ldflags UNIX_COMMAND "${ldflags}")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(incs "")
  set(defs "")
  set(opts "")
  foreach(f IN LISTS cflags)
    if(f MATCHES "^-I(.*)")
      list(APPEND incs "${CMAKE_MATCH_1}")
    elseif(f STREQUAL "-DwxUSE_GUI=0")
      # Left out on purpose: it would leak into every GUI layer that links an
      # engine library and break the toolkit's GUI headers there. Engine code
      # simply includes no GUI header.
    elseif(f MATCHES "^-D(.*)")
      list(APPEND defs "${CMAKE_MATCH_1}")
    else()
      list(APPEND opts "${f}")
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_COMPILE_DEFINITIONS "${defs}"
    INTERFACE_COMPILE_OPTIONS "${opts}"
    INTERFACE_LINK_LIBRARIES "${ldflags}")
endfunction()

merak_wx_target(wx::base "base")
merak_wx_target(wx::basexml "base,xml")
merak_wx_target(wx::gui "aui,richtext,webview,html,adv,core,xml,base")
merak_wx_target(wx::net "net,base")

find_package(PkgConfig REQUIRED)
pkg_check_modules(WXSQLITE3 REQUIRED IMPORTED_TARGET GLOBAL wxsqlite3-3.2)
# The list queries read their rows through the SQLite library's own calls.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET GLOBAL sqlite3)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET GLOBAL libqrencode)
pkg_check_modules(DMTX REQUIRED IMPORTED_TARGET GLOBAL libdmtx)
find_package(ZLIB REQUIRED)
# The toolkit's own GTK, for what wxWidgets does not tell: where the window
# manager's frame of a window lies, and the state of a native drop-down.
if(NOT MERAK_ENGINE_ONLY)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
endif()

add_library(mbedtls::all INTERFACE IMPORTED GLOBAL)
set_target_properties(mbedtls::all PROPERTIES INTERFACE_LINK_LIBRARIES "mbedtls;mbedx509;mbedcrypto")

add_library(hpdf::hpdf INTERFACE IMPORTED GLOBAL)
set_target_properties(hpdf::hpdf PROPERTIES INTERFACE_LINK_LIBRARIES "hpdf")

add_library(zint::zint INTERFACE IMPORTED GLOBAL)
set_target_properties(zint::zint PROPERTIES INTERFACE_LINK_LIBRARIES "zint")

find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
# The generators and test scripts run with the first python3 on the path
# (what find_package(Python3) would choose, without its half a dozen
# interpreter runs at every configure).
find_program(Python3_EXECUTABLE NAMES python3 REQUIRED)
# That python3 may be a version manager's shim (pyenv's starts a shell and a
# dozen programs at every run, some 0.35 s): the build and the tests run
# Python a few thousand times, so they take the interpreter the shim starts.
# MERAK_PYTHON_ON_PATH keeps what the path gave (tests/CMakeLists.txt puts
# the interpreter's directory first on the tests' path when they differ).
if(NOT DEFINED MERAK_PYTHON_ON_PATH)
  set(MERAK_PYTHON_ON_PATH "${Python3_EXECUTABLE}" CACHE INTERNAL "python3 as found on the path")
  execute_process(COMMAND "${Python3_EXECUTABLE}" -c "import sys; print(sys.executable)"
                  OUTPUT_VARIABLE python_interpreter OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE python_status)
  if(python_status EQUAL 0 AND IS_ABSOLUTE "${python_interpreter}" AND EXISTS "${python_interpreter}")
    set(Python3_EXECUTABLE "${python_interpreter}" CACHE FILEPATH "python3 of the generators and tests" FORCE)
  endif()
endif()
find_program(OPENSSL_EXECUTABLE openssl REQUIRED)

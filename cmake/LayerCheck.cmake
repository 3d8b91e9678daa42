# The layer rule, checked when the project is configured: engine libraries
# (everything that needs no window) link wxWidgets base only, never the
# toolkit's GUI libraries (wx core and the other wx_gtk3u_* libraries, GTK,
# GDK). merak_check_layers() walks the whole link closure of every engine
# library, through the targets it links and the flags of the imported ones,
# and stops the configure step with the chain that reaches a GUI library.
#
# Engine libraries: every library target defined under the folders of
# MERAK_ENGINE_DIRS, except those of MERAK_ENGINE_DIRS_GUI_TARGETS, which are
# GUI layers that live beside their engine half.
#
# The one known exception: Debian's wxSQLite3 (libwxsqlite3-3.2.so, linked by
# archiver_storage through PkgConfig::WXSQLITE3) is itself built against
# wx core and GTK, so a program linking the archive engine loads them (ldd
# shows libwx_gtk3u_core). Its link flags name only "-lwxsqlite3-3.2", so
# this check passes it; it is allowed on purpose, as there is no
# wxSQLite3 build without the GUI in Debian. Tests that must prove a
# display-free link (ldd) leave the archive engine out.
set(MERAK_ENGINE_DIRS platform common archiver/src reportapp/src/devices devsim)
set(MERAK_ENGINE_DIRS_GUI_TARGETS
  common_gui           # the prompt implementation (message boxes, selectors)
  common_output        # printout, print preview, report view
  common_report_doc    # the report document model: wxImage from wx core, no display
  common_report_wxcore # wx core and base for common_report_doc
  archiver_docreport   # the documents report: a ReportDocument with wxImage, no display
)
# Link items that are GUI libraries.
set(MERAK_GUI_LINK_PATTERN "(^wx::gui$)|(^common_report_wxcore$)|wx_gtk[0-9]u?_|gtk-[0-9]|gdk-[0-9]|gtk\\+")

function(_merak_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _merak_collect_targets("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The items a target links (its own and its usage requirements); generator
# expressions are opened conservatively: the value of $<...:value>.
function(_merak_link_items target out)
  get_target_property(type ${target} TYPE)
  set(items "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(own ${target} LINK_LIBRARIES)
    if(own)
      list(APPEND items ${own})
    endif()
  endif()
  get_target_property(usage ${target} INTERFACE_LINK_LIBRARIES)
  if(usage)
    list(APPEND items ${usage})
  endif()
  set(result "")
  foreach(item IN LISTS items)
    while(item MATCHES "^\\$<[^:>]*:(.*)>$")
      set(item "${CMAKE_MATCH_1}")
    endwhile()
    if(NOT item STREQUAL "")
      list(APPEND result "${item}")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Depth-first walk from `target`; sets `out` to the chain "a -> b -> gui"
# that reaches a GUI library, or to "" when none does.
function(_merak_gui_chain target visitedVar out)
  set(visited ${${visitedVar}})
  list(APPEND visited ${target})
  set(${visitedVar} ${visited} PARENT_SCOPE)
  _merak_link_items(${target} items)
  foreach(item IN LISTS items)
    if(item MATCHES "${MERAK_GUI_LINK_PATTERN}")
      set(${out} "${target} -> ${item}" PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${item})
      list(FIND visited ${item} seen)
      if(seen EQUAL -1)
        _merak_gui_chain(${item} visited chain)
        if(chain)
          set(${visitedVar} ${visited} PARENT_SCOPE)
          set(${out} "${target} -> ${chain}" PARENT_SCOPE)
          return()
        endif()
      endif()
    endif()
  endforeach()
  set(${visitedVar} ${visited} PARENT_SCOPE)
  set(${out} "" PARENT_SCOPE)
endfunction()

function(merak_check_layers)
  set(failures "")
  foreach(dir IN LISTS MERAK_ENGINE_DIRS)
    if(NOT IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${dir}")
      continue()
    endif()
    _merak_collect_targets("${CMAKE_SOURCE_DIR}/${dir}" targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "_LIBRARY$" OR target IN_LIST MERAK_ENGINE_DIRS_GUI_TARGETS)
        continue()
      endif()
      set(visited "")
      _merak_gui_chain(${target} visited chain)
      if(chain)
        string(APPEND failures "\n  ${chain}")
      endif()
    endforeach()
  endforeach()
  if(failures)
    message(FATAL_ERROR "Layer rule broken: an engine library links a GUI library "
                        "(engine libraries link wxWidgets base only; see cmake/LayerCheck.cmake):${failures}")
  endif()
endfunction()

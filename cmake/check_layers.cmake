# The floors of platform/ and src/, lowest first. A library links and includes only libraries
# of lower floors (and its own headers); a call upwards goes through a seam the lower floor
# owns. Every library of platform/ and src/ needs a floor here.
#   cmake -DGRAPH=<build>/layer_graph.cmake -DROOT=<source> -P check_layers.cmake
# GRAPH, written at configure time, sets `libraries`, `folder_of_<library>` (relative to ROOT)
# and `links_of_<library>` (the libraries of this list that it links).
set(floors
  "os"
  "d3d vfs particles"
  "engine"
  "core physics_types video_interface window"
  "core_engine"
  "binding"
  "records"
  "services"
  "media"
  "physics video"
  "gui"
  "scenes"
  "game"
  "dialogs"
  "hidden_object physics_mode"
  "minigames"
  "app")

include(${GRAPH})

set(floor 0)
foreach(names IN LISTS floors)
  string(REPLACE " " ";" names "${names}")
  foreach(name IN LISTS names)
    set(floor_of_${name} ${floor})
  endforeach()
  math(EXPR floor "${floor} + 1")
endforeach()

set(faults "")
foreach(library IN LISTS libraries)
  if(NOT DEFINED floor_of_${library})
    list(APPEND faults "${library} (${folder_of_${library}}) has no floor in cmake/check_layers.cmake")
  endif()
  # Includes name a folder below src/ or platform/: "core/engine/sprite.h".
  string(REGEX REPLACE "^(src|platform)/" "" key "${folder_of_${library}}")
  set(library_in_${key} ${library})
endforeach()

# True in `result` when `lower` may be used by `upper`.
function(below lower upper result)
  if(DEFINED floor_of_${lower} AND DEFINED floor_of_${upper} AND floor_of_${lower} LESS floor_of_${upper})
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

foreach(library IN LISTS libraries)
  foreach(link IN LISTS links_of_${library})
    below(${link} ${library} ok)
    if(NOT ok)
      list(APPEND faults "${library} links ${link}")
    endif()
  endforeach()
  # A library's files lie in its folder and the subfolders that are no library of their own.
  file(GLOB_RECURSE files ${ROOT}/${folder_of_${library}}/*.h ${ROOT}/${folder_of_${library}}/*.cpp)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH owner ${ROOT} ${file})
    get_filename_component(owner ${owner} DIRECTORY)
    string(REGEX REPLACE "^(src|platform)/" "" owner "${owner}")
    while(owner AND NOT DEFINED library_in_${owner})
      get_filename_component(owner ${owner} DIRECTORY)
    endwhile()
    if(NOT library_in_${owner} STREQUAL library)
      continue()
    endif()
    file(STRINGS ${file} lines REGEX "^#include \"[a-z0-9_]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" path "${line}")
      get_filename_component(dir ${path} DIRECTORY)
      while(dir AND NOT DEFINED library_in_${dir})
        get_filename_component(dir ${dir} DIRECTORY)
      endwhile()
      if(NOT dir OR library_in_${dir} STREQUAL library)
        continue()
      endif()
      below(${library_in_${dir}} ${library} ok)
      if(NOT ok)
        file(RELATIVE_PATH name ${ROOT} ${file})
        list(APPEND faults "${name} (${library}) includes ${path} (${library_in_${dir}})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "A lower floor uses a higher one:\n  ${text}")
endif()

# Each folder under src/ is one library with an include root of its own. The root is a
# folder in the build tree that holds a link to the library's source folder (or to the
# headers it shows) and nothing else, so that
#   #include "platform/page_file.h"
# compiles only in a target that links the platform library, directly or through a
# library it links. An include against the layers' order fails like a missing header.

set(BRISKLET_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# brisklet_include_root(target folder [SOURCE source] [HEADERS header...])
# folder is relative to src/ ("optimizer", "ui/textview"); the target and everything that
# links it include "folder/name.h". SOURCE names another folder of src/ to show under that
# name; with HEADERS only those headers of the folder are shown.
function(brisklet_include_root target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SOURCE" "HEADERS")
  set(root ${BRISKLET_INCLUDE_ROOTS}/${target})
  if(NOT arg_SOURCE)
    set(arg_SOURCE ${folder})
  endif()
  set(source ${PROJECT_SOURCE_DIR}/src/${arg_SOURCE})
  if(arg_HEADERS)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header IN LISTS arg_HEADERS)
      file(CREATE_LINK ${source}/${header} ${root}/${folder}/${header} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${source} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  elseif(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

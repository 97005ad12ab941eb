# Each folder below a group (foundation/base, storage/sqlite_proxy, ...) that has a
# CMakeLists.txt is one module: a static library named after the folder.
function(baitward_add_modules group)
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${group})
    return()
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/${group}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/${group} ${CMAKE_BINARY_DIR}/${group})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/${group}
       ${CMAKE_SOURCE_DIR}/${group}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${group}/${child}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${group}/${child} ${CMAKE_BINARY_DIR}/${group}/${child})
    endif()
  endforeach()
endfunction()

# Modules are added in name order, so a module may link a library defined later: CMake
# resolves target names at generate time.

# Adds every immediate subfolder of the calling folder (or of its subfolder prefix, when
# given) that has a CMakeLists.txt, in name order: tools, benchmarks, tests.
function(baitward_add_subfolders)
  set(prefix "")
  if(ARGC GREATER 0)
    set(prefix "${ARGV0}/")
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}
       ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}${child}/CMakeLists.txt)
      add_subdirectory(${prefix}${child})
    endif()
  endforeach()
endfunction()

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

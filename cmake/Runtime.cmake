# The component and its companion libraries share one C++ runtime (the DLL builds of libgcc,
# libstdc++ and winpthread), so that an exception thrown in one module can be caught in
# another: with a static runtime each DLL would have its own unwinder. The runtime DLLs are
# shipped beside the component.
set(BAITWARD_RUNTIME_DLLS)
foreach(dll libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    foreach(candidate ${BAITWARD_MINGW_ROOT}/lib/${dll} ${BAITWARD_MINGW_ROOT}/bin/${dll})
      if(EXISTS ${candidate})
        set(path ${candidate})
      endif()
    endforeach()
  endif()
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "mingw runtime library ${dll} not found")
  endif()
  configure_file(${path} ${BAITWARD_BIN_DIR}/${dll} COPYONLY)
  list(APPEND BAITWARD_RUNTIME_DLLS ${path})
endforeach()

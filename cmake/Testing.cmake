# GoogleTest from Debian's sources, built with the cross compiler; tests run under Wine
# through CMAKE_CROSSCOMPILING_EMULATOR.
set(BAITWARD_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${BAITWARD_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

include(GoogleTest)

# baitward_add_gtest(NAME name SOURCES ... [LIBS ...] [RESOURCE_LOCK lock ...] [TIMEOUT s]
#                   [LABELS ...] [STANDINS name ...])
# One test program; each of its GoogleTest cases becomes one CTest test. Cases are listed
# when CTest runs (not at build time), since listing needs the Wine server that
# scripts/test starts. STANDINS names loopback stand-ins (tests/support/loopback): every case
# requires their fixtures and holds their locks.
#
# baitward_add_gtest(NAME name AGAIN PREFIX prefix DLL_OVERRIDES entry ... [RESOURCE_LOCK ...]
#                   [TIMEOUT s] [LABELS ...] [STANDINS name ...])
# Registers the program that an earlier call built once more: every case again, its name
# preceded by prefix (say "NoAlphaBlend."), run with Wine's DLL overrides extended by the
# entries (say "msimg32=d" or "uxtheme=d", so that the library cannot be loaded). The cases keep
# the first registration's resource locks, fixtures, time-out and labels unless the call names
# others. A program reads the overrides it runs under from its environment (WINEDLLOVERRIDES).
set(BAITWARD_WINE_DLL_OVERRIDES "mscoree,mshtml=" CACHE STRING
    "Wine's DLL overrides of every test run (scripts/wine-env sets the same)")

function(baitward_add_gtest)
  cmake_parse_arguments(T "AGAIN" "NAME;TIMEOUT;PREFIX"
                        "SOURCES;LIBS;RESOURCE_LOCK;LABELS;STANDINS;DLL_OVERRIDES" ${ARGN})
  foreach(standin ${T_STANDINS})
    list(APPEND T_RESOURCE_LOCK loopback_${standin})
    list(APPEND T_FIXTURES loopback_${standin})
  endforeach()
  set(discover_args)
  if(T_AGAIN)
    if(NOT TARGET ${T_NAME} OR NOT T_PREFIX OR NOT T_DLL_OVERRIDES OR T_SOURCES)
      message(FATAL_ERROR
        "baitward_add_gtest AGAIN needs a program built before, a PREFIX and DLL_OVERRIDES, and no SOURCES")
    endif()
    foreach(kept TIMEOUT RESOURCE_LOCK FIXTURES LABELS)
      if(NOT T_${kept})
        get_target_property(T_${kept} ${T_NAME} BAITWARD_GTEST_${kept})
        if(NOT T_${kept})
          set(T_${kept} "")
        endif()
      endif()
    endforeach()
    # Wine separates its entries with ';', which CMake would take for a list separator on the
    # way through the discovery script: the environment is set by a file of our own that CTest
    # reads after the discovered cases, with the separators escaped once.
    set(overrides "${BAITWARD_WINE_DLL_OVERRIDES}")
    foreach(entry ${T_DLL_OVERRIDES})
      string(APPEND overrides "\\;${entry}")
    endforeach()
    string(MAKE_C_IDENTIFIER "${T_NAME}_${T_PREFIX}" list_name)
    set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${list_name}_environment.cmake)
    file(WRITE ${env_file}
      "if(${list_name}_TESTS)\n"
      "  set_tests_properties(\${${list_name}_TESTS} PROPERTIES ENVIRONMENT \"WINEDLLOVERRIDES=${overrides}\")\n"
      "endif()\n")
    list(APPEND discover_args TEST_PREFIX "${T_PREFIX}" TEST_LIST ${list_name}_TESTS)
  else()
    set(list_name ${T_NAME})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock baitward_gtest_main)
    set_target_properties(${T_NAME} PROPERTIES
      BAITWARD_GTEST_TIMEOUT "${T_TIMEOUT}"
      BAITWARD_GTEST_RESOURCE_LOCK "${T_RESOURCE_LOCK}"
      BAITWARD_GTEST_FIXTURES "${T_FIXTURES}"
      BAITWARD_GTEST_LABELS "${T_LABELS}")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  gtest_discover_tests(${T_NAME}
    ${discover_args}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${BAITWARD_BIN_DIR}
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  # Locks, fixtures and labels may have several values, which gtest_discover_tests would take
  # apart (its PROPERTIES travel as one flat list, so a second lock would be read as the next
  # property's name): they are set on the listed cases by a file of our own that CTest reads
  # after the list.
  if(T_RESOURCE_LOCK OR T_FIXTURES OR T_LABELS)
    set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${list_name}_properties.cmake)
    set(props "")
    foreach(prop RESOURCE_LOCK FIXTURES LABELS)
      if(T_${prop})
        set(name ${prop})
        if(prop STREQUAL "FIXTURES")
          set(name FIXTURES_REQUIRED)
        endif()
        string(APPEND props " ${name} \"${T_${prop}}\"")
      endif()
    endforeach()
    file(WRITE ${props_file}
      "foreach(test IN LISTS ${list_name}_TESTS)\n"
      "  set_tests_properties(\"\${test}\" PROPERTIES${props})\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
  endif()
  if(T_AGAIN)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
  endif()
endfunction()

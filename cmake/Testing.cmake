# GoogleTest from Debian's sources, built with the cross compiler; tests run under Wine
# through CMAKE_CROSSCOMPILING_EMULATOR.
set(BAITWARD_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${BAITWARD_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

include(GoogleTest)

# baitward_add_gtest(NAME name SOURCES ... [LIBS ...] [RESOURCE_LOCK lock ...] [TIMEOUT s]
#                   [STANDINS name ...])
# One test program; each of its GoogleTest cases becomes one CTest test. Cases are listed
# when CTest runs (not at build time), since listing needs the Wine server that
# scripts/test starts. STANDINS names loopback stand-ins (tests/support/loopback): every case
# requires their fixtures and holds their locks.
function(baitward_add_gtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;RESOURCE_LOCK;LABELS;STANDINS" ${ARGN})
  foreach(standin ${T_STANDINS})
    list(APPEND T_RESOURCE_LOCK loopback_${standin})
    list(APPEND T_FIXTURES loopback_${standin})
  endforeach()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  if(T_FIXTURES)
    list(APPEND props FIXTURES_REQUIRED "${T_FIXTURES}")
  endif()
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${BAITWARD_BIN_DIR}
    PROPERTIES ${props})
endfunction()

# Libraries cross-built by scripts/setup (or taken from Debian's mingw packages) as imported
# targets: deps::zlib, deps::png, deps::geoip, deps::md; sqlite3.dll and GeoIP.dat are
# copied beside the programs, since the component loads them from its own folder.
set(BAITWARD_DEPS_ROOT "$ENV{HOME}/.cache/baitward-deps" CACHE PATH "Where scripts/setup built the dependencies")
if(NOT EXISTS ${BAITWARD_DEPS_ROOT}/deps.cmake)
  message(FATAL_ERROR "No ${BAITWARD_DEPS_ROOT}/deps.cmake: run scripts/setup first")
endif()
include(${BAITWARD_DEPS_ROOT}/deps.cmake)

set(BAITWARD_MINGW_ROOT /usr/i686-w64-mingw32)

add_library(deps::zlib STATIC IMPORTED GLOBAL)
set_target_properties(deps::zlib PROPERTIES
  IMPORTED_LOCATION ${BAITWARD_MINGW_ROOT}/lib/libz.a
  INTERFACE_INCLUDE_DIRECTORIES ${BAITWARD_MINGW_ROOT}/include)

add_library(deps::png STATIC IMPORTED GLOBAL)
set_target_properties(deps::png PROPERTIES
  IMPORTED_LOCATION ${BAITWARD_PNG_DIR}/lib/libpng16.a
  INTERFACE_INCLUDE_DIRECTORIES ${BAITWARD_PNG_DIR}/include
  INTERFACE_LINK_LIBRARIES deps::zlib)

add_library(deps::geoip STATIC IMPORTED GLOBAL)
set_target_properties(deps::geoip PROPERTIES
  IMPORTED_LOCATION ${BAITWARD_GEOIP_DIR}/lib/libGeoIP.a
  INTERFACE_INCLUDE_DIRECTORIES ${BAITWARD_GEOIP_DIR}/include
  INTERFACE_LINK_LIBRARIES ws2_32)

add_library(deps::md STATIC IMPORTED GLOBAL)
set_target_properties(deps::md PROPERTIES
  IMPORTED_LOCATION ${BAITWARD_MD_DIR}/lib/libmd.a
  INTERFACE_INCLUDE_DIRECTORIES ${BAITWARD_MD_DIR}/include)

# SQLite is loaded at run time; tests that need its header or a variant of the library
# build against these.
set(BAITWARD_SQLITE_DLL ${BAITWARD_SQLITE_DIR}/sqlite3.dll)
set(BAITWARD_SQLITE_SOURCE ${BAITWARD_SQLITE_DIR}/sqlite3.c)
set(BAITWARD_SQLITE_INCLUDE ${BAITWARD_SQLITE_DIR})

configure_file(${BAITWARD_SQLITE_DLL} ${BAITWARD_BIN_DIR}/sqlite3.dll COPYONLY)
configure_file(${BAITWARD_GEOIP_DAT} ${BAITWARD_BIN_DIR}/GeoIP.dat COPYONLY)

# The component's images, added to the resources object library:
#  - every two-letter country flag of BAITWARD_FLAGS_DIR (a PNG per lower-case ISO code) as an
#    IMAGE resource named by the code in capitals, listed into flags.rc when CMake runs;
#  - the project's own images and icons, drawn by generate_images.py at build time and listed
#    in images.rc.
# All of them are language-neutral: a lookup in any language finds them.
if(NOT IS_DIRECTORY "${BAITWARD_FLAGS_DIR}")
  message(FATAL_ERROR "BAITWARD_FLAGS_DIR '${BAITWARD_FLAGS_DIR}' is not a folder of flag images")
endif()
find_program(BAITWARD_PYTHON3 python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)

set(images_generated ${CMAKE_CURRENT_BINARY_DIR}/images)
file(MAKE_DIRECTORY ${images_generated})

file(GLOB flag_files CONFIGURE_DEPENDS "${BAITWARD_FLAGS_DIR}/??.png")
list(SORT flag_files)
set(flags_rc "// Generated from ${BAITWARD_FLAGS_DIR}: one IMAGE resource per country.\nLANGUAGE 0x00, 0x00\n")
foreach(flag ${flag_files})
  get_filename_component(code ${flag} NAME_WE)
  string(TOUPPER ${code} code)
  string(APPEND flags_rc "${code} IMAGE \"${flag}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${images_generated}/flags.rc CONTENT "${flags_rc}" @ONLY)

set(image_ids 304 700 701 702 703 704 864 865 866 867 868 1149)
set(icon_ids 100 272 276 277 278)
set(image_outputs "")
set(images_rc "// Generated: the images and icons drawn by generate_images.py.\n#include \"resources/image_ids.h\"\nLANGUAGE 0x00, 0x00\n")
foreach(id ${image_ids})
  list(APPEND image_outputs ${images_generated}/image_${id}.png)
  string(APPEND images_rc "${id} IMAGE \"${images_generated}/image_${id}.png\"\n")
endforeach()
foreach(id ${icon_ids})
  list(APPEND image_outputs ${images_generated}/icon_${id}.ico)
  string(APPEND images_rc "${id} ICON \"${images_generated}/icon_${id}.ico\"\n")
endforeach()
file(CONFIGURE OUTPUT ${images_generated}/images.rc CONTENT "${images_rc}" @ONLY)

add_custom_command(
  OUTPUT ${image_outputs}
  COMMAND ${BAITWARD_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/images/generate_images.py ${images_generated}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/images/generate_images.py
  COMMENT "Drawing the component's images and icons"
  VERBATIM)
add_custom_target(resource_images DEPENDS ${image_outputs})

target_sources(resources PRIVATE ${images_generated}/flags.rc ${images_generated}/images.rc)
add_dependencies(resources resource_images)
set_source_files_properties(${images_generated}/flags.rc PROPERTIES OBJECT_DEPENDS "${flag_files}")
set_source_files_properties(${images_generated}/images.rc PROPERTIES
  OBJECT_DEPENDS "${image_outputs};${CMAKE_CURRENT_SOURCE_DIR}/image_ids.h")

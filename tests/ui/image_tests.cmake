# Images, the theme and AlphaBlend loaders and gradients: one program, run in the default mode
# (themes and AlphaBlend) and again without each library. The stand-in theme libraries lie
# beside the program.
set(ui_image_test_dir ${CMAKE_CURRENT_LIST_DIR})
foreach(variant full partial)
  add_library(theme_stand_in_${variant} SHARED ${ui_image_test_dir}/theme_stand_in.cpp)
  set_target_properties(theme_stand_in_${variant} PROPERTIES PREFIX "")
  # Undecorated names, as GetProcAddress asks for them.
  target_link_options(theme_stand_in_${variant} PRIVATE -Wl,--kill-at)
endforeach()
target_compile_definitions(theme_stand_in_partial PRIVATE BAITWARD_LEAVE_OUT_ONE)

baitward_add_gtest(NAME ui_image_tests
  SOURCES
    ${ui_image_test_dir}/dib_surface.cpp
    ${ui_image_test_dir}/draw_target.cpp
    ${ui_image_test_dir}/png_fixtures.cpp
    ${ui_image_test_dir}/image_decode_test.cpp
    ${ui_image_test_dir}/image_draw_test.cpp
    ${ui_image_test_dir}/gradient_test.cpp
    ${ui_image_test_dir}/graphics_loader_test.cpp
    ${ui_image_test_dir}/image_resources_test.cpp
    ${ui_image_test_dir}/image_contact_sheet_test.cpp
  LIBS ui resources ui_testing)
add_dependencies(ui_image_tests theme_stand_in_full theme_stand_in_partial
  BaitwardThunderbirdExtension)
file(GLOB ui_image_flags "${BAITWARD_FLAGS_DIR}/??.png")
list(LENGTH ui_image_flags ui_image_flag_count)
target_compile_definitions(ui_image_tests PRIVATE BAITWARD_FLAG_COUNT=${ui_image_flag_count})
baitward_add_gtest(NAME ui_image_tests AGAIN PREFIX NoAlphaBlend. DLL_OVERRIDES msimg32=d)
baitward_add_gtest(NAME ui_image_tests AGAIN PREFIX NoThemes. DLL_OVERRIDES uxtheme=d)

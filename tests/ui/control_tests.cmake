if(TARGET ui)
  # Events and the toolkit's controls, driven by posted messages.
  baitward_add_gtest(NAME ui_control_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/event_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/custom_control_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/native_control_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tooltip_test.cpp
    LIBS ui ui_testing)
  # Real mouse input through SendInput: clicks, hovering and tooltips shown by relayed moves.
  baitward_add_gtest(NAME ui_control_input_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/control_input_test.cpp
    LIBS ui ui_testing
    RESOURCE_LOCK desktop_input)
endif()

if(TARGET ui)
  # The self-drawn controls in the default run (themes and AlphaBlend), without themes, and
  # without AlphaBlend. Wine's theme library draws with msimg32's AlphaBlend, and a themed
  # paint aborts the process when msimg32 is off (seen): that run goes without themes too.
  baitward_add_gtest(NAME ui_drawn_control_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/push_button_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/link_label_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/state_image_button_test.cpp
    LIBS ui resources ui_testing)
  baitward_add_gtest(NAME ui_drawn_control_tests AGAIN PREFIX NoThemes. DLL_OVERRIDES uxtheme=d)
  baitward_add_gtest(NAME ui_drawn_control_tests AGAIN PREFIX NoAlphaBlend.
    DLL_OVERRIDES msimg32=d uxtheme=d)
endif()

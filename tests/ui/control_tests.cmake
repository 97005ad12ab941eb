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

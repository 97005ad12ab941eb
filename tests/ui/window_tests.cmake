# Tests of the window test helpers themselves (tests/support/ui_testing). The smoke test also
# runs once more without AlphaBlend, to show that a variant run gets its DLL overrides.
baitward_add_gtest(NAME ui_testing_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_testing_test.cpp
  LIBS ui_testing
  RESOURCE_LOCK desktop_input)
baitward_add_gtest(NAME ui_testing_tests AGAIN PREFIX NoAlphaBlend.
  DLL_OVERRIDES msimg32=d)

if(TARGET ui)
  # The layout tree, toolkit windows, their registry and per-thread state.
  baitward_add_gtest(NAME ui_window_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/element_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/window_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/window_exception_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/window_registry_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/thread_ui_state_test.cpp
    LIBS ui ui_testing)
  # Real mouse input: a hover over a topmost window.
  baitward_add_gtest(NAME ui_tooltip_hover_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tooltip_hover_test.cpp
    LIBS ui ui_testing
    RESOURCE_LOCK desktop_input)
  # The toolkit inside a DLL that is freed and loaded again.
  baitward_add_gtest(NAME ui_toolkit_unload_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolkit_unload_test.cpp
    LIBS ui_testing)
  add_dependencies(ui_toolkit_unload_tests ui_toolkit_probe)
endif()

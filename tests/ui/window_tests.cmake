# Tests of the window test helpers themselves (tests/support/ui_testing). The smoke test also
# runs once more without AlphaBlend, to show that a variant run gets its DLL overrides.
baitward_add_gtest(NAME ui_testing_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_testing_test.cpp
  LIBS ui_testing
  RESOURCE_LOCK desktop_input)
baitward_add_gtest(NAME ui_testing_tests AGAIN PREFIX NoAlphaBlend.
  DLL_OVERRIDES msimg32=d)

// A fixture for the stand-in report library's tests: the library loaded beside the program, a
// factory with a recording sink, the control cleared, and every window a test keeps released
// at the end; no object may outlive the test. Also small PNG images made in memory.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/platform.h"
#include "tests/support/report_library/report_library_stand_in.h"
#include "tests/windows/reports/report_events_recorder.h"

namespace quorvane_stand_in {
namespace testing {

// A PNG of one colour, or of horizontal stripes (one colour per band).
std::vector<uint8_t> StripedPng(int width, int height, const std::vector<COLORREF>& bands);

class ReportLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QuorvaneControl& control() { return library_->Control(); }
  // Released at the end of the test.
  template <typename Window>
  Window* Keep(Window* window) {
    if (window != nullptr) releases_.push_back([window] { window->Release(); });
    return window;
  }

  std::unique_ptr<ReportLibraryStandIn> library_;
  std::unique_ptr<RecordingSink> sink_;
  windows::ReportFactory* factory_ = nullptr;
  bool expect_no_breaches_ = true;

 private:
  std::vector<std::function<void()>> releases_;
};

}  // namespace testing
}  // namespace quorvane_stand_in

// The run summary's record, filled by the plug-in core at the end of a check run and shown by
// the report manager: headline, close text and note, four rows (count and label) in the order
// Not Phishing, Manual rating necessary, Possibly Phishing, Phishing, and the error row. Every
// text is an owned copy (null until loaded); the library copies them while it shows them. One
// record belongs to the one caller that made it, on the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>

namespace windows {

struct RunSummary {
  static constexpr int kRowCount = 4;

  std::unique_ptr<wchar_t[]> headline;
  std::unique_ptr<wchar_t[]> closeText;
  std::unique_ptr<wchar_t[]> note;
  uint32_t counts[kRowCount] = {};
  std::unique_ptr<wchar_t[]> labels[kRowCount];
  uint32_t errorCount = 0;
  std::unique_ptr<wchar_t[]> errorLabel;
};

}  // namespace windows

// Meets message boxes and the component's own modal windows as a person does: a WH_CBT hook on
// the user-interface thread sees each "#32770" dialog of this thread when it is activated and,
// once the box's own message loop runs (its texts and buttons are set by then), reads its
// title, text and buttons, prints {"box":{...},"answer":A} and presses the answer
// the scenario queued. A modal window of the component (settings, About) is printed as
// {"window":{...},"answer":A} and closed. Nothing queued: the box is printed with answer null,
// closed through a harmless button, and the run counts as failed.
//
// User-interface thread only. One hook per process; the object removes it when destroyed.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "foundation/base/platform.h"

namespace test_host {

struct SeenBox {
  std::wstring title;
  std::wstring text;
  std::vector<std::wstring> buttons;
};

class BoxHook {
 public:
  BoxHook() = default;
  BoxHook(const BoxHook&) = delete;
  BoxHook& operator=(const BoxHook&) = delete;
  ~BoxHook();

  // False with the Win32 error when the hook cannot be set.
  [[nodiscard]] bool Install(DWORD* error);

  // Answers for the next boxes or windows, in order: "yes", "no", "ok", "cancel", "close".
  void QueueAnswer(const std::string& answer) { answers_.push_back(answer); }
  size_t pending_answers() const { return answers_.size(); }
  // Reasons of boxes or windows that came without an answer, or whose answer did not fit.
  const std::vector<std::string>& failures() const { return failures_; }
  const std::vector<SeenBox>& seen() const { return seen_; }

  // The JSON line of a box; exposed for tests.
  static std::string BoxLine(const SeenBox& box, const std::string* answer);

 private:
  static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ReaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnActivate(HWND window);
  void Meet(HWND window);
  void AnswerBox(HWND box);
  void CloseOwnWindow(HWND window, const std::wstring& className);

  HHOOK hook_ = nullptr;
  // Receives "meet this window" once the box's own loop runs: a box may be activated before
  // its texts and buttons are set.
  HWND reader_ = nullptr;
  std::deque<std::string> answers_;
  std::vector<std::string> failures_;
  std::vector<SeenBox> seen_;
  std::vector<HWND> handled_;
};

}  // namespace test_host

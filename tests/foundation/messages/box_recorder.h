// Stands in for the system's message box: records what would be shown and answers with a
// chosen button. Also installs the string module of this program in one language.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/platform.h"
#include "foundation/base/resource_module.h"
#include "foundation/messages/message_box.h"

struct ShownBox {
  std::wstring text;
  std::wstring title;
  UINT flags;
};

class BoxTest : public testing::Test {
 protected:
  void SetUp() override {
    boxes().clear();
    answer() = IDOK;
    previous_box_ = base::SetMessageBoxFunction(&Record);
    previous_module_ = base::GetStringModule();
    base::SetStringModule(&module_);
  }

  void TearDown() override {
    base::SetMessageBoxFunction(previous_box_);
    base::SetStringModule(previous_module_);
  }

  void UseLanguage(LANGID language) { module_ = base::ResourceModule(GetModuleHandleW(nullptr), language); }

  // The text of id in the current language, as the table holds it.
  std::wstring Text(uint32_t id) const { return module_.GetString(id).GetString(); }

  // Every box shown since SetUp, in order.
 public:
  static std::vector<ShownBox>& boxes() {
    static std::vector<ShownBox> shown;
    return shown;
  }

 protected:
  static int& answer() {
    static int button = IDOK;
    return button;
  }

 private:
  static int Record(HWND owner, const wchar_t* text, const wchar_t* title, UINT flags) {
    EXPECT_EQ(nullptr, owner);
    boxes().push_back({text ? text : L"<null>", title ? title : L"<null>", flags});
    return answer();
  }

  base::ResourceModule module_{GetModuleHandleW(nullptr), 1033};
  base::MessageBoxFunction previous_box_ = nullptr;
  base::ResourceModule* previous_module_ = nullptr;
};

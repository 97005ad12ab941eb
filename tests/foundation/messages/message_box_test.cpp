/*
 * Shows messages by id or as ready text through the recording box and checks what arrives there.
 * Each call has two separate results: the pressed button goes through the pointer, and the return
 * value tells whether the texts could be loaded, so a box can be answered and the call still
 * return false. The last test does without the fixture and exchanges the box function itself, so
 * it has to leave the system's function installed at its end.
 */
#include "foundation/messages/message_box.h"

#include <gtest/gtest.h>

#include "resources/string_ids.h"
#include "tests/foundation/messages/box_recorder.h"

using base::ShowMessageById;
using base::ShowMessageText;

namespace {

constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION | MB_TOPMOST;
// Flags that the shown box carries in addition to those the caller passes; the expectations
// combine both.
constexpr UINT kShownAs = MB_SETFOREGROUND | MB_TASKMODAL;

class MessageBoxTest : public BoxTest {};

TEST_F(MessageBoxTest, QuestionWithOwnTextsInBothLanguages) {
  struct Case {
    LANGID language;
    const wchar_t* text;
    const wchar_t* title;
  };
  for (const Case& c : {Case{1033, L"Do you want to delete this email?",
                             L"Baitward Thunderbird Extension"},
                        Case{1031, L"Möchten Sie diese E-Mail löschen?",
                             L"Baitward Thunderbird Extension"}}) {
    UseLanguage(c.language);
    boxes().clear();
    answer() = IDNO;
    // No button has the id 0, so IDNO can only have come from the recorded answer.
    int result = 0;
    EXPECT_TRUE(ShowMessageById(IDS_ASK_DELETE_MAIL, IDS_PRODUCT_TITLE, &result, kQuestion));
    EXPECT_EQ(IDNO, result);
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ(c.text, boxes()[0].text);
    EXPECT_EQ(c.title, boxes()[0].title);
    EXPECT_EQ(kQuestion | kShownAs, boxes()[0].flags);
  }
}

// A text that cannot be loaded is replaced by a fixed English one, in every language; the box
// still shows and answers, but the call reports the replacement.
TEST_F(MessageBoxTest, FallbackTexts) {
  for (LANGID language : {LANGID(1033), LANGID(1031)}) {
    UseLanguage(language);
    boxes().clear();
    answer() = IDYES;
    int result = 0;
    // Three calls in a row lack first the message, then the title, then both. Each missing text is
    // replaced on its own: the first box keeps the real title and the second the real message.
    EXPECT_FALSE(ShowMessageById(95, IDS_PRODUCT_TITLE, &result, MB_YESNO));
    EXPECT_EQ(IDYES, result);
    EXPECT_FALSE(ShowMessageById(IDS_ASK_EMPTY_PHISHING_FOLDER, 95, &result, MB_YESNO));
    EXPECT_FALSE(ShowMessageById(95, 95, &result, MB_YESNO));
    ASSERT_EQ(3u, boxes().size());
    EXPECT_EQ(L"ERROR: Can not open message!", boxes()[0].text);
    EXPECT_EQ(Text(IDS_PRODUCT_TITLE), boxes()[0].title);
    EXPECT_EQ(Text(IDS_ASK_EMPTY_PHISHING_FOLDER), boxes()[1].text);
    EXPECT_EQ(L"ERROR: Can not load title!", boxes()[1].title);
    EXPECT_EQ(L"ERROR: Can not open message!", boxes()[2].text);
    EXPECT_EQ(L"ERROR: Can not load title!", boxes()[2].title);
    EXPECT_EQ(UINT(MB_YESNO) | kShownAs, boxes()[2].flags);
  }
}

// The text is passed ready made and must arrive unchanged, line breaks included; only the title is
// looked up. With title id 95 the call returns false, yet the user's IDNO still gets through.
TEST_F(MessageBoxTest, ReadyTextOnlyTheTitleFallsBack) {
  const wchar_t text[] = L"A new update is available:\r\n1.2.3.5\r\n";
  int result = 0;
  answer() = IDYES;
  EXPECT_TRUE(ShowMessageText(text, IDS_UPDATE_TITLE, &result, MB_YESNO | MB_ICONINFORMATION));
  EXPECT_EQ(IDYES, result);
  answer() = IDNO;
  EXPECT_FALSE(ShowMessageText(text, 95, &result, MB_YESNO | MB_ICONINFORMATION));
  EXPECT_EQ(IDNO, result);
  ASSERT_EQ(2u, boxes().size());
  EXPECT_EQ(text, boxes()[0].text);
  EXPECT_EQ(L"Baitward Update", boxes()[0].title);
  EXPECT_EQ(UINT(MB_YESNO | MB_ICONINFORMATION) | kShownAs, boxes()[0].flags);
  EXPECT_EQ(text, boxes()[1].text);
  EXPECT_EQ(L"ERROR: Can not load title!", boxes()[1].title);
}

// With no module installed both lookups fail, but the question is still asked with the fixed text.
// The module is put back before the checks, so a failed ASSERT cannot leave it out.
TEST_F(MessageBoxTest, NoStringModuleStillAsks) {
  base::ResourceModule* module = base::GetStringModule();
  base::SetStringModule(nullptr);
  int result = 0;
  EXPECT_FALSE(ShowMessageById(IDS_ASK_DELETE_MAIL, IDS_PRODUCT_TITLE, &result, MB_YESNO));
  base::SetStringModule(module);
  ASSERT_EQ(1u, boxes().size());
  EXPECT_EQ(L"ERROR: Can not open message!", boxes()[0].text);
}

TEST(MessageBoxFunctionTest, SetterReturnsThePreviousFunction) {
  // A lambda without captures converts to a function pointer. The comparison below needs the
  // explicit cast, because there the lambda's own type would be deduced.
  auto mine = [](HWND, const wchar_t*, const wchar_t*, UINT) { return IDCANCEL; };
  const base::MessageBoxFunction system = base::SetMessageBoxFunction(mine);
  ASSERT_NE(nullptr, system);
  EXPECT_EQ(IDCANCEL, base::ShowMessageBox(L"text", L"title", MB_OK));
  // The null call returns the replaced lambda, and the next call returns what null had installed,
  // which must be the function found at the start.
  EXPECT_EQ(static_cast<base::MessageBoxFunction>(mine), base::SetMessageBoxFunction(nullptr));
  // NULL puts the system's box back.
  EXPECT_EQ(system, base::SetMessageBoxFunction(system));
}

}  // namespace

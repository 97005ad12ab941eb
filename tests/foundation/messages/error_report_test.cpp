/*
 * Runs ReportError and ShowErrorBox against a recording box function and compares what they would
 * have shown, in English and in German. The fixture installs the recorder, the string module in
 * the language of the test parameter and a counting close hook, and takes them out again
 * afterwards. The parameterised tests compose most expected boxes from the string table itself, so
 * they check the choice of ids and the layout; the two tests at the end compare literal texts
 * instead. The recorded boxes and the hook's counters are static and outlive a test, so SetUp
 * clears the boxes and the call count, and a test that loops clears the boxes again for each case.
 */
#include "foundation/messages/error_report.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

#include "resources/string_ids.h"
#include "tests/foundation/messages/box_recorder.h"

using base::ReportError;
using base::ShowErrorBox;

namespace {

constexpr LANGID kEnglish = 1033;
constexpr LANGID kGerman = 1031;
// MB_OK is zero and adds no bit; it only names the button set. The icon bit depends on the kind
// and is added in Expected.
constexpr UINT kBaseFlags = MB_TASKMODAL | MB_SETFOREGROUND | MB_OK;

// Counts the calls of the close hook and how many boxes had been shown by then.
struct CloseLog {
  // The accessors return references to function-local statics, so one function serves to count,
  // read and reset. A plain function pointer such as Close can carry no object, hence the static
  // state.
  static int& calls() {
    static int n = 0;
    return n;
  }
  // Holds 0 after a call if the hook ran before the first box was recorded, and 1 if it ran after
  // it.
  static size_t& boxesBefore() {
    static size_t n = 0;
    return n;
  }
  // Starts as true, the opposite of what the test expects. SetUp does not reset it, so it says
  // something about the current test only once calls() has shown that the hook ran.
  static bool& includingSummary() {
    static bool value = true;
    return value;
  }
  static void Close(bool including) {
    ++calls();
    boxesBefore() = BoxTest::boxes().size();
    includingSummary() = including;
  }
};

class ErrorReportTest : public BoxTest, public testing::WithParamInterface<LANGID> {
 protected:
  // The base has to run first for its record and module to be in place. UseLanguage then assigns
  // to the module object the base installed, so the pointer given to SetStringModule stays valid
  // and only its content changes.
  void SetUp() override {
    BoxTest::SetUp();
    UseLanguage(GetParam());
    CloseLog::calls() = 0;
    // The setter hands back the hook it replaces; TearDown puts it back so that later tests in the
    // same process do not reach CloseLog.
    previous_close_ = base::SetCloseReportWindowsFunction(&CloseLog::Close);
  }
  void TearDown() override {
    base::SetCloseReportWindowsFunction(previous_close_);
    BoxTest::TearDown();
  }

  // The box that the report of (code, operation) must show, composed from the table's texts.
  ShownBox Expected(uint32_t message, uint32_t reason, uint32_t code, int kind) const {
    // The title begins with the product title and a colon, and the branches below append the word
    // for the kind, giving for example "Baitward Thunderbird Extension: Error".
    ShownBox box{Text(message), Text(IDS_PRODUCT_TITLE) + L": ", kBaseFlags};
    // A reason id of 0 means no reason line at all, not an empty one.
    if (reason) box.text += L"\r\n" + Text(IDS_REASON) + L": " + Text(reason);
    // Only an error shows its code. A kind that is neither error nor information takes the last
    // branch and counts as a warning.
    if (kind == base::kMessageError) {
      std::wostringstream line;
      // setw holds for the next output only, so it must come after the literal "0x", or the
      // padding would go there. Code 19 gives "0x0013"; a code with more than four digits is not
      // cut.
      line << L": 0x" << std::hex << std::uppercase << std::setw(4) << std::setfill(L'0') << code
           << L"\r\n";
      box.text += L"\r\n\r\n" + Text(IDS_ERROR_CODE) + line.str();
      box.title += Text(IDS_KIND_ERROR);
      box.flags |= MB_ICONERROR;
    } else if (kind == base::kMessageInformation) {
      box.title += Text(IDS_KIND_INFORMATION);
      box.flags |= MB_ICONINFORMATION;
    } else {
      box.title += Text(IDS_KIND_WARNING);
      box.flags |= MB_ICONWARNING;
    }
    return box;
  }

  // A failed ASSERT leaves only this helper, which is enough to keep boxes()[0] from being read
  // when nothing was recorded. The calling loop goes on with its next case, and what tells the
  // cases apart.
  void ExpectOneBox(const ShownBox& expected, const std::string& what) {
    ASSERT_EQ(1u, boxes().size()) << what;
    EXPECT_EQ(expected.text, boxes()[0].text) << what;
    EXPECT_EQ(expected.title, boxes()[0].title) << what;
    EXPECT_EQ(expected.flags, boxes()[0].flags) << what;
  }

 private:
  base::CloseReportWindowsFunction previous_close_ = nullptr;
};

// One row: the two arguments of ReportError, then the message id, reason id and kind that must
// come out. A reason of 0 stands for a box without a reason line.
struct ReportCase {
  int code;
  int operation;
  uint32_t message;
  uint32_t reason;
  int kind;
};

constexpr int kError = base::kMessageError;
constexpr int kWarning = base::kMessageWarning;
constexpr int kInfo = base::kMessageInformation;

// Every known code; codes without their own message under both operations with a default.
const ReportCase kReportCases[] = {
    {1, 1, IDS_CHECK_FAILED, 0, kError},
    {1, 2, IDS_STATUS_FAILED, 0, kError},
    {15, 1, IDS_CHECK_FAILED, IDS_MAIL_NOT_OPENED, kError},
    {16, 2, IDS_STATUS_FAILED, IDS_MAIL_NOT_OPENED, kError},
    {17, 1, IDS_CHECK_FAILED, IDS_MAIL_NOT_OPENED, kError},
    {23, 2, IDS_STATUS_FAILED, IDS_MAIL_NOT_OPENED, kError},
    {18, 1, IDS_CHECK_FAILED, IDS_REASON_NO_EXPLORER, kError},
    {19, 1, IDS_CHECK_FAILED, IDS_REASON_NO_HEADER, kError},
    {19, 2, IDS_STATUS_FAILED, IDS_REASON_NO_HEADER, kError},
    {20, 1, IDS_CHECK_FAILED, IDS_REASON_NO_FOLDER, kError},
    {21, 2, IDS_STATUS_FAILED, IDS_REASON_NO_FOLDER, kError},
    {22, 1, IDS_CHECK_FAILED, IDS_REASON_NO_FOLDER, kError},
    {33, 1, IDS_STATUS_REPORT_NOT_BUILT, 0, kError},
    {34, 1, IDS_STATUS_REPORT_NOT_SHOWN, 0, kError},
    {35, 1, IDS_UNHANDLED_EXCEPTION, 0, kError},
    {49, 0, IDS_CANNOT_DELETE_ALL, 0, kError},
    {50, 0, IDS_TEST_REPORT_NOT_SHOWN, 0, kError},
    {51, 0, IDS_CANNOT_DELETE_MAIL, 0, kError},
    {52, 0, IDS_PHISHING_FOLDER_NOT_OPENED, 0, kError},
    {53, 1, IDS_PHISHING_FOLDER_NOT_OPENED, 0, kError},
    {54, 2, IDS_PHISHING_FOLDER_NOT_OPENED, 0, kError},
    {55, 1, IDS_CHECK_FAILED, IDS_REASON_NO_FOLDER_POP3, kError},
    {4113, 1, IDS_CHECK_NOT_POSSIBLE, IDS_REASON_NO_MAIL, kWarning},
    {4114, 1, IDS_CHECK_NOT_POSSIBLE, IDS_REASON_NO_FOLDER, kWarning},
    {4114, 2, IDS_STATUS_NOT_AVAILABLE, IDS_REASON_NO_FOLDER, kWarning},
    {4115, 1, IDS_CHECK_NOT_POSSIBLE, IDS_REASON_NO_MAIL_SELECTED, kWarning},
    {4115, 2, IDS_STATUS_NOT_AVAILABLE, IDS_REASON_NO_MAIL_SELECTED, kWarning},
    {4116, 1, IDS_CHECK_NOT_POSSIBLE, IDS_REASON_SEVERAL_MAILS, kWarning},
    {4117, 2, IDS_STATUS_NOT_AVAILABLE, IDS_REASON_NO_FOLDER, kWarning},
    {4118, 1, IDS_CHECK_NOT_POSSIBLE, IDS_REASON_NO_FOLDER_POP3, kWarning},
    {8209, 0, IDS_PHISHING_FOLDER_EMPTY, 0, kInfo},
    {8210, 1, IDS_CLOSE_TEST_REPORT_FIRST, 0, kInfo},
    {8211, 0, IDS_CLOSE_DETAILS_FIRST, 0, kInfo},
};

// Clears the record for each row because ExpectOneBox demands exactly one box. Row {4115, 2}, for
// example, must give the text of IDS_STATUS_NOT_AVAILABLE with the reason line for no selected
// mail, the warning icon and no code line.
TEST_P(ErrorReportTest, EveryKnownCode) {
  for (const ReportCase& c : kReportCases) {
    boxes().clear();
    const std::string what = "code " + std::to_string(c.code) + " operation " +
                             std::to_string(c.operation);
    EXPECT_TRUE(ReportError(c.code, c.operation)) << what;
    ExpectOneBox(Expected(c.message, c.reason, c.code, c.kind), what);
  }
}

// Many of these codes sit right beside known ones: 14 and 24 around 15 to 23, 4112 and 4119 around
// 4113 to 4118, 8208 and 8212 around 8209 to 8211. Operation 1 has a default message, so the
// refusal comes from the code and not from a missing text.
TEST_P(ErrorReportTest, UnknownCodesShowNothing) {
  for (int code : {0, -1, 2, 14, 24, 4096, 4112, 4119, 8191, 8208, 8212, 65535}) {
    EXPECT_FALSE(ReportError(code, 1)) << code;
  }
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(0, CloseLog::calls());
}

// A code that relies on the default message has none under operation 0: nothing can be shown,
// and the report still counts as made.
TEST_P(ErrorReportTest, NoDefaultMessageWithoutOperation) {
  // True from ReportError therefore means that the code is known, not that the user saw a box.
  // Codes with a message of their own, such as 8209, do show under operation 0.
  EXPECT_TRUE(ReportError(4115, 0));
  EXPECT_TRUE(ReportError(1, 0));
  EXPECT_TRUE(boxes().empty());
}

// ReportError returns true even for IDCANCEL, whereas ShowErrorBox passes the answer on: false for
// IDCANCEL, true for IDOK.
TEST_P(ErrorReportTest, ReportIsMadeWhateverTheBoxAnswers) {
  answer() = IDCANCEL;
  EXPECT_TRUE(ReportError(8209, 0));
  EXPECT_EQ(1u, boxes().size());
  EXPECT_FALSE(ShowErrorBox(IDS_PHISHING_FOLDER_EMPTY, 0, 8209, base::kMessageInformation));
  answer() = IDOK;
  EXPECT_TRUE(ShowErrorBox(IDS_PHISHING_FOLDER_EMPTY, 0, 8209, base::kMessageInformation));
}

// The hook copies the number of recorded boxes when it is called, so 0 proves that it ran before
// the box. After the hook is removed a second box appears while the call count stays at 1.
TEST_P(ErrorReportTest, ReportWindowsCloseBeforeTheBoxButNotTheSummary) {
  ASSERT_TRUE(ReportError(19, 2));
  EXPECT_EQ(1, CloseLog::calls());
  EXPECT_EQ(0u, CloseLog::boxesBefore());
  EXPECT_FALSE(CloseLog::includingSummary());
  // Without a hook (no report windows yet) the box still shows.
  base::SetCloseReportWindowsFunction(nullptr);
  ASSERT_TRUE(ReportError(19, 2));
  EXPECT_EQ(2u, boxes().size());
  EXPECT_EQ(1, CloseLog::calls());
}

// Any text that cannot be loaded means no box, and the report windows stay as they are.
TEST_P(ErrorReportTest, MissingTextShowsNoBox) {
  // 95 serves as an id for which no text can be loaded. The reason is tried with two kinds because
  // an error box and a warning box are composed differently.
  EXPECT_FALSE(ShowErrorBox(95, 0, 1, base::kMessageError));                  // message
  EXPECT_FALSE(ShowErrorBox(IDS_CHECK_FAILED, 95, 1, base::kMessageError));   // reason
  EXPECT_FALSE(ShowErrorBox(IDS_CHECK_FAILED, 95, 1, base::kMessageWarning));
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(0, CloseLog::calls());

  // Without a module no text loads at all. ReportError still returns true because 8209 is a known
  // code, while ShowErrorBox returns false. The module is kept and put back within the test.
  base::ResourceModule* module = base::GetStringModule();
  base::SetStringModule(nullptr);
  EXPECT_TRUE(ReportError(8209, 0));
  EXPECT_FALSE(ShowErrorBox(IDS_PHISHING_FOLDER_EMPTY, 0, 8209, base::kMessageInformation));
  base::SetStringModule(module);
  EXPECT_TRUE(boxes().empty());
}

// The cases cover the padding (0 and 0x13), a code that just fills four digits (0xABCD), one that
// needs five, and the largest 32-bit value with eight.
TEST_P(ErrorReportTest, CodeLineHasAtLeastFourUpperCaseDigits) {
  struct Case {
    uint32_t code;
    const wchar_t* line;
  };
  for (const Case& c : {Case{0, L": 0x0000\r\n"}, Case{0x13, L": 0x0013\r\n"},
                        Case{0xABCD, L": 0xABCD\r\n"}, Case{0x12345, L": 0x12345\r\n"},
                        Case{0xFFFFFFFF, L": 0xFFFFFFFF\r\n"}}) {
    boxes().clear();
    ASSERT_TRUE(ShowErrorBox(IDS_CHECK_FAILED, 0, c.code, base::kMessageError));
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ(Text(IDS_CHECK_FAILED) + L"\r\n\r\n" + Text(IDS_ERROR_CODE) + c.line,
              boxes()[0].text);
  }
}

// Kinds outside the three constants must look exactly like kWarning, so code 7 must not appear in
// the text. IDS_REASON is passed as the reason too, which makes label and reason the same text.
TEST_P(ErrorReportTest, AnyOtherKindIsAWarning) {
  for (int kind : {1, 3, -1}) {
    boxes().clear();
    ASSERT_TRUE(ShowErrorBox(IDS_CHECK_NOT_POSSIBLE, IDS_REASON, 7, kind));
    ExpectOneBox(Expected(IDS_CHECK_NOT_POSSIBLE, IDS_REASON, 7, kWarning), std::to_string(kind));
  }
}

// Runs each TEST_P of the fixture once per language. The generated suffixes must be unique and
// consist of letters, digits or underscores, as googletest requires of test names.
INSTANTIATE_TEST_SUITE_P(BothLanguages, ErrorReportTest, testing::Values(kEnglish, kGerman),
                         [](const testing::TestParamInfo<LANGID>& info) {
                           return info.param == kEnglish ? std::string("English")
                                                         : std::string("German");
                         });

// The cases spelled out, so that a wrong text in the table shows as well as a wrong composition.
class ErrorReportTextTest : public BoxTest {};

// The four reports are made without clearing in between, so the index in boxes() is the order of
// the calls: warning, error, information, then an error without a reason.
TEST_F(ErrorReportTextTest, EnglishBoxes) {
  UseLanguage(kEnglish);
  ASSERT_TRUE(ReportError(4115, 1));
  ASSERT_TRUE(ReportError(19, 2));
  ASSERT_TRUE(ReportError(8209, 0));
  ASSERT_TRUE(ReportError(33, 1));
  ASSERT_EQ(4u, boxes().size());
  EXPECT_EQ(L"Email cannot be checked.\r\nReason: No email selected.", boxes()[0].text);
  EXPECT_EQ(L"Baitward Thunderbird Extension: Warning!", boxes()[0].title);
  EXPECT_EQ(kBaseFlags | MB_ICONWARNING, boxes()[0].flags);
  // Code 19 is 0x13, padded to four digits. A blank line separates the reason from the code line,
  // and the text ends with a line break.
  EXPECT_EQ(L"Error occured while trying to display the status.\r\nReason: No email header "
            L"available.\r\n\r\nError code: 0x0013\r\n",
            boxes()[1].text);
  EXPECT_EQ(L"Baitward Thunderbird Extension: Error", boxes()[1].title);
  EXPECT_EQ(kBaseFlags | MB_ICONERROR, boxes()[1].flags);
  EXPECT_EQ(L"The Phishing folder is already empty.", boxes()[2].text);
  EXPECT_EQ(L"Baitward Thunderbird Extension: Information", boxes()[2].title);
  EXPECT_EQ(kBaseFlags | MB_ICONINFORMATION, boxes()[2].flags);
  // 33 has no English text: an empty message line, then the code line.
  EXPECT_EQ(L"\r\n\r\nError code: 0x0021\r\n", boxes()[3].text);
}

// Same four reports as in the English test. The information title is the same in both languages,
// and code 33 does have a German text, so its box starts with a message instead of an empty line.
TEST_F(ErrorReportTextTest, GermanBoxes) {
  UseLanguage(kGerman);
  ASSERT_TRUE(ReportError(4115, 1));
  ASSERT_TRUE(ReportError(19, 2));
  ASSERT_TRUE(ReportError(8209, 0));
  ASSERT_TRUE(ReportError(33, 1));
  ASSERT_EQ(4u, boxes().size());
  EXPECT_EQ(L"E-Mail kann nicht geprüft werden.\r\nGrund: Es ist keine E-Mail ausgewählt.",
            boxes()[0].text);
  EXPECT_EQ(L"Baitward Thunderbird Extension: Achtung!", boxes()[0].title);
  EXPECT_EQ(L"Es ist ein Fehler beim Anzeigen des Status aufgetreten.\r\nGrund: Der "
            L"E-Mail-Header fehlt.\r\n\r\nFehlercode: 0x0013\r\n",
            boxes()[1].text);
  EXPECT_EQ(L"Baitward Thunderbird Extension: Fehler", boxes()[1].title);
  EXPECT_EQ(L"Der Phishingordner ist bereits leer!", boxes()[2].text);
  EXPECT_EQ(L"Baitward Thunderbird Extension: Information", boxes()[2].title);
  EXPECT_EQ(L"Bei der Erstellung des Statusberichts ist ein Fehler aufgetreten.\r\n\r\n"
            L"Fehlercode: 0x0021\r\n",
            boxes()[3].text);
}

}  // namespace

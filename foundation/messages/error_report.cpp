/*
 * Turns an error code and an operation into a modal message box. ReportError looks the code up in
 * a fixed table, derives the kind from the code's number range, picks message and reason, and
 * leaves the box to ShowErrorBox. That function first loads its texts, then has the report windows
 * closed through an installable callback, and only then shows the box, so a text that fails to
 * load leaves those windows open.
 */
#include "foundation/messages/error_report.h"

#include <memory>
#include <new>
#include <string>

#include "foundation/base/platform.h"
#include "foundation/base/resource_module.h"
#include "foundation/messages/message_box.h"
#include "resources/string_ids.h"

namespace base {

namespace {

// Row of the code table. With messageId 0 the wording depends on the caller's operation, so the
// same code can read differently for a mail check and a status display.
struct ErrorReportEntry {
  int code;
  uint32_t messageId;  // 0: the default message of the operation
  uint32_t reasonId;   // 0: no reason line
};

// A code with its own message shows no reason.
constexpr ErrorReportEntry kErrorReportTable[] = {
    {1, 0, 0},
    {15, 0, IDS_MAIL_NOT_OPENED},
    {16, 0, IDS_MAIL_NOT_OPENED},
    {17, 0, IDS_MAIL_NOT_OPENED},
    {18, 0, IDS_REASON_NO_EXPLORER},
    {19, 0, IDS_REASON_NO_HEADER},
    {20, 0, IDS_REASON_NO_FOLDER},
    {21, 0, IDS_REASON_NO_FOLDER},
    {22, 0, IDS_REASON_NO_FOLDER},
    {23, 0, IDS_MAIL_NOT_OPENED},
    {33, IDS_STATUS_REPORT_NOT_BUILT, 0},
    {34, IDS_STATUS_REPORT_NOT_SHOWN, 0},
    {35, IDS_UNHANDLED_EXCEPTION, 0},
    {49, IDS_CANNOT_DELETE_ALL, 0},
    {50, IDS_TEST_REPORT_NOT_SHOWN, 0},
    {51, IDS_CANNOT_DELETE_MAIL, 0},
    {52, IDS_PHISHING_FOLDER_NOT_OPENED, 0},
    {53, IDS_PHISHING_FOLDER_NOT_OPENED, 0},
    {54, IDS_PHISHING_FOLDER_NOT_OPENED, 0},
    {55, 0, IDS_REASON_NO_FOLDER_POP3},
    {4113, 0, IDS_REASON_NO_MAIL},
    {4114, 0, IDS_REASON_NO_FOLDER},
    {4115, 0, IDS_REASON_NO_MAIL_SELECTED},
    {4116, 0, IDS_REASON_SEVERAL_MAILS},
    {4117, 0, IDS_REASON_NO_FOLDER},
    {4118, 0, IDS_REASON_NO_FOLDER_POP3},
    {8209, IDS_PHISHING_FOLDER_EMPTY, 0},
    {8210, IDS_CLOSE_TEST_REPORT_FIRST, 0},
    {8211, IDS_CLOSE_DETAILS_FIRST, 0},
};

// Null until a function is installed; both callers test it before the call.
CloseReportWindowsFunction g_closeReportWindows = nullptr;

// Linear search for the first row with this code. The result points into the constant table, so it
// stays valid and must not be freed; null means the code is unknown.
const ErrorReportEntry* FindEntry(int code) {
  for (const ErrorReportEntry& entry : kErrorReportTable)
    if (entry.code == code) return &entry;
  return nullptr;
}

// The range of the code decides the kind: 15 is an error, 4113 a warning, 8209 information. Codes
// outside both ranges, such as 0 and 4096, also count as information.
int KindOfCode(int code) {
  if (code >= 1 && code <= 4095) return kMessageError;
  if (code >= 4097 && code <= 8191) return kMessageWarning;
  return kMessageInformation;
}

// 0 for an operation without a default message: its text cannot be loaded, so no box shows.
uint32_t DefaultMessage(int operation, int kind) {
  if (operation == kOperationCheckMail)
    return kind == kMessageError ? IDS_CHECK_FAILED : IDS_CHECK_NOT_POSSIBLE;
  if (operation == kOperationShowStatus)
    return kind == kMessageError ? IDS_STATUS_FAILED : IDS_STATUS_NOT_AVAILABLE;
  return 0;
}

// Appends text id to out; false when it cannot be loaded.
bool AppendText(uint32_t id, std::wstring* out) {
  wchar_t* loaded = nullptr;
  if (!LoadResString(id, &loaded)) return false;
  // Takes ownership of the loaded array, so it is freed even when append throws.
  std::unique_ptr<wchar_t[]> text(loaded);
  out->append(text.get());
  return true;
}

// ": 0x" and at least four upper-case hexadecimal digits, then a line break.
std::wstring CodeLine(uint32_t code) {
  // Digits are taken from the low end and put in front, so 33 gives "1", then "21", and the
  // padding makes it "0021". The do loop runs at least once, so 0 still yields a digit.
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring digits;
  do {
    digits.insert(digits.begin(), kDigits[code & 0xF]);
    code >>= 4;
  } while (code != 0);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), L'0');
  return L": 0x" + digits + L"\r\n";
}

}  // namespace

CloseReportWindowsFunction SetCloseReportWindowsFunction(CloseReportWindowsFunction function) {
  CloseReportWindowsFunction previous = g_closeReportWindows;
  g_closeReportWindows = function;
  return previous;
}

void CloseReportWindows(bool includingSummary) {
  if (CloseReportWindowsFunction function = g_closeReportWindows) function(includingSummary);
}

namespace {

// The box's texts and flags; false when a text cannot be loaded.
bool ComposeErrorBox(uint32_t textId, uint32_t reasonId, uint32_t errorCode, int kind,
                     std::wstring* titleOut, std::wstring* bodyOut, UINT* flagsOut) {
  std::wstring& title = *titleOut;
  std::wstring& body = *bodyOut;
  // Any failed load returns at once and may leave title and body half filled; ShowErrorBox then
  // drops them.
  if (!AppendText(IDS_PRODUCT_TITLE, &title)) return false;
  if (!AppendText(textId, &body)) return false;
  UINT flags = MB_TASKMODAL | MB_SETFOREGROUND | MB_OK;
  if (reasonId != 0) {
    body.append(L"\r\n");
    if (!AppendText(IDS_REASON, &body)) return false;
    body.append(L": ");
    if (!AppendText(reasonId, &body)) return false;
  }
  uint32_t kindWord;
  if (kind == kMessageError) {
    flags |= MB_ICONERROR;
    body.append(L"\r\n\r\n");
    if (!AppendText(IDS_ERROR_CODE, &body)) return false;
    body.append(CodeLine(errorCode));
    kindWord = IDS_KIND_ERROR;
  } else if (kind == kMessageInformation) {
    flags |= MB_ICONINFORMATION;
    kindWord = IDS_KIND_INFORMATION;
  } else {
    flags |= MB_ICONWARNING;
    kindWord = IDS_KIND_WARNING;
  }
  title.append(L": ");
  if (!AppendText(kindWord, &title)) return false;
  *flagsOut = flags;
  return true;
}

}  // namespace

bool ShowErrorBox(uint32_t textId, uint32_t reasonId, uint32_t errorCode, int kind) {
  std::wstring title;
  std::wstring body;
  UINT flags = 0;
  // Running out of memory while composing is treated like a text that cannot be loaded.
  try {
    if (!ComposeErrorBox(textId, reasonId, errorCode, kind, &title, &body, &flags)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The box is task-modal: report windows left open would sit unusable behind it.
  if (g_closeReportWindows) g_closeReportWindows(false);
  return ShowMessageBox(body.c_str(), title.c_str(), flags) == IDOK;
}

// Code 4115 for kOperationCheckMail is a warning, so it shows IDS_CHECK_NOT_POSSIBLE with the
// reason IDS_REASON_NO_MAIL_SELECTED; code 33 shows IDS_STATUS_REPORT_NOT_BUILT whatever the
// operation.
bool ReportError(int code, int operation) {
  const ErrorReportEntry* entry = FindEntry(code);
  if (!entry) return false;
  const int kind = KindOfCode(code);
  const uint32_t message = entry->messageId != 0 ? entry->messageId : DefaultMessage(operation, kind);
  const uint32_t reason = entry->messageId != 0 ? 0 : entry->reasonId;
  ShowErrorBox(message, reason, static_cast<uint32_t>(code), kind);
  return true;
}

}  // namespace base

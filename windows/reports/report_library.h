// The report library "Quorvane.dll", beside the component: it draws the report windows (status
// report, message window, run summary, e-mail details, WHOIS and statistics) and tells the
// component what the user does in them. Its one export is CreateQuorvane; everything else is a
// virtual member function of an object it makes or of an interface the component implements.
// The library is a binary of its own, so these classes are a binary interface and their layout
// is fixed:
//   - the slots are the declared operations in declaration order, from 0; a slot the library
//     keeps for itself is a placeholder (Reserved<slot>) that nobody calls;
//   - there is no virtual destructor (the Itanium ABI would give it two slots): windows go back
//     with their Release, and the destructors here are protected so that nobody deletes one;
//   - member functions are thiscall, the export is cdecl; bool is one byte;
//   - texts are terminated UTF-16; the library copies texts, rows, name lists and PNG bytes
//     during the call, so the caller frees or reuses them at once;
//   - the first argument of every event is the calling window, as void*: the address of the
//     window interface the library handed out, to be compared by address.
//
// Threads: the user-interface thread only. Events come from its message loop or from inside a
// RunModal, which returns when its window has closed. Ownership: each creator hands out a new
// window owned by the caller until its Release; the e-mail details' content belongs to its
// window; event sinks and the statistics source stay the component's and must outlive the
// windows they are handed to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/platform.h"

#if defined(_WIN32) && defined(__i386__)
#define BAITWARD_REPORT_CALL __attribute__((thiscall))
#define BAITWARD_REPORT_EXPORT_CALL __attribute__((cdecl))
#else
#define BAITWARD_REPORT_CALL
#define BAITWARD_REPORT_EXPORT_CALL
#endif

namespace windows {

static_assert(sizeof(bool) == 1, "the library's bool is one byte");

// ---- Row records and images, handed by address ---------------------------------------------

// Codes of a status report's link row.
enum StatusLinkDanger : uint32_t { kLinkDangerNone = 0, kLinkDangerMarked = 2 };
enum StatusLinkType : uint32_t {
  kLinkTypeUnknown = 0,
  kLinkTypeAnchor = 1,
  kLinkTypeArea = 2,
  kLinkTypeForm = 3,
};
enum StatusLinkTarget : uint32_t {
  kLinkTargetUnknown = 0,
  kLinkTargetHttp = 1,
  kLinkTargetHttps = 2,
  kLinkTargetJavaScript = 3,
};
enum StatusLinkContent : uint32_t {
  kLinkContentUnknown = 0,
  kLinkContentText = 1,
  kLinkContentImage = 2,
};

// The name lists of the status report, indexed by the codes above.
inline constexpr size_t kLinkTypeNameCount = 4;
inline constexpr size_t kLinkTargetNameCount = 4;
inline constexpr size_t kLinkContentNameCount = 3;
using LinkTypeNames = const wchar_t* const[kLinkTypeNameCount];
using LinkTargetNames = const wchar_t* const[kLinkTargetNameCount];
using LinkContentNames = const wchar_t* const[kLinkContentNameCount];

// One domain of the status report. Texts may be null (nothing shown there).
struct StatusDomainRow {
  const wchar_t* name;
  const wchar_t* countryCode;  // the WHOIS country code
  const void* flagPng;         // PNG bytes of the host country's flag
  uint32_t flagPngSize;
  const wchar_t* popularity;
  const wchar_t* ownerName;
  const wchar_t* ownerAddress;
  bool hasWhoisResponse;  // the WHOIS button has something to show for it
  uint8_t padding[3];
};

// One link of the status report, under the domain row of the handle it is added with.
struct StatusLinkRow {
  const wchar_t* text;
  const wchar_t* location;  // the URL
  uint32_t danger;          // StatusLinkDanger
  uint32_t type;            // StatusLinkType
  uint32_t target;          // StatusLinkTarget
  uint32_t content;         // StatusLinkContent
};

// One domain of the e-mail details; valid is false for the row of links without a domain.
struct DetailsDomainRow {
  const wchar_t* name;
  bool valid;
  uint8_t padding[3];
  const wchar_t* ownerName;
  const wchar_t* ownerAddress;
  const wchar_t* spare;  // always " "
  const wchar_t* countryName;
  const void* flagPng;
  uint32_t flagPngSize;
  const wchar_t* age;         // null without a record
  const wchar_t* popularity;  // null without a record
  uint32_t reserved;          // always 0
};

// One link of the e-mail details.
struct DetailsLinkRow {
  uint32_t domainHandle;  // the handle AddDomainRow gave for the link's domain row
  const wchar_t* url;
  const wchar_t* text;  // " " when the link has none
  uint32_t reserved;    // always 0
  uint32_t danger;      // StatusLinkDanger
  uint32_t count;       // how often the same URL and text occurred in the mail
};

// An image the statistics source describes into a record the library provides: PNG bytes
// (kind 1), or a resource of a module (kind 0: data is the module handle, sizeOrId the
// resource id, typeCode the resource type; code 3 names an icon, loaded as the icon group of
// that id).
enum ReportImageKind : uint32_t { kReportImageResource = 0, kReportImagePng = 1 };
inline constexpr uint32_t kReportImageTypeIcon = 3;
struct ReportImage {
  uint32_t kind;       // ReportImageKind
  const void* data;    // kind 1: the PNG bytes; kind 0: the module (HMODULE)
  uint32_t sizeOrId;   // kind 1: the PNG size in bytes; kind 0: the resource id
  uint32_t typeCode;   // kind 0 only (kind 1 leaves it unwritten)
};

static_assert(sizeof(void*) == 4, "the report library is a 32-bit binary");
static_assert(sizeof(StatusDomainRow) == 32, "StatusDomainRow layout");
static_assert(offsetof(StatusDomainRow, countryCode) == 4, "StatusDomainRow layout");
static_assert(offsetof(StatusDomainRow, flagPng) == 8, "StatusDomainRow layout");
static_assert(offsetof(StatusDomainRow, flagPngSize) == 12, "StatusDomainRow layout");
static_assert(offsetof(StatusDomainRow, popularity) == 16, "StatusDomainRow layout");
static_assert(offsetof(StatusDomainRow, ownerName) == 20, "StatusDomainRow layout");
static_assert(offsetof(StatusDomainRow, ownerAddress) == 24, "StatusDomainRow layout");
static_assert(offsetof(StatusDomainRow, hasWhoisResponse) == 28, "StatusDomainRow layout");
static_assert(sizeof(StatusLinkRow) == 24, "StatusLinkRow layout");
static_assert(offsetof(StatusLinkRow, location) == 4, "StatusLinkRow layout");
static_assert(offsetof(StatusLinkRow, danger) == 8, "StatusLinkRow layout");
static_assert(offsetof(StatusLinkRow, type) == 12, "StatusLinkRow layout");
static_assert(offsetof(StatusLinkRow, target) == 16, "StatusLinkRow layout");
static_assert(offsetof(StatusLinkRow, content) == 20, "StatusLinkRow layout");
static_assert(sizeof(DetailsDomainRow) == 44, "DetailsDomainRow layout");
static_assert(offsetof(DetailsDomainRow, valid) == 4, "DetailsDomainRow layout");
static_assert(offsetof(DetailsDomainRow, ownerName) == 8, "DetailsDomainRow layout");
static_assert(offsetof(DetailsDomainRow, ownerAddress) == 12, "DetailsDomainRow layout");
static_assert(offsetof(DetailsDomainRow, spare) == 16, "DetailsDomainRow layout");
static_assert(offsetof(DetailsDomainRow, countryName) == 20, "DetailsDomainRow layout");
static_assert(offsetof(DetailsDomainRow, flagPng) == 24, "DetailsDomainRow layout");
static_assert(offsetof(DetailsDomainRow, flagPngSize) == 28, "DetailsDomainRow layout");
static_assert(offsetof(DetailsDomainRow, age) == 32, "DetailsDomainRow layout");
static_assert(offsetof(DetailsDomainRow, popularity) == 36, "DetailsDomainRow layout");
static_assert(offsetof(DetailsDomainRow, reserved) == 40, "DetailsDomainRow layout");
static_assert(sizeof(DetailsLinkRow) == 24, "DetailsLinkRow layout");
static_assert(offsetof(DetailsLinkRow, url) == 4, "DetailsLinkRow layout");
static_assert(offsetof(DetailsLinkRow, text) == 8, "DetailsLinkRow layout");
static_assert(offsetof(DetailsLinkRow, reserved) == 12, "DetailsLinkRow layout");
static_assert(offsetof(DetailsLinkRow, danger) == 16, "DetailsLinkRow layout");
static_assert(offsetof(DetailsLinkRow, count) == 20, "DetailsLinkRow layout");
static_assert(sizeof(ReportImage) == 16, "ReportImage layout");
static_assert(offsetof(ReportImage, data) == 4, "ReportImage layout");
static_assert(offsetof(ReportImage, sizeOrId) == 8, "ReportImage layout");
static_assert(offsetof(ReportImage, typeCode) == 12, "ReportImage layout");

// ---- Interfaces the component implements ----------------------------------------------------

// Events of the status report, the message window and the run summary, registered with the
// factory. The places that carry a number only (slots 2, 9 and 11) ask for no action.
class ReportEvents {
 public:
  virtual void BAITWARD_REPORT_CALL OnStatusReportClosed(void* window) = 0;         // 0
  virtual void BAITWARD_REPORT_CALL OnHelp(void* window) = 0;                       // 1
  virtual void BAITWARD_REPORT_CALL OnNotice2(void* window, uint32_t value) = 0;    // 2
  virtual void BAITWARD_REPORT_CALL OnWebSite(void* window) = 0;                    // 3
  virtual void BAITWARD_REPORT_CALL OnLinkClicked(void* window, const wchar_t* url) = 0;
  virtual void BAITWARD_REPORT_CALL OnWhoisRequested(void* window, const wchar_t* domain) = 0;
  virtual void BAITWARD_REPORT_CALL OnDetailsRequested(void* window) = 0;           // 6
  virtual void BAITWARD_REPORT_CALL OnDeleteRequested(void* window) = 0;            // 7
  virtual void BAITWARD_REPORT_CALL OnRatingRequested(void* window) = 0;            // 8
  virtual void BAITWARD_REPORT_CALL OnNotice9(void* window, uint32_t value) = 0;    // 9
  virtual void BAITWARD_REPORT_CALL OnMessageClosed(void* window) = 0;              // 10
  virtual void BAITWARD_REPORT_CALL OnNotice11(void* window, uint32_t value) = 0;   // 11
  virtual void BAITWARD_REPORT_CALL OnSummaryClosed(void* window) = 0;              // 12
  // The user closes the status report; a set cancel flag keeps it open.
  virtual void BAITWARD_REPORT_CALL OnStatusReportClosing(void* window, bool* cancel) = 0;

 protected:
  ~ReportEvents() = default;
};

class EmailDetailsEvents {
 public:
  virtual void BAITWARD_REPORT_CALL OnClosed(void* window) = 0;
  virtual void BAITWARD_REPORT_CALL OnRatePhishing(void* window) = 0;
  virtual void BAITWARD_REPORT_CALL OnRateNotPhishing(void* window) = 0;
  virtual void BAITWARD_REPORT_CALL OnHelp(void* window) = 0;
  // The user asks to close; the window closes only when the component calls its Close.
  virtual void BAITWARD_REPORT_CALL OnCloseRequested(void* window) = 0;
  virtual void BAITWARD_REPORT_CALL OnWhoisRequested(void* window, const wchar_t* domain) = 0;

 protected:
  ~EmailDetailsEvents() = default;
};

class WhoisEvents {
 public:
  virtual void BAITWARD_REPORT_CALL OnClosed(void* window) = 0;
  virtual void BAITWARD_REPORT_CALL OnHelp(void* window) = 0;
  virtual void BAITWARD_REPORT_CALL OnCloseRequested(void* window) = 0;

 protected:
  ~WhoisEvents() = default;
};

class StatisticsEvents {
 public:
  virtual void BAITWARD_REPORT_CALL OnClosed(void* window) = 0;
  virtual void BAITWARD_REPORT_CALL OnHelp(void* window) = 0;

 protected:
  ~StatisticsEvents() = default;
};

// The figures of the statistics window, read by the library while the window runs. Texts and
// images point into the source and live as long as it does.
class StatisticsSource {
 public:
  virtual void BAITWARD_REPORT_CALL GetMailCounts(uint32_t* total, uint32_t* phishing,
                                                  uint32_t* possiblyPhishing,
                                                  uint32_t* manualRating,
                                                  uint32_t* notPhishing) = 0;
  virtual uint32_t BAITWARD_REPORT_CALL GetPhishingFolderCount() = 0;
  virtual uint32_t BAITWARD_REPORT_CALL GetTransmittedData() = 0;
  virtual void BAITWARD_REPORT_CALL GetRequestCounts(uint32_t* local, uint32_t* global,
                                                     uint32_t* whoisServer) = 0;
  // Null for an id outside the text table or a text that does not load.
  virtual const wchar_t* BAITWARD_REPORT_CALL GetText(uint32_t id, uint32_t sub) = 0;
  virtual bool BAITWARD_REPORT_CALL GetResourceInfo(uint32_t index, ReportImage* image) = 0;
  // False at or past the last row; nothing is written then.
  virtual bool BAITWARD_REPORT_CALL GetTopDomain(uint32_t index, const wchar_t** domain,
                                                 ReportImage* flag, const wchar_t** country,
                                                 const wchar_t** owner, uint32_t* mails) = 0;

 protected:
  ~StatisticsSource() = default;
};

// ---- Windows the library makes --------------------------------------------------------------

// The long-lived status report of one mail. Slots 2 to 41 are its forty content places.
class StatusReportWindow {
 public:
  virtual void BAITWARD_REPORT_CALL Reserved0() = 0;
  virtual void BAITWARD_REPORT_CALL Release() = 0;
  virtual void BAITWARD_REPORT_CALL SetCategory(int32_t category) = 0;  // slot 2
  virtual void BAITWARD_REPORT_CALL SetRatingText(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetHelpText(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetHelpTip(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetCloseTip(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL Reserved7() = 0;
  virtual void BAITWARD_REPORT_CALL SetFromLabel(const wchar_t* text) = 0;  // slot 8
  virtual void BAITWARD_REPORT_CALL SetSender(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetNoLinksText(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetLinkCountFormat(const wchar_t* format) = 0;
  virtual void BAITWARD_REPORT_CALL SetLocationLabel(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetTextLabel(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetTypeLabel(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetTypeNames(const LinkTypeNames* names) = 0;  // slot 15
  virtual void BAITWARD_REPORT_CALL SetTargetLabel(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetTargetNames(const LinkTargetNames* names) = 0;
  virtual void BAITWARD_REPORT_CALL SetContentLabel(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetContentNames(const LinkContentNames* names) = 0;
  virtual void BAITWARD_REPORT_CALL SetHeadline(const wchar_t* text) = 0;  // slot 20
  virtual void BAITWARD_REPORT_CALL SetInstructions(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetDomainLabel(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetPopularityLabel(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetOwnerLabel(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetWhoisHint(const wchar_t* text) = 0;  // slot 25
  virtual void BAITWARD_REPORT_CALL SetWhoisButtonText(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetWhoisButtonTip(const wchar_t* text) = 0;
  // Announce the rows of the next fill; more rows than announced are still taken.
  virtual void BAITWARD_REPORT_CALL SetDomainRowCount(uint32_t count) = 0;
  virtual void BAITWARD_REPORT_CALL SetLinkRowCount(uint32_t count) = 0;
  virtual uint32_t BAITWARD_REPORT_CALL AddDomainRow(const StatusDomainRow* row) = 0;  // 30
  virtual void BAITWARD_REPORT_CALL AddLinkRow(uint32_t domainHandle,
                                               const StatusLinkRow* row) = 0;
  virtual void BAITWARD_REPORT_CALL SetNoLinksHint(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetDetailsText(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetDetailsTip(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetDeleteText(const wchar_t* text) = 0;  // slot 35
  virtual void BAITWARD_REPORT_CALL SetDeleteTip(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetRatingImage(const void* png, uint32_t size) = 0;
  virtual void BAITWARD_REPORT_CALL SetRatingButtonText(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetRatingButtonTip(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetOkText(const wchar_t* text) = 0;  // slot 40
  virtual void BAITWARD_REPORT_CALL SetOkTip(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL Reserved42() = 0;
  virtual void BAITWARD_REPORT_CALL Show() = 0;  // slot 43
  // Raises OnStatusReportClosed before it returns when the report was shown.
  virtual void BAITWARD_REPORT_CALL Hide() = 0;
  // Enable(false) gives true when the report is shown (and is now disabled).
  virtual bool BAITWARD_REPORT_CALL Enable(bool enable) = 0;
  virtual void BAITWARD_REPORT_CALL BeginUpdate() = 0;
  virtual void BAITWARD_REPORT_CALL EndUpdate() = 0;  // slot 47

 protected:
  ~StatusReportWindow() = default;
};

// A non-modal box for one text. kind: 0 information, 1 warning, 2 status.
class MessageWindow {
 public:
  virtual void BAITWARD_REPORT_CALL Reserved0() = 0;
  virtual void BAITWARD_REPORT_CALL Release() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved2() = 0;
  virtual void BAITWARD_REPORT_CALL Show(int32_t kind, const wchar_t* text,
                                         const wchar_t* title) = 0;
  // Raises OnMessageClosed before it returns when the window was shown.
  virtual void BAITWARD_REPORT_CALL Close() = 0;
  // True when no Close is needed (never shown, or closed). The argument is always 0.
  virtual bool BAITWARD_REPORT_CALL IsClosed(uint32_t zero) = 0;

 protected:
  ~MessageWindow() = default;
};

// The summary at the end of a check run. Rows 0 to 3: Not Phishing, Manual rating necessary,
// Possibly Phishing, Phishing.
class RunSummaryWindow {
 public:
  virtual void BAITWARD_REPORT_CALL Reserved0() = 0;
  virtual void BAITWARD_REPORT_CALL Release() = 0;
  virtual void BAITWARD_REPORT_CALL SetCloseText(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetHeadline(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetRow(int32_t index, uint32_t count,
                                           const wchar_t* label) = 0;
  virtual void BAITWARD_REPORT_CALL SetErrorRow(uint32_t count, const wchar_t* label) = 0;
  virtual void BAITWARD_REPORT_CALL SetNote(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL Show() = 0;
  // Raises OnSummaryClosed before it returns when the window was shown.
  virtual void BAITWARD_REPORT_CALL Close() = 0;
  virtual bool BAITWARD_REPORT_CALL IsClosed(uint32_t zero) = 0;

 protected:
  ~RunSummaryWindow() = default;
};

// The content of the e-mail details, owned by its window. Slots 11 to 23 and 25 to 27 are the
// library's own.
class EmailDetailsContent {
 public:
  virtual void BAITWARD_REPORT_CALL SetTitle(const wchar_t* text) = 0;  // slot 0
  virtual void BAITWARD_REPORT_CALL SetIcon(HICON icon) = 0;
  virtual void BAITWARD_REPORT_CALL SetActionText(const wchar_t* text) = 0;
  // category as the status report's; the two further arguments are always 0.
  virtual void BAITWARD_REPORT_CALL SetStatus(int32_t category, const wchar_t* text,
                                              uint32_t zero1, uint32_t zero2) = 0;
  virtual void BAITWARD_REPORT_CALL SetFrom(const wchar_t* text, const wchar_t* label) = 0;
  virtual void BAITWARD_REPORT_CALL SetSubject(const wchar_t* text, const wchar_t* label) = 0;
  virtual void BAITWARD_REPORT_CALL SetHelpText(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetFormat(const wchar_t* value, const wchar_t* label) = 0;
  // format holds two %u: the total number of links and the number of different ones.
  virtual void BAITWARD_REPORT_CALL SetLinksSummary(const wchar_t* format,
                                                    const wchar_t* label) = 0;
  virtual void BAITWARD_REPORT_CALL SetRatingButtons(const wchar_t* phishing,
                                                     const wchar_t* notPhishing) = 0;
  // Link, country, location, text, age, popularity, owner, invalid domain; each may be null.
  virtual void BAITWARD_REPORT_CALL SetColumnTitles(const wchar_t* link, const wchar_t* country,
                                                    const wchar_t* location, const wchar_t* text,
                                                    const wchar_t* age,
                                                    const wchar_t* popularity,
                                                    const wchar_t* owner,
                                                    const wchar_t* invalidDomain) = 0;  // 10
  virtual void BAITWARD_REPORT_CALL Reserved11() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved12() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved13() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved14() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved15() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved16() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved17() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved18() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved19() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved20() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved21() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved22() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved23() = 0;
  virtual void BAITWARD_REPORT_CALL AddLinkRow(uint32_t domainHandle,
                                               const DetailsLinkRow* row) = 0;  // slot 24
  virtual void BAITWARD_REPORT_CALL Reserved25() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved26() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved27() = 0;
  virtual uint32_t BAITWARD_REPORT_CALL AddDomainRow(const DetailsDomainRow* row) = 0;  // 28

 protected:
  ~EmailDetailsContent() = default;
};

class EmailDetailsWindow {
 public:
  virtual void BAITWARD_REPORT_CALL RunModal() = 0;  // slot 0
  // Raises OnClosed before it returns when the window was open.
  virtual void BAITWARD_REPORT_CALL Close() = 0;
  virtual void BAITWARD_REPORT_CALL Enable(bool enable) = 0;
  virtual void BAITWARD_REPORT_CALL Release() = 0;  // slot 3
  virtual void BAITWARD_REPORT_CALL Reserved4() = 0;
  virtual EmailDetailsContent* BAITWARD_REPORT_CALL GetContent() = 0;
  virtual void BAITWARD_REPORT_CALL SetEventSink(EmailDetailsEvents* sink) = 0;  // slot 6

 protected:
  ~EmailDetailsWindow() = default;
};

class WhoisWindow {
 public:
  virtual void BAITWARD_REPORT_CALL RunModal() = 0;  // slot 0
  virtual void BAITWARD_REPORT_CALL Close() = 0;
  virtual void BAITWARD_REPORT_CALL Release() = 0;
  virtual void BAITWARD_REPORT_CALL SetTitle(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetIcon(HICON icon) = 0;
  virtual void BAITWARD_REPORT_CALL SetHeading(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetExplanation(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetDomain(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetWhoisText(const wchar_t* text) = 0;
  virtual void BAITWARD_REPORT_CALL SetHelp(const wchar_t* text, const wchar_t* tip) = 0;
  virtual void BAITWARD_REPORT_CALL SetOk(const wchar_t* text, const wchar_t* tip) = 0;  // 10
  virtual void BAITWARD_REPORT_CALL Reserved11() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved12() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved13() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved14() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved15() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved16() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved17() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved18() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved19() = 0;
  virtual void BAITWARD_REPORT_CALL Reserved20() = 0;
  virtual void BAITWARD_REPORT_CALL SetEventSink(WhoisEvents* sink) = 0;  // slot 21

 protected:
  ~WhoisWindow() = default;
};

class StatisticsWindow {
 public:
  virtual void BAITWARD_REPORT_CALL RunModal() = 0;  // slot 0
  virtual void BAITWARD_REPORT_CALL Release() = 0;
  // The source is read while the window runs; it must live until RunModal returns.
  virtual void BAITWARD_REPORT_CALL SetData(StatisticsSource* source) = 0;
  virtual void BAITWARD_REPORT_CALL Reserved3() = 0;
  virtual void BAITWARD_REPORT_CALL SetEventSink(StatisticsEvents* sink) = 0;  // slot 4

 protected:
  ~StatisticsWindow() = default;
};

class ReportFactory {
 public:
  virtual void BAITWARD_REPORT_CALL Reserved0() = 0;
  virtual void BAITWARD_REPORT_CALL Release() = 0;
  // The events of the status report, message windows and run summaries; null unregisters.
  virtual void BAITWARD_REPORT_CALL SetEventSink(ReportEvents* sink) = 0;
  // Each gives a new window (null when none can be made), owned until its Release.
  virtual StatusReportWindow* BAITWARD_REPORT_CALL CreateStatusReport() = 0;  // slot 3
  virtual MessageWindow* BAITWARD_REPORT_CALL CreateMessageWindow() = 0;
  virtual RunSummaryWindow* BAITWARD_REPORT_CALL CreateRunSummary() = 0;
  virtual EmailDetailsWindow* BAITWARD_REPORT_CALL CreateEmailDetails() = 0;
  virtual StatisticsWindow* BAITWARD_REPORT_CALL CreateStatistics() = 0;
  virtual WhoisWindow* BAITWARD_REPORT_CALL CreateWhois() = 0;  // slot 8

 protected:
  ~ReportFactory() = default;
};

// The library's export, looked up by this name; always called with kReportFactoryArgument.
using CreateQuorvaneFunction = ReportFactory* (BAITWARD_REPORT_EXPORT_CALL*)(uint32_t);
inline constexpr char kCreateQuorvaneExport[] = "CreateQuorvane";
inline constexpr uint32_t kReportFactoryArgument = 8;
inline constexpr wchar_t kReportLibraryFileName[] = L"Quorvane.dll";

}  // namespace windows

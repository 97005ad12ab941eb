/*
 * Keeps what a caller puts into an e-mail details report, draws it as one picture and runs the
 * modal window around it. The setters and the two row methods store what they accept and then call
 * Changed, which has the window refresh; BuildScene has the content draw itself and adds the
 * buttons below. Clicks come back under the names given while drawing: button names to OnButton,
 * row targets to OnTarget. Events leave through the sink, and closing hides the window before it
 * raises OnClosed.
 */
#include "tests/support/report_library/email_details.h"

#include <utility>

#include "tests/support/report_library/stand_in_factory.h"

namespace quorvane_stand_in {

namespace {

const int kWidth = 1040;
const int kHeight = 580;
const int kRowsTop = 234;
const int kRowsBottom = 508;
const int kRowHeight = 20;
const int kLinkRowHeight = 18;

// The domain rows' columns, then the link rows'.
constexpr ColumnPlace kLinkColumn{16, 250};
constexpr ColumnPlace kCountryColumn{270, 160};  // the flag, then the country's name
constexpr ColumnPlace kAgeColumn{434, 220};
constexpr ColumnPlace kPopularityColumn{658, 176};
constexpr ColumnPlace kOwnerColumn{838, kWidth - 16 - 838};
constexpr ColumnPlace kLocationColumn{36, 460};
constexpr ColumnPlace kTextColumn{500, kWidth - 16 - 500};

// The column titles in the order SetColumnTitles takes them.
enum Column { kLink, kCountry, kLocation, kText, kAge, kPopularity, kOwner, kInvalidDomain };

}  // namespace

// ---- content ----

void StandInDetailsContent::Changed() { owner_->ContentChanged(); }

// The pattern of the setters: the first lambda given to Call only formats the arguments, the
// second does the work. Changed comes last so that a redraw finds the new value already stored.
void StandInDetailsContent::SetTitle(const wchar_t* text) {
  Call("SetTitle", [&] { return Quote(text); }, [&] {
    CheckText("SetTitle", text);
    fields_.SetText("Title", text);
    Changed();
  });
}

void StandInDetailsContent::SetIcon(HICON icon) {
  Call("SetIcon", [&] { return std::string(icon ? "icon" : "null"); }, [&] {
    // Only the handle is kept and nothing in this class destroys it, so the icon has to stay alive
    // for as long as Draw may use it.
    icon_ = icon;
    fields_.SetValue("Icon", icon ? "set" : "null");
    Changed();
  });
}

void StandInDetailsContent::SetActionText(const wchar_t* text) {
  Call("SetActionText", [&] { return Quote(text); }, [&] {
    CheckText("SetActionText", text);
    fields_.SetText("ActionText", text);
    Changed();
  });
}

void StandInDetailsContent::SetStatus(int32_t category, const wchar_t* text, uint32_t zero1,
                                      uint32_t zero2) {
  // zero1 and zero2 go into the formatted arguments and nowhere else. The category is kept twice:
  // as a number, from which Draw takes the colour, and as a field for the Content listing.
  Call("SetStatus",
       [&] {
         return std::to_string(category) + " " + Quote(text) + " " + std::to_string(zero1) + " " +
                std::to_string(zero2);
       },
       [&] {
         CheckText("SetStatus", text);
         category_ = category;
         fields_.SetValue("StatusCategory", std::to_string(category));
         fields_.SetText("Status", text);
         Changed();
       });
}

void StandInDetailsContent::SetTextPair(const char* operation, const wchar_t* text,
                                        const wchar_t* label) {
  Call(operation, [&] { return Quote(text) + " " + Quote(label); }, [&] {
    CheckText(operation, text);
    CheckText(operation, label, "label");
    // Skips the three letters of "Set", so "SetFrom" gives the keys "From" and "FromLabel" that
    // Draw reads. The operation passed in therefore has to begin with "Set" and go on with the
    // key.
    const std::string key = operation + 3;
    fields_.SetText(key, text);
    fields_.SetText(key + "Label", label);
    Changed();
  });
}

void StandInDetailsContent::SetFrom(const wchar_t* text, const wchar_t* label) {
  SetTextPair("SetFrom", text, label);
}
void StandInDetailsContent::SetSubject(const wchar_t* text, const wchar_t* label) {
  SetTextPair("SetSubject", text, label);
}
void StandInDetailsContent::SetFormat(const wchar_t* value, const wchar_t* label) {
  SetTextPair("SetFormat", value, label);
}
// The format is stored unfilled; Draw puts the numbers in, so links added after this call are
// counted too.
void StandInDetailsContent::SetLinksSummary(const wchar_t* format, const wchar_t* label) {
  SetTextPair("SetLinksSummary", format, label);
}

void StandInDetailsContent::SetHelpText(const wchar_t* text) {
  Call("SetHelpText", [&] { return Quote(text); }, [&] {
    CheckText("SetHelpText", text);
    fields_.SetText("HelpText", text);
    Changed();
  });
}

void StandInDetailsContent::SetRatingButtons(const wchar_t* phishing, const wchar_t* notPhishing) {
  Call("SetRatingButtons", [&] { return Quote(phishing) + " " + Quote(notPhishing); }, [&] {
    CheckText("SetRatingButtons", phishing);
    CheckText("SetRatingButtons", notPhishing);
    fields_.SetText("RatePhishing", phishing);
    fields_.SetText("RateNotPhishing", notPhishing);
    Changed();
  });
}

void StandInDetailsContent::SetColumnTitles(const wchar_t* link, const wchar_t* country,
                                            const wchar_t* location, const wchar_t* text,
                                            const wchar_t* age, const wchar_t* popularity,
                                            const wchar_t* owner, const wchar_t* invalidDomain) {
  // The order has to match the Column enum, because Draw takes a title out of titles_ by that
  // enum's value: kAge is 4, and age stands at index 4 here.
  const wchar_t* titles[] = {link, country, location, text, age, popularity, owner, invalidDomain};
  std::string list = "[";
  for (size_t i = 0; i < 8; ++i) list += (i ? " " : "") + Quote(titles[i]);
  list += "]";
  // Each title may be null: that column has no title.
  Call("SetColumnTitles", [&] { return list; }, [&] {
    // A repeated call replaces the titles; without the clear the new ones would land at index 8
    // and up, where Draw does not look.
    titles_.clear();
    for (const wchar_t* title : titles) titles_.push_back(CopyText(title));
    fields_.SetValue("ColumnTitles", list);
    Changed();
  });
}

uint32_t StandInDetailsContent::AddDomainRow(const windows::DetailsDomainRow* row) {
  // Formatted before Call because the text has two uses: the call's arguments and, kept in the
  // row, the line Content gives for it. A null row must not be dereferenced, so it becomes "null"
  // here and a breach below.
  std::string formatted = "null";
  if (row != nullptr) {
    formatted = Row({{"name", Quote(row->name)},
                     {"valid", row->valid ? "1" : "0"},
                     {"ownerName", Quote(row->ownerName)},
                     {"ownerAddress", Quote(row->ownerAddress)},
                     {"spare", Quote(row->spare)},
                     {"countryName", Quote(row->countryName)},
                     {"flag", PngArgument(row->flagPng, row->flagPngSize)},
                     {"age", Quote(row->age)},
                     {"popularity", Quote(row->popularity)},
                     {"reserved", std::to_string(row->reserved)}});
  }
  // Stays 0 when no row is added. DomainRows hands out handles from 1 up, so AddLinkRow finds no
  // owner under a 0.
  uint32_t handle = 0;
  Call("AddDomainRow", [&] { return formatted; }, [&] {
    if (row == nullptr) {
      Breach("null row: " + Name() + ".AddDomainRow");
      return;
    }
    // The row takes copies of the texts and a decoded flag. The values follow the field order of
    // DomainRow; several neighbours are wide strings, so a swapped pair would still compile. The
    // handle 0 is a filler that Add overwrites.
    DomainRow copy{0,
                   row->valid,
                   CopyText(row->name),
                   CopyText(row->ownerName),
                   CopyText(row->ownerAddress),
                   CopyText(row->countryName),
                   CopyText(row->age),
                   CopyText(row->popularity),
                   PngImage::DecodeShared(row->flagPng, row->flagPngSize),
                   formatted,
                   {}};
    // The row has to be in the list before the next test, since selected_ is 0 from the start and
    // rows_[0] does not exist until then. With rows invalid, valid, valid the selection goes from
    // 0 to 1 and stays there.
    handle = rows_.Add(std::move(copy));
    // The first domain row of a domain is where WHOIS looks first.
    if (!rows_[selected_].valid && row->valid) selected_ = rows_.size() - 1;
    Note("AddDomainRow -> " + std::to_string(handle));
    Changed();
  });
  return handle;
}

// The owner is looked up by the domainHandle argument; the field of the same name in the row only
// appears in the formatted text.
void StandInDetailsContent::AddLinkRow(uint32_t domainHandle, const windows::DetailsLinkRow* row) {
  std::string formatted = "null";
  if (row != nullptr) {
    formatted = Row({{"domainHandle", std::to_string(row->domainHandle)},
                     {"url", Quote(row->url)},
                     {"text", Quote(row->text)},
                     {"reserved", std::to_string(row->reserved)},
                     {"danger", std::to_string(row->danger)},
                     {"count", std::to_string(row->count)}});
  }
  Call("AddLinkRow", [&] { return std::to_string(domainHandle) + " " + formatted; }, [&] {
    DomainRow* owner = rows_.OwnerOfLink(this, row, domainHandle);
    // OwnerOfLink has already recorded the breach, for a null row too, so past this line row can
    // be read. The pointer leads into the vector of rows and holds only until the next domain row
    // is added.
    if (owner == nullptr) return;
    owner->links.push_back(
        LinkRow{CopyText(row->url), CopyText(row->text), row->danger, row->count, formatted});
    Changed();
  });
}

std::wstring StandInDetailsContent::SelectedDomain() const {
  // The size test comes first because selected_ is 0 even while there are no rows. An invalid row
  // gives an empty result even if its name is filled.
  return selected_ < rows_.size() && rows_[selected_].valid ? rows_[selected_].name
                                                            : std::wstring();
}

// Changes only the selection; drawing it anew is left to the caller. An index past the end leaves
// the old selection in place.
bool StandInDetailsContent::Select(size_t row) {
  if (row >= rows_.size()) return false;
  selected_ = row;
  return true;
}

std::string StandInDetailsContent::Content() {
  std::string lines = fields_.Lines();
  for (const DomainRow& row : rows_) {
    lines += "domain " + std::to_string(row.handle) + ": " + row.formatted + "\n";
    for (const LinkRow& link : row.links) lines += "  link: " + link.formatted + "\n";
  }
  return lines;
}

void StandInDetailsContent::Draw(Scene* scene) const {
  using Font = Scene::Font;
  auto title = [this](Column column) {
    return static_cast<size_t>(column) < titles_.size() ? titles_[column] : std::wstring();
  };
  scene->AddIcon(16, 12, 32, icon_);
  scene->AddLine(56, 14, 600, 28, fields_.Text("Title"), Font::kHeading);
  scene->AddFill(16, 58, 12, 12, CategoryColour(category_));
  scene->AddLine(36, 54, 500, 20, fields_.Text("Status"), Font::kBold, CategoryColour(category_));
  scene->AddLine(16, 78, kWidth - 32, 20, fields_.Text("ActionText"));
  const char* pairs[] = {"From", "Subject", "Format"};
  // The pairs take the lines at 102, 122 and 142, which leaves y at 162 for the links summary.
  int y = 102;
  for (const char* key : pairs) {
    scene->AddLine(16, y, 90, 18, fields_.Text(std::string(key) + "Label"), Font::kBold);
    scene->AddLine(110, y, kWidth - 126, 18, fields_.Text(key));
    y += 20;
  }
  // total adds up the counts, different counts the link rows: rows with counts 3 and 1 give 4 and
  // 2. Links for which the list below has no room are included.
  uint32_t total = 0, different = 0;
  for (const DomainRow& row : rows_) {
    for (const LinkRow& link : row.links) {
      total += link.count;
      ++different;
    }
  }
  scene->AddLine(16, y, 90, 18, fields_.Text("LinksSummaryLabel"), Font::kBold);
  scene->AddLine(110, y, kWidth - 126, 18,
                 FormatNumbers(fields_.Text("LinksSummary"), {total, different}));

  // The columns, wide enough for their titles and for the texts the component puts in them
  // (the age "unable to determine, probably new", the German popularity title).
  scene->AddLine(kLinkColumn.x, 190, kLinkColumn.w, 18, title(kLink), Font::kBold);
  scene->AddLine(kCountryColumn.x, 190, kCountryColumn.w, 18, title(kCountry), Font::kBold);
  scene->AddLine(kAgeColumn.x, 190, kAgeColumn.w, 18, title(kAge), Font::kBold);
  scene->AddLine(kPopularityColumn.x, 190, kPopularityColumn.w, 18, title(kPopularity),
                 Font::kBold);
  scene->AddLine(kOwnerColumn.x, 190, kOwnerColumn.w, 18, title(kOwner), Font::kBold);
  scene->AddLine(kLocationColumn.x, 210, kLocationColumn.w, 18, title(kLocation), Font::kNormal,
                 kQuietInk);
  scene->AddLine(kTextColumn.x, 210, kTextColumn.w, 18, title(kText), Font::kNormal, kQuietInk);
  scene->AddFill(16, 229, kWidth - 32, 1, RGB(160, 160, 160));

  // With three links each, a domain takes 20 + 3 * 18 = 74, so the fourth starts at 234 + 222 =
  // 456. Its first link ends at 494; the second would end at 512, past 508, and is left out.
  const RowArea area{16, kWidth - 32, kRowsTop, kRowsBottom, kRowHeight, kLinkRowHeight};
  DrawRows(
      scene, rows_, selected_, area,
      [&](const DomainRow& row, int y) {
        // kInvalidDomain is not a column: its title is the text shown in place of an invalid row's
        // name. Without such a title the name itself is shown, in the quieter ink.
        const std::wstring name = !row.valid && !title(kInvalidDomain).empty()
                                      ? title(kInvalidDomain)
                                      : row.name;
        scene->AddLine(kLinkColumn.x, y, kLinkColumn.w, kRowHeight, name, Font::kBold,
                       row.valid ? kInk : kQuietInk);
        scene->AddPicture(kCountryColumn.x, y + 4, 16, 11, row.flag.get());
        scene->AddLine(kCountryColumn.x + 20, y, kCountryColumn.w - 20, kRowHeight,
                       row.countryName);
        scene->AddLine(kAgeColumn.x, y, kAgeColumn.w, kRowHeight, row.age);
        scene->AddLine(kPopularityColumn.x, y, kPopularityColumn.w, kRowHeight, row.popularity);
        std::wstring owner = row.ownerName;
        // A single space counts as no address, so it leaves no trailing comma. Otherwise name and
        // address are joined, as in "Registrant, Oslo".
        if (!row.ownerAddress.empty() && row.ownerAddress != L" ") owner += L", " + row.ownerAddress;
        scene->AddLine(kOwnerColumn.x, y, kOwnerColumn.w, kRowHeight, owner);
      },
      [&](const LinkRow& link, int y, size_t) {
        const COLORREF ink = link.danger == windows::kLinkDangerMarked ? kDangerInk : kInk;
        std::wstring url = link.url;
        // A count of 3 adds "(×3)" after the URL; 0 and 1 add nothing.
        if (link.count > 1) url += L"  (\u00D7" + std::to_wstring(link.count) + L")";
        scene->AddLine(kLocationColumn.x, y, kLocationColumn.w, kLinkRowHeight, url, Font::kNormal,
                       ink);
        scene->AddLine(kTextColumn.x, y, kTextColumn.w, kLinkRowHeight, link.text, Font::kNormal,
                       ink);
      });
  scene->AddFill(16, kRowsBottom + 2, kWidth - 32, 1, RGB(160, 160, 160));
}

// ---- window ----

StandInEmailDetails::StandInEmailDetails()
    : StandInWindow("EmailDetails", kWidth, kHeight), content_(this) {}

void StandInEmailDetails::Named() { content_.SetName(Name() + ".content"); }

void StandInEmailDetails::RunModal() {
  Call("RunModal", nullptr, [&] {
    // Set before the loop, because Fire refuses events while this is false.
    running_ = true;
    const std::wstring title = content_.Text("Title");
    ShowWindowNow(title.empty() ? L"E-mail details" : title);
    SetIcon(content_.Icon());
    // An Enable made before RunModal has left its value in enabled_; it is applied now that the
    // window is shown.
    SetEnabled(enabled_);
    SnapshotIfAsked();
    RunModalLoop();
    running_ = false;
  });
}

// The common path of Close, OnQuit and a close box without a sink. The test makes a call for a
// window off screen do nothing, and hiding first means that an OnClosed handler which calls Close
// again does not raise the event a second time.
void StandInEmailDetails::CloseAndNotify() {
  if (!IsOnScreen()) return;
  HideWindowNow();
  RaiseEvent(sink_, "OnClosed",
             [this](windows::EmailDetailsEvents* sink) { sink->OnClosed(Self()); });
}

void StandInEmailDetails::Close() {
  Call("Close", nullptr, [&] { CloseAndNotify(); });
}

void StandInEmailDetails::Enable(bool enable) {
  Call("Enable", [&] { return std::string(enable ? "1" : "0"); }, [&] {
    enabled_ = enable;
    SetEnabled(enable);
  });
}

void StandInEmailDetails::Release() {
  ReleaseCall([this] {
    // The content is a member and has no Release of its own, so it is marked released together
    // with its window.
    content_.MarkReleased();
    DestroyNow();
  });
}

windows::EmailDetailsContent* StandInEmailDetails::GetContent() {
  windows::EmailDetailsContent* content = nullptr;
  // The caller gets a pointer to a member, not an object of its own. It is null for the null fault
  // and also whenever Call returns without running the body.
  if (Call("GetContent", nullptr, [&] { content = &content_; }) == Fault::kNull) return nullptr;
  return content;
}

void StandInEmailDetails::SetEventSink(windows::EmailDetailsEvents* sink) {
  Call("SetEventSink", [&] { return std::string(sink ? "sink" : "null"); }, [&] { sink_ = sink; });
}

void StandInEmailDetails::OnCloseBox() {
  // With no sink there is nobody to answer the request, so the window closes by itself. With one,
  // it stays until Close is called.
  if (sink_ == nullptr) {
    CloseAndNotify();
    return;
  }
  RaiseEvent(sink_, "OnCloseRequested",
             [this](windows::EmailDetailsEvents* sink) { sink->OnCloseRequested(Self()); });
}

void StandInEmailDetails::OnButton(const std::string& name) {
  if (name == "close") {
    OnCloseBox();
  } else if (name == "phishing") {
    RaiseEvent(sink_, "OnRatePhishing",
               [this](windows::EmailDetailsEvents* sink) { sink->OnRatePhishing(Self()); });
  } else if (name == "notphishing") {
    RaiseEvent(sink_, "OnRateNotPhishing",
               [this](windows::EmailDetailsEvents* sink) { sink->OnRateNotPhishing(Self()); });
  } else if (name == "help") {
    RaiseEvent(sink_, "OnHelp", [this](windows::EmailDetailsEvents* sink) { sink->OnHelp(Self()); });
  } else if (name == "whois") {
    // Kept in a local so that the pointer from c_str() holds for the whole event, even if the
    // handler changes the rows. It is an empty text when the selected row is not valid.
    const std::wstring domain = content_.SelectedDomain();
    RaiseEvent(sink_, "OnWhoisRequested " + Quote(domain), [&](windows::EmailDetailsEvents* sink) {
      sink->OnWhoisRequested(Self(), domain.c_str());
    });
  }
}

void StandInEmailDetails::OnTarget(const std::string& name) {
  // "domain12" gives index 12, the row's position and not its handle. std::stoul throws when no
  // digits follow; DrawRows writes an index there for each row.
  if (name.compare(0, 6, "domain") == 0 && content_.Select(std::stoul(name.substr(6)))) Refresh();
}

bool StandInEmailDetails::Fire(const std::string& event, const std::wstring& text, uint32_t) {
  // Events can be fired only while RunModal is in progress and before Release.
  if (!running_ || IsReleased()) return false;
  const std::string line = event + (text.empty() ? "" : " " + Quote(text));
  using Sink = windows::EmailDetailsEvents;
  // Firing OnClosed this way only raises the event; nothing here hides the window.
  if (event == "OnClosed") {
    RaiseEvent(sink_, line, [this](Sink* s) { s->OnClosed(Self()); });
  } else if (event == "OnRatePhishing") {
    RaiseEvent(sink_, line, [this](Sink* s) { s->OnRatePhishing(Self()); });
  } else if (event == "OnRateNotPhishing") {
    RaiseEvent(sink_, line, [this](Sink* s) { s->OnRateNotPhishing(Self()); });
  } else if (event == "OnHelp") {
    RaiseEvent(sink_, line, [this](Sink* s) { s->OnHelp(Self()); });
  } else if (event == "OnCloseRequested") {
    RaiseEvent(sink_, line, [this](Sink* s) { s->OnCloseRequested(Self()); });
  } else if (event == "OnWhoisRequested") {
    RaiseEvent(sink_, line, [&](Sink* s) { s->OnWhoisRequested(Self(), text.c_str()); });
  } else {
    return false;
  }
  return true;
}

std::string StandInEmailDetails::Content() {
  return std::string("running: ") + (running_ ? "1" : "0") + "\n" + "enabled: " +
         (enabled_ ? "1" : "0") + "\n" + content_.Content();
}

void StandInEmailDetails::BuildScene(Scene* scene) {
  content_.Draw(scene);
  const int y = 530;
  // The names tie the buttons to the branches of OnButton, so the two have to change together. The
  // gaps are 8: the first button ends at 16 + 150 = 166 and the next starts at 174.
  scene->AddButton("phishing", content_.Text("RatePhishing"), 16, y, 150, 28);
  scene->AddButton("notphishing", content_.Text("RateNotPhishing"), 174, y, 150, 28);
  scene->AddButton("whois", L"WHOIS", 332, y, 110, 28);
  scene->AddButton("help", content_.Text("HelpText"), kWidth - 248, y, 110, 28);
  scene->AddButton("close", L"OK", kWidth - 130, y, 110, 28);
}

}  // namespace quorvane_stand_in

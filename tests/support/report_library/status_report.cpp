/*
 * Keeps the state of one report window as its caller fills it in, and draws the window from that
 * state. A setter logs its call, stores the value and calls Changed, which redraws at once unless
 * an update is open; the EndUpdate that closes the last one redraws for the whole batch. The row
 * counts come before the rows, since setting a count throws away what was added; AddDomainRow then
 * returns the handle that AddLinkRow needs. Clicks arrive in OnButton, OnTarget and OnCloseBox and
 * leave as events to the factory's sink, and Fire raises the same events by name.
 */
#include "tests/support/report_library/status_report.h"

#include <utility>

namespace quorvane_stand_in {

namespace {

const int kWidth = 780;
const int kHeight = 600;
// The rows have 288 pixels, enough for 13 domain rows or 16 link rows at full height. BuildScene
// draws its separating lines just outside, at 177 and at kRowsBottom + 2, so a new top means
// moving the headings and the upper line as well.
const int kRowsTop = 182;
const int kRowsBottom = 470;
const int kDomainRowHeight = 22;
const int kLinkRowHeight = 18;

// The domain rows' columns.
constexpr ColumnPlace kDomainColumn{16, 252};  // the flag, then the domain's name
// Four pixels separate the columns: the first ends at 268 and this one starts at 272, ends at 444
// and is followed by the owner at 448. The owner column takes the rest up to 20 pixels from the
// right edge.
constexpr ColumnPlace kPopularityColumn{272, 172};
constexpr ColumnPlace kOwnerColumn{448, kWidth - 20 - 448};

}  // namespace

StatusReport::StatusReport(StandInFactory* factory)
    : StandInWindow("StatusReport", kWidth, kHeight), factory_(factory) {}

void StatusReport::Release() {
  ReleaseCall([this] { DestroyNow(); });
}

// The operation's name serves as log entry and as field key: "SetSender" stores under "Sender",
// which BuildScene looks up. The name must therefore start with "Set", and a key changed on one
// side only would leave its place blank.
void StatusReport::SetTextPlace(const char* operation, const wchar_t* text) {
  Call(operation, [&] { return Quote(text); }, [&] {
    CheckText(operation, text);
    fields_.SetText(operation + 3, text);  // the key without "Set"
    Changed();
  });
}

void StatusReport::SetCategory(int32_t category) {
  Call("SetCategory", [&] { return std::to_string(category); }, [&] {
    // Stored twice: the number picks the colours in BuildScene, the field puts it into Content.
    category_ = category;
    fields_.SetValue("Category", std::to_string(category));
    Changed();
  });
}

// Serves all three name lists. The first lambda writes the argument for the log, the second
// replaces the kept list. A null list is a breach and leaves the list empty, so NameOf then
// answers with empty names.
void StatusReport::SetNames(const char* operation, const wchar_t* const* names, size_t count,
                            std::vector<std::wstring>* kept) {
  Call(operation,
       [&] {
         if (names == nullptr) return std::string("null");
         std::string list = "[";
         for (size_t i = 0; i < count; ++i) list += (i ? " " : "") + Quote(names[i]);
         return list + "]";
       },
       [&] {
         std::string list = "[";
         kept->clear();
         if (names == nullptr) {
           Breach("null name list: " + Name() + "." + operation);
         } else {
           for (size_t i = 0; i < count; ++i) {
             // The name is kept whatever the check finds, because its position is the code that
             // NameOf looks up; leaving one out would shift all names after it.
             CheckText(operation, names[i], "name in list");
             kept->push_back(CopyText(names[i]));
             list += (i ? " " : "") + Quote(names[i]);
           }
         }
         fields_.SetValue(operation + 3, list + "]");
         Changed();
       });
}

// The parameter points to a whole array, so *names yields its first element. Null is passed on
// undereferenced, for SetNames to report.
void StatusReport::SetTypeNames(const windows::LinkTypeNames* names) {
  SetNames("SetTypeNames", names ? *names : nullptr, windows::kLinkTypeNameCount, &type_names_);
}
void StatusReport::SetTargetNames(const windows::LinkTargetNames* names) {
  SetNames("SetTargetNames", names ? *names : nullptr, windows::kLinkTargetNameCount,
           &target_names_);
}
void StatusReport::SetContentNames(const windows::LinkContentNames* names) {
  SetNames("SetContentNames", names ? *names : nullptr, windows::kLinkContentNameCount,
           &content_names_);
}

void StatusReport::SetDomainRowCount(uint32_t count) {
  Call("SetDomainRowCount", [&] { return std::to_string(count); }, [&] {
    // A new count starts a new list of rows.
    domain_rows_announced_ = count;
    // Clearing the rows takes their links with them, so the link counter has to go back to 0 too.
    // The announced number of links stays as it was.
    rows_.Clear();
    selected_ = 0;
    link_rows_added_ = 0;
    Changed();
  });
}

void StatusReport::SetLinkRowCount(uint32_t count) {
  Call("SetLinkRowCount", [&] { return std::to_string(count); }, [&] {
    link_rows_announced_ = count;
    // Drops the links but keeps the domain rows and their handles, so this call may also come
    // after AddDomainRow, though it must come before the first AddLinkRow.
    link_rows_added_ = 0;
    for (DomainRow& row : rows_) row.links.clear();
    Changed();
  });
}

uint32_t StatusReport::AddDomainRow(const windows::StatusDomainRow* row) {
  // Built outside the Call because it is needed twice: as the logged argument and as the text the
  // row keeps for Content.
  std::string formatted = "null";
  if (row != nullptr) {
    formatted = Row({{"name", Quote(row->name)},
                     {"countryCode", Quote(row->countryCode)},
                     {"flag", PngArgument(row->flagPng, row->flagPngSize)},
                     {"popularity", Quote(row->popularity)},
                     {"ownerName", Quote(row->ownerName)},
                     {"ownerAddress", Quote(row->ownerAddress)},
                     {"hasWhoisResponse", row->hasWhoisResponse ? "1" : "0"}});
  }
  // Stays 0 when the row is null, and that is what the caller gets back.
  uint32_t handle = 0;
  Call("AddDomainRow", [&] { return formatted; }, [&] {
    if (row == nullptr) {
      Breach("null row: " + Name() + ".AddDomainRow");
      return;
    }
    // Tests for equality so that the breach is reported once, at the first row too many, and the
    // row is added all the same. With 2 announced, the third row finds size 2 and is reported; the
    // fourth finds 3 and is not.
    if (rows_.size() == domain_rows_announced_) {
      Breach("more domain rows than announced: " + Name() + " (" +
             std::to_string(domain_rows_announced_) + " announced)");
    }
    // The texts are kept as strings of the row's own, so drawing and later events don't depend on
    // the caller's pointers. The 0 in front is a first value for the handle; the one given out
    // comes from rows_.Add.
    DomainRow copy{0,
                   CopyText(row->name),
                   CopyText(row->countryCode),
                   CopyText(row->popularity),
                   CopyText(row->ownerName),
                   CopyText(row->ownerAddress),
                   row->hasWhoisResponse,
                   PngImage::DecodeShared(row->flagPng, row->flagPngSize),
                   formatted,
                   {}};
    handle = rows_.Add(std::move(copy));
    Note("AddDomainRow -> " + std::to_string(handle));
    Changed();
  });
  return handle;
}

void StatusReport::AddLinkRow(uint32_t domainHandle, const windows::StatusLinkRow* row) {
  std::string formatted = "null";
  if (row != nullptr) {
    formatted = Row({{"text", Quote(row->text)},
                     {"location", Quote(row->location)},
                     {"danger", std::to_string(row->danger)},
                     {"type", std::to_string(row->type)},
                     {"target", std::to_string(row->target)},
                     {"content", std::to_string(row->content)}});
  }
  Call("AddLinkRow", [&] { return std::to_string(domainHandle) + " " + formatted; }, [&] {
    // A link without an owner is neither counted nor kept, so link_rows_added_ matches the links
    // held. The row is dereferenced below, so this has to return null for a null row as well as
    // for an unknown handle.
    DomainRow* owner = rows_.OwnerOfLink(this, row, domainHandle);
    if (owner == nullptr) return;
    // Reported once, as for domain rows, and the link is still added. With 0 announced, the first
    // link is already one too many.
    if (link_rows_added_ == link_rows_announced_) {
      Breach("more link rows than announced: " + Name() + " (" +
             std::to_string(link_rows_announced_) + " announced)");
    }
    ++link_rows_added_;
    owner->links.push_back(LinkRow{CopyText(row->text), CopyText(row->location), row->danger,
                                   row->type, row->target, row->content, formatted});
    Changed();
  });
}

void StatusReport::SetRatingImage(const void* png, uint32_t size) {
  Call("SetRatingImage", [&] { return PngArgument(png, size); }, [&] {
    if (png == nullptr) Breach("null image: " + Name() + ".SetRatingImage");
    // A picture that can't be decoded leaves the image empty, and Content shows " undecodable"
    // behind the argument, so a test can tell it from one that is drawn.
    rating_image_ = PngImage::Decode(png, size, kBackground);
    fields_.SetValue("RatingImage", PngArgument(png, size) +
                                        (rating_image_.Empty() ? " undecodable" : ""));
    Changed();
  });
}

void StatusReport::Show() {
  Call("Show", nullptr, [&] {
    shown_ = true;
    std::wstring caption = fields_.Text("RatingText");
    ShowWindowNow(caption.empty() ? L"Status report" : caption);
    // Applied again once the window is up, so an Enable(false) given before Show still holds.
    SetEnabled(enabled_);
    SnapshotIfAsked();
  });
}

void StatusReport::HideAndNotify() {
  // Cleared before the event, so a Hide called from inside the sink's handler finds nothing to do
  // and doesn't raise OnStatusReportClosed again.
  shown_ = false;
  HideWindowNow();
  RaiseEvent(Sink(), "OnStatusReportClosed",
             [this](windows::ReportEvents* sink) { sink->OnStatusReportClosed(Self()); });
}

void StatusReport::Hide() {
  Call("Hide", nullptr, [&] {
    if (shown_) HideAndNotify();
  });
}

// Returns whether the window is shown, not the earlier enabled state. On a hidden window it
// returns false, yet the setting is kept for the next Show.
bool StatusReport::Enable(bool enable) {
  bool result = false;
  Call("Enable", [&] { return std::string(enable ? "1" : "0"); }, [&] {
    enabled_ = enable;
    SetEnabled(enable);
    result = shown_;
  });
  return result;
}

void StatusReport::BeginUpdate() {
  Call("BeginUpdate", nullptr, [&] { ++updating_; });
}

// Updates nest: after two BeginUpdate calls the first EndUpdate leaves the depth at 1 and draws
// nothing, and the second redraws. An extra EndUpdate keeps the depth at 0 and redraws once more.
void StatusReport::EndUpdate() {
  Call("EndUpdate", nullptr, [&] {
    if (updating_ > 0) --updating_;
    if (updating_ == 0) {
      Refresh();
      if (shown_) SnapshotIfAsked();
    }
  });
}

void StatusReport::Changed() {
  if (updating_ == 0) Refresh();
}

// The sink is asked first and may do three things in its handler: release the window, cancel, or
// hide it. They are checked in that order, so a released window isn't touched again, and one
// already hidden doesn't raise its closed event twice.
void StatusReport::UserClose() {
  bool cancel = false;
  RaiseEvent(Sink(), "OnStatusReportClosing", [&](windows::ReportEvents* sink) {
    sink->OnStatusReportClosing(Self(), &cancel);
  });
  if (IsReleased()) return;
  if (cancel) {
    Note("close cancelled");
    return;
  }
  if (shown_) HideAndNotify();
}

void StatusReport::OnCloseBox() { UserClose(); }

void StatusReport::OnButton(const std::string& name) {
  if (name == "ok") {
    UserClose();
  } else if (name == "details") {
    RaiseEvent(Sink(), "OnDetailsRequested",
               [this](windows::ReportEvents* sink) { sink->OnDetailsRequested(Self()); });
  } else if (name == "delete") {
    RaiseEvent(Sink(), "OnDeleteRequested",
               [this](windows::ReportEvents* sink) { sink->OnDeleteRequested(Self()); });
  } else if (name == "rating") {
    RaiseEvent(Sink(), "OnRatingRequested",
               [this](windows::ReportEvents* sink) { sink->OnRatingRequested(Self()); });
  } else if (name == "help") {
    RaiseEvent(Sink(), "OnHelp", [this](windows::ReportEvents* sink) { sink->OnHelp(Self()); });
  } else if (name == "whois") {
    // A copy, because the handler may refill the rows while it still reads the text. With no rows
    // the domain is empty and the event is raised all the same.
    const std::wstring domain = selected_ < rows_.size() ? rows_[selected_].name : std::wstring();
    RaiseEvent(Sink(), "OnWhoisRequested " + Quote(domain),
               [&](windows::ReportEvents* sink) { sink->OnWhoisRequested(Self(), domain.c_str()); });
  }
}

void StatusReport::OnTarget(const std::string& name) {
  if (name == "website") {
    RaiseEvent(Sink(), "OnWebSite", [this](windows::ReportEvents* sink) { sink->OnWebSite(Self()); });
    return;
  }
  size_t index = 0;
  if (name.compare(0, 6, "domain") == 0) {
    // The digits are the row's position in rows_, not its handle. Selecting a row raises no event;
    // it redraws and decides which domain "whois" sends.
    index = std::stoul(name.substr(6));
    if (index < rows_.size()) {
      selected_ = index;
      Refresh();
    }
    return;
  }
  if (name.compare(0, 4, "link") == 0) {
    index = std::stoul(name.substr(4));
    // Link numbers run on through all domains, so the links of each domain passed are subtracted.
    // With 2 links under the first and 3 under the second, "link3" becomes index 1 of the second
    // domain.
    for (const DomainRow& domain : rows_) {
      if (index < domain.links.size()) {
        // Copied for the same reason as the domain in OnButton. The return after the event matters
        // too: the handler may have changed the rows this loop walks over.
        const std::wstring url = domain.links[index].location;
        RaiseEvent(Sink(), "OnLinkClicked " + Quote(url),
                   [&](windows::ReportEvents* sink) { sink->OnLinkClicked(Self(), url.c_str()); });
        return;
      }
      index -= domain.links.size();
    }
  }
}

// Fires on a shown, unreleased window and otherwise returns false, as it does for an unknown name.
// Apart from "close", the events are raised without changing the window's own state:
// "OnStatusReportClosed" leaves it shown.
bool StatusReport::Fire(const std::string& event, const std::wstring& text, uint32_t value) {
  if (!shown_ || IsReleased()) return false;
  windows::ReportEvents* sink = Sink();
  const std::string line = event + (text.empty() ? "" : " " + Quote(text));
  if (event == "OnStatusReportClosed") {
    RaiseEvent(sink, line, [this](windows::ReportEvents* s) { s->OnStatusReportClosed(Self()); });
  } else if (event == "OnHelp") {
    RaiseEvent(sink, line, [this](windows::ReportEvents* s) { s->OnHelp(Self()); });
  } else if (event == "OnNotice2" || event == "OnNotice9" || event == "OnNotice11") {
    // One lambda covers three events and picks the method by name; the value goes to the sink and
    // into the log line.
    RaiseEvent(sink, line + " " + std::to_string(value), [&](windows::ReportEvents* s) {
      if (event == "OnNotice2") s->OnNotice2(Self(), value);
      if (event == "OnNotice9") s->OnNotice9(Self(), value);
      if (event == "OnNotice11") s->OnNotice11(Self(), value);
    });
  } else if (event == "OnWebSite") {
    RaiseEvent(sink, line, [this](windows::ReportEvents* s) { s->OnWebSite(Self()); });
  } else if (event == "OnLinkClicked") {
    RaiseEvent(sink, line, [&](windows::ReportEvents* s) { s->OnLinkClicked(Self(), text.c_str()); });
  } else if (event == "OnWhoisRequested") {
    RaiseEvent(sink, line,
               [&](windows::ReportEvents* s) { s->OnWhoisRequested(Self(), text.c_str()); });
  } else if (event == "OnDetailsRequested") {
    RaiseEvent(sink, line, [this](windows::ReportEvents* s) { s->OnDetailsRequested(Self()); });
  } else if (event == "OnDeleteRequested") {
    RaiseEvent(sink, line, [this](windows::ReportEvents* s) { s->OnDeleteRequested(Self()); });
  } else if (event == "OnRatingRequested") {
    RaiseEvent(sink, line, [this](windows::ReportEvents* s) { s->OnRatingRequested(Self()); });
  } else if (event == "OnStatusReportClosing") {
    // The sink's answer is noted but not acted on; the window stays open either way.
    bool cancel = false;
    RaiseEvent(sink, line,
               [&](windows::ReportEvents* s) { s->OnStatusReportClosing(Self(), &cancel); });
    Note(std::string("cancel=") + (cancel ? "1" : "0"));
  } else if (event == "close") {
    UserClose();  // the user's close, as the close box gives it
  } else {
    return false;
  }
  return true;
}

const std::wstring& StatusReport::NameOf(const std::vector<std::wstring>& names,
                                         uint32_t code) const {
  // Static because the function returns a reference; a local empty string would be gone before the
  // caller reads it. A code beyond the list gives this empty name.
  static const std::wstring none;
  return code < names.size() ? names[code] : none;
}

std::string StatusReport::Content() {
  std::string lines = std::string("shown: ") + (shown_ ? "1" : "0") + "\n" +
                      "enabled: " + (enabled_ ? "1" : "0") + "\n" +
                      "updating: " + std::to_string(updating_) + "\n" + fields_.Lines() +
                      "DomainRowCount: " + std::to_string(domain_rows_announced_) + "\n" +
                      "LinkRowCount: " + std::to_string(link_rows_announced_) + "\n";
  for (const DomainRow& row : rows_) {
    lines += "domain " + std::to_string(row.handle) + ": " + row.formatted + "\n";
    for (const LinkRow& link : row.links) lines += "  link: " + link.formatted + "\n";
  }
  return lines;
}

void StatusReport::BuildScene(Scene* scene) {
  using Font = Scene::Font;
  const COLORREF category = CategoryColour(category_);
  scene->AddFill(0, 0, kWidth, 6, category);
  scene->AddPicture(16, 16, 48, 48, &rating_image_);
  // Lies over the rating picture, so a click on the picture raises OnWebSite.
  scene->AddTarget("website", 16, 16, 48, 48);
  scene->AddLine(76, 12, 420, 24, fields_.Text("RatingText"), Font::kHeading, category);
  scene->AddBlock(76, 38, 430, 50, fields_.Text("Headline"), Font::kBold);
  scene->AddBlock(520, 12, 244, 120, fields_.Text("Instructions"), Font::kNormal, kQuietInk);
  scene->AddLine(16, 96, 60, 18, fields_.Text("FromLabel"), Font::kBold);
  scene->AddLine(80, 96, 430, 18, fields_.Text("Sender"));

  const uint32_t links = link_rows_added_;  // the links held now
  // Counts links added, not announced: with 5 announced and 3 added so far, the format gets 3.
  const std::wstring count = links == 0 ? fields_.Text("NoLinksText")
                                        : FormatNumbers(fields_.Text("LinkCountFormat"), {links});
  scene->AddLine(16, 118, 300, 18, count, Font::kNormal, kQuietInk);

  // The popularity column is wide enough for its German title.
  scene->AddLine(kDomainColumn.x, 140, kDomainColumn.w, 18, fields_.Text("DomainLabel"),
                 Font::kBold);
  scene->AddLine(kPopularityColumn.x, 140, kPopularityColumn.w, 18,
                 fields_.Text("PopularityLabel"), Font::kBold);
  scene->AddLine(kOwnerColumn.x, 140, kOwnerColumn.w, 18, fields_.Text("OwnerLabel"),
                 Font::kBold);
  scene->AddLine(36, 158, 290, 18, fields_.Text("LocationLabel"), Font::kNormal, kQuietInk);
  scene->AddLine(330, 158, 160, 18, fields_.Text("TextLabel"), Font::kNormal, kQuietInk);
  scene->AddLine(500, 158, 264, 18,
                 fields_.Text("TypeLabel") + L" / " + fields_.Text("TargetLabel") + L" / " +
                     fields_.Text("ContentLabel"),
                 Font::kNormal, kQuietInk);
  scene->AddFill(16, 177, kWidth - 32, 1, RGB(160, 160, 160));

  // The hint stands in the row area, so it is drawn only while there are no domain rows either.
  if (links == 0 && rows_.empty()) {
    scene->AddBlock(36, kRowsTop, 500, 40, fields_.Text("NoLinksHint"), Font::kNormal, kQuietInk);
  }
  const RowArea area{16, kWidth - 32, kRowsTop, kRowsBottom, kDomainRowHeight, kLinkRowHeight};
  DrawRows(
      scene, rows_, selected_, area,
      [&](const DomainRow& row, int y) {
        scene->AddPicture(kDomainColumn.x + 2, y + 5, 16, 11, row.flag.get());
        // Name "a.test" with code "DE" is drawn as "a.test (DE)"; without a code the brackets are
        // left out.
        std::wstring name = row.name;
        if (!row.countryCode.empty()) name += L" (" + row.countryCode + L")";
        scene->AddLine(kDomainColumn.x + 22, y, kDomainColumn.w - 22, kDomainRowHeight, name,
                       Font::kBold);
        scene->AddLine(kPopularityColumn.x, y, kPopularityColumn.w, kDomainRowHeight,
                       row.popularity);
        std::wstring owner = row.ownerName;
        // The comma appears only when there is both a name and an address.
        if (!row.ownerAddress.empty()) owner += (owner.empty() ? L"" : L", ") + row.ownerAddress;
        scene->AddLine(kOwnerColumn.x, y, kOwnerColumn.w, kDomainRowHeight, owner);
      },
      [&](const LinkRow& link, int y, size_t index) {
        const COLORREF ink = link.danger == windows::kLinkDangerMarked ? kDangerInk : kInk;
        // The index in the name is what OnTarget parses to find the link again.
        scene->AddTarget("link" + std::to_string(index), 36, y, kWidth - 52, kLinkRowHeight);
        // The three link columns repeat the positions and widths of the headings at y = 158 (36,
        // 330 and 500); change both together.
        scene->AddLine(36, y, 290, kLinkRowHeight, link.location, Font::kNormal, ink);
        scene->AddLine(330, y, 160, kLinkRowHeight, link.text, Font::kNormal, ink);
        scene->AddLine(500, y, 264, kLinkRowHeight,
                       NameOf(type_names_, link.type) + L" / " +
                           NameOf(target_names_, link.target) + L" / " +
                           NameOf(content_names_, link.content),
                       Font::kNormal, ink);
      });
  scene->AddFill(16, kRowsBottom + 2, kWidth - 32, 1, RGB(160, 160, 160));
  scene->AddBlock(16, 478, 500, 34, fields_.Text("WhoisHint"), Font::kNormal, kQuietInk);

  const int buttons = 530;
  // The first argument is the name OnButton compares; a name without a branch there makes a button
  // that does nothing.
  scene->AddButton("details", fields_.Text("DetailsText"), 16, buttons, 110, 28);
  scene->AddButton("delete", fields_.Text("DeleteText"), 134, buttons, 110, 28);
  scene->AddButton("whois", fields_.Text("WhoisButtonText"), 252, buttons, 110, 28);
  scene->AddButton("rating", fields_.Text("RatingButtonText"), 370, buttons, 150, 28);
  scene->AddButton("help", fields_.Text("HelpText"), 536, buttons, 100, 28);
  scene->AddButton("ok", fields_.Text("OkText"), 654, buttons, 110, 28);
}

}  // namespace quorvane_stand_in

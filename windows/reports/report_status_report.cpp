// The status report: its fixed labels, and the content of one mail (rating, sender, a row per
// domain with the links under it, the headline and instructions).
#include <string>
#include <vector>

#include "foundation/base/ansi_text.h"
#include "mail/links/link_collection.h"
#include "resources/image_ids.h"
#include "resources/string_ids.h"
#include "storage/cache_database/cache_database.h"
#include "windows/reports/domain_info_holder.h"
#include "windows/reports/report_manager.h"
#include "windows/reports/report_texts.h"

namespace windows {

namespace {

// The formatted headline holds at most this many units.
constexpr size_t kMaxHeadlineUnits = 255;

// One place that takes a text: set when the text loads, skipped otherwise.
template <typename Set>
void SetLoaded(const base::ResourceModule* resources, uint32_t id, Set set) {
  // The local owns the text, so the pointer handed to set is good only until this function
  // returns.
  const engine::OwnedText text = LoadReportText(resources, id);
  if (text) set(text.get());
}

// A name list, set only when every one of its texts loads.
template <size_t N, typename Set>
void SetNameList(const base::ResourceModule* resources, const uint32_t (&ids)[N], Set set) {
  // The array keeps all N texts alive while set runs; names only points into them.
  engine::OwnedText texts[N];
  const wchar_t* names[N];
  for (size_t i = 0; i < N; ++i) {
    texts[i] = LoadReportText(resources, ids[i]);
    // One missing text ends the whole list before set is reached. With four names and the third
    // failing, the window is told nothing, so it never gets a null name or a partly filled list.
    if (!texts[i]) return;
    names[i] = texts[i].get();
  }
  set(&names);
}

// The tests run in order and the first match wins, so a link flagged both anchor and area is
// reported as an anchor. A link with none of the three flags is unknown.
uint32_t LinkType(mail::LinkFlags flags) {
  if (flags & mail::kLinkAnchor) return kLinkTypeAnchor;
  if (flags & mail::kLinkArea) return kLinkTypeArea;
  if (flags & mail::kLinkForm) return kLinkTypeForm;
  return kLinkTypeUnknown;
}

// The image flag is tested first: a link with both an image text and its own text counts as an
// image.
uint32_t LinkContent(mail::LinkFlags flags) {
  if (flags & mail::kLinkImageText) return kLinkContentImage;
  if (flags & mail::kLinkOwnText) return kLinkContentText;
  return kLinkContentUnknown;
}

// A domain without a display record and one whose record is of another type both give null here,
// and AddStatusDomainRow then shows the bare domain name. The result points into the record held
// by the domain, so it must not outlive that record.
const engine::DomainInfo* InfoOf(const mail::LinkDomain* domain) {
  const auto* holder = dynamic_cast<const DomainInfoHolder*>(domain->GetDisplayRecord());
  return holder != nullptr ? holder->GetInfo() : nullptr;
}

// The special rows a link goes under; its own domain's row when it needs none of them or
// they could not be made.
struct SpecialRows {
  // These two say that a special row's name was loaded, and they must be set before links are
  // counted. The handles below get their values only when AddStatusRows adds the rows.
  bool hasInPage = false;
  bool hasInvalid = false;
  uint32_t inPage = 0;
  uint32_t invalid = 0;

  // Gives the number of rows one link will take. With both special rows available, a link flagged
  // no-domain and in-page gives 1 + 1 = 2. An in-page link whose row name did not load gives 0,
  // which becomes 1 for its own domain's row.
  uint32_t RowsOf(mail::LinkFlags flags) const {
    const uint32_t rows = ((flags & mail::kLinkNoDomain) && hasInvalid ? 1u : 0u) +
                          ((flags & mail::kLinkInPage) && hasInPage ? 1u : 0u);
    return rows == 0 ? 1u : rows;
  }
  // Tests the same conditions as RowsOf. The two must change together, or the number passed to
  // SetLinkRowCount no longer matches the rows added later.
  bool Takes(mail::LinkFlags flags) const {
    return ((flags & mail::kLinkNoDomain) && hasInvalid) || ((flags & mail::kLinkInPage) && hasInPage);
  }
  // A domain without links gives true, so a record with neither a name nor links gets no row.
  bool TakesAll(const mail::LinkDomain* domain) const {
    for (int32_t i = 0; i < domain->GetLinkCount(); ++i) {
      if (!Takes(domain->GetLink(i)->GetFlags())) return false;
    }
    return true;
  }
};

// RatingTextsOf fills this by position, so the order of the fields matters: swapping the two
// button texts would still compile.
struct RatingTexts {
  uint32_t ratingText;
  int32_t category;
  uint32_t buttonText;
  uint32_t buttonTip;
  uint16_t image;
};

// Maps a rating to its texts, category and image. The button offers the opposite judgement: a
// phishing mail gets the "not phishing" button, the other ratings get the "phishing" one. On
// false, *texts is left untouched and must not be read.
bool RatingTextsOf(mail::MailRating rating, RatingTexts* texts) {
  switch (rating) {
    case mail::kRatingPhishing:
      *texts = {IDS_RATING_PHISHING, 3, IDS_IS_NOT_PHISHING, IDS_RATE_NOT_PHISHING_TIP,
                IDB_RATING_PHISHING};
      return true;
    case mail::kRatingPossiblyPhishing:
    case mail::kRatingPossiblyPhishingAlso:
      *texts = {IDS_RATING_POSSIBLY_PHISHING, 2, IDS_IS_PHISHING, IDS_RATE_PHISHING_TIP,
                IDB_RATING_NOT_PHISHING};
      return true;
    case mail::kRatingNoPhishing:
      *texts = {IDS_RATING_NO_PHISHING, 0, IDS_IS_PHISHING, IDS_RATE_PHISHING_TIP,
                IDB_RATING_NOT_PHISHING};
      return true;
    case mail::kRatingManualCheck:
      *texts = {IDS_RATING_MANUAL, 1, IDS_IS_PHISHING, IDS_RATE_PHISHING_TIP,
                IDB_RATING_NOT_PHISHING};
      return true;
    default:
      return false;
  }
}

}  // namespace

// Refuses while a run summary is shown. Otherwise it closes an open message, fills the window
// between BeginUpdate and EndUpdate, and shows the window if it is not up yet. The results of the
// two fill steps are ignored, so a missing text does not keep the report from appearing.
bool ReportManager::ShowStatusReport(mail::MailItem* mail) {
  if (summary_shown_) return false;
  if (status_window_ == nullptr || mail == nullptr) return false;
  bool updating = false;
  try {
    // The message window is only closed here; message_window_ keeps its pointer, and the next
    // ShowMessage releases it.
    if (message_window_ != nullptr && !message_window_->IsClosed(0)) message_window_->Close();
    status_window_->BeginUpdate();
    // Set only after BeginUpdate has returned: if that call throws, there is no update for the
    // handler to end.
    updating = true;
    // The fixed labels are set only while the window is not shown; later mails reuse them.
    if (!status_shown_) (void)SetStaticLabels();
    (void)FillStatusReport(mail);
    // Cleared before EndUpdate, so that an exception from EndUpdate does not make the handler call
    // it a second time.
    updating = false;
    status_window_->EndUpdate();
    if (!status_shown_) {
      status_window_->Show();
      // Set last: if Show throws, the flag stays 0 and the next call sets the labels and tries to
      // show the window again.
      status_shown_ = 1;
    }
  } catch (...) {
    // An update left open would keep the window from ever drawing again.
    if (updating) {
      try {
        status_window_->EndUpdate();
      } catch (...) {
      }
    }
    return false;
  }
  return true;
}

// Each text is loaded on its own, so one that is missing leaves just its own label unset. An
// exception from a setter skips the labels after it and gives false.
bool ReportManager::SetStaticLabels() {
  StatusReportWindow* w = status_window_;
  if (w == nullptr) return false;
  const base::ResourceModule* r = resources_;
  try {
    SetLoaded(r, IDS_HELP, [w](const wchar_t* t) { w->SetHelpText(t); });
    SetLoaded(r, IDS_ONLINE_HELP, [w](const wchar_t* t) { w->SetHelpTip(t); });
    SetLoaded(r, IDS_CLOSE_WINDOW, [w](const wchar_t* t) { w->SetCloseTip(t); });
    SetLoaded(r, IDS_FROM, [w](const wchar_t* t) { w->SetFromLabel(t); });
    SetLoaded(r, IDS_NO_LINKS, [w](const wchar_t* t) { w->SetNoLinksText(t); });
    SetLoaded(r, IDS_LINK_COUNT_FORMAT, [w](const wchar_t* t) { w->SetLinkCountFormat(t); });
    SetLoaded(r, IDS_LINK_LOCATION, [w](const wchar_t* t) { w->SetLocationLabel(t); });
    SetLoaded(r, IDS_LINK_TEXT, [w](const wchar_t* t) { w->SetTextLabel(t); });
    SetLoaded(r, IDS_LINK_TYPE, [w](const wchar_t* t) { w->SetTypeLabel(t); });
    // SetNameList passes a pointer to a whole array of N names, so the number of entries here must
    // agree with LinkTypeNames for the lambda to accept it.
    static const uint32_t kTypeNames[kLinkTypeNameCount] = {
        IDS_UNKNOWN, IDS_LINK_TYPE_ANCHOR, IDS_LINK_TYPE_AREA, IDS_LINK_TYPE_FORM};
    SetNameList(r, kTypeNames, [w](const LinkTypeNames* names) { w->SetTypeNames(names); });
    SetLoaded(r, IDS_LINK_TARGET, [w](const wchar_t* t) { w->SetTargetLabel(t); });
    static const uint32_t kTargetNames[kLinkTargetNameCount] = {
        IDS_UNKNOWN, IDS_LINK_TARGET_HTTP, IDS_LINK_TARGET_HTTPS, IDS_LINK_TARGET_JAVASCRIPT};
    SetNameList(r, kTargetNames, [w](const LinkTargetNames* names) { w->SetTargetNames(names); });
    SetLoaded(r, IDS_LINK_CONTENT, [w](const wchar_t* t) { w->SetContentLabel(t); });
    // Text comes before image in this list, although LinkContent tests the image flag first; the
    // order of names is separate from the order of tests.
    static const uint32_t kContentNames[kLinkContentNameCount] = {
        IDS_UNKNOWN, IDS_LINK_CONTENT_TEXT, IDS_LINK_CONTENT_IMAGE};
    SetNameList(r, kContentNames,
                [w](const LinkContentNames* names) { w->SetContentNames(names); });
    SetLoaded(r, IDS_LINK_DOMAIN, [w](const wchar_t* t) { w->SetDomainLabel(t); });
    SetLoaded(r, IDS_DOMAIN_POPULARITY, [w](const wchar_t* t) { w->SetPopularityLabel(t); });
    SetLoaded(r, IDS_DOMAIN_OWNER, [w](const wchar_t* t) { w->SetOwnerLabel(t); });
    SetLoaded(r, IDS_WHOIS_HINT, [w](const wchar_t* t) { w->SetWhoisHint(t); });
    SetLoaded(r, IDS_NO_LINKS_HINT, [w](const wchar_t* t) { w->SetNoLinksHint(t); });
    SetLoaded(r, IDS_DETAILS, [w](const wchar_t* t) { w->SetDetailsText(t); });
    SetLoaded(r, IDS_DETAILS_TIP, [w](const wchar_t* t) { w->SetDetailsTip(t); });
    SetLoaded(r, IDS_DELETE, [w](const wchar_t* t) { w->SetDeleteText(t); });
    SetLoaded(r, IDS_DELETE_TIP, [w](const wchar_t* t) { w->SetDeleteTip(t); });
    SetLoaded(r, IDS_OK, [w](const wchar_t* t) { w->SetOkText(t); });
    // The tip of the OK button uses the IDS_CLOSE text, as the OK button in ShowWhois does.
    SetLoaded(r, IDS_CLOSE, [w](const wchar_t* t) { w->SetOkTip(t); });
  } catch (...) {
    return false;
  }
  return true;
}

// Fills in the order domain records, rows, rating. What was set before an exception stays in the
// window, since nothing is rolled back.
bool ReportManager::FillStatusReport(mail::MailItem* mail) {
  StatusReportWindow* w = status_window_;
  if (w == nullptr || mail == nullptr) return false;
  try {
    SetLoaded(resources_, IDS_WHOIS, [w](const wchar_t* t) { w->SetWhoisButtonText(t); });
    SetLoaded(resources_, IDS_WHOIS_BUTTON_TIP, [w](const wchar_t* t) { w->SetWhoisButtonTip(t); });
    // A mail without a sender shows an empty one.
    w->SetSender(TextOr(mail->GetSender(), L""));
    mail::LinkCollection* links = mail->GetLinks();
    // Must run before AddStatusRows, which reads owner, flag and popularity from the records
    // attached here.
    FillDomainRecords(links);
    AddStatusRows(links);
    return FillRating(mail);
  } catch (...) {
    return false;
  }
}

// Looks up each named domain that has no display record yet and attaches one. The record stays
// with the domain, so showing the mail again skips the lookup, and the details window reads the
// same records.
void ReportManager::FillDomainRecords(mail::LinkCollection* links) {
  if (database_ == nullptr) return;
  // NextDomain takes no argument, so the position of the walk is held by the collection; do not
  // start a second domain walk inside this loop.
  for (mail::LinkDomain* domain = links->FirstDomain(); domain != nullptr;
       domain = links->NextDomain()) {
    if (!domain->HasDomain() || domain->GetDisplayRecord() != nullptr) continue;
    const base::RefStringA name = base::NarrowAnsiText(domain->GetDomain(), -1);
    base::RefStringW xml;
    base::RefStringW country;
    int popularity = 0;
    int creation = 0;
    if (database_->GetDomainDetails(name.GetString(), &xml, &country, &popularity, &creation) !=
        storage::kCacheDone) {
      continue;  // tried again at the next display
    }
    auto holder = std::make_unique<DomainInfoHolder>();
    // A document that does not parse leaves the name alone shown, and is read again next time.
    if (!holder->SetFromXml(xml.GetString(), domain->GetDomain())) continue;
    holder->SetFlag(country.GetString());
    const base::RefStringA host = base::NarrowAnsiText(domain->GetHost(), -1);
    int hostPopularity = 0;
    // The popularity is asked for the host, not the domain. A failed lookup passes -1, which keeps
    // it apart from a host whose stored popularity is 0.
    holder->SetPopularity(
        database_->GetHostPopularity(host.GetString(), &hostPopularity) == storage::kCacheDone
            ? hostPopularity
            : -1);
    holder->SetCreationTime(static_cast<time_t>(creation));
    // Attached only once it is completely filled, because a domain that has a record is skipped
    // from then on. Ownership passes to the domain.
    domain->SetDisplayRecord(std::move(holder));
  }
}

// Works in passes: count the link rows, add the domain rows, add the special rows, then add the
// links. The counts are given to the window before any row is added, and a link row needs the
// handle of a domain row that already exists.
void ReportManager::AddStatusRows(mail::LinkCollection* links) {
  StatusReportWindow* w = status_window_;
  const mail::LinkFlags flagsOr = links->GetFlagsOr();
  const engine::OwnedText inPageName =
      (flagsOr & mail::kLinkInPage) ? LoadReportText(resources_, IDS_IN_PAGE_ROW) : nullptr;
  const engine::OwnedText invalidName =
      (flagsOr & mail::kLinkNoDomain) ? LoadReportText(resources_, IDS_INVALID_DOMAIN) : nullptr;
  SpecialRows special;
  // A name that did not load switches its special row off, and RowsOf and Takes then send those
  // links to their own domain's row.
  special.hasInPage = inPageName != nullptr;
  special.hasInvalid = invalidName != nullptr;

  // The link rows that will be added: a link under both special rows counts twice.
  const size_t linkCount = static_cast<size_t>(links->GetLinkCount() > 0 ? links->GetLinkCount() : 0);
  uint32_t linkRows = 0;
  for (mail::LinkDomain* domain = links->FirstDomain(); domain != nullptr;
       domain = links->NextDomain()) {
    for (int32_t i = 0; i < domain->GetLinkCount(); ++i) {
      // With both special rows available, a plain link, an in-page link and a link with both flags
      // add up to 1 + 1 + 2 = 4.
      linkRows += special.RowsOf(domain->GetLink(i)->GetFlags());
    }
  }
  // The 2 leaves room for both special rows whether or not they are added: three domains announce
  // 5 rows, and fewer may follow.
  w->SetDomainRowCount(static_cast<uint32_t>(links->GetDomainCount()) + 2);
  w->SetLinkRowCount(linkRows);

  // Each entry with its domain row's handle, at its index: one pass gives the mail's order.
  struct Placed {
    const mail::LinkEntry* entry = nullptr;
    uint32_t handle = 0;
  };
  std::vector<Placed> placed(linkCount);
  for (mail::LinkDomain* domain = links->FirstDomain(); domain != nullptr;
       domain = links->NextDomain()) {
    // The links without a domain have no name to show: their record gets a row only for the
    // links that no special row takes.
    uint32_t handle = 0;
    // When no row is added the handle stays 0. It is never used, because every link of such a
    // domain goes to a special row.
    if (domain->HasDomain() || !special.TakesAll(domain)) handle = AddStatusDomainRow(domain);
    for (int32_t i = 0; i < domain->GetLinkCount(); ++i) {
      const mail::LinkEntry* entry = domain->GetLink(i);
      const size_t index = static_cast<size_t>(entry->GetIndex());
      // An index outside the array is dropped, and a negative one becomes a huge size_t and fails
      // the same test. If two entries share an index, the later one wins.
      if (index < placed.size()) placed[index] = Placed{entry, handle};
    }
  }

  const ImageBytes noFlag =
      (special.hasInPage || special.hasInvalid)
          ? FindImage(resources_, MAKEINTRESOURCEW(IDB_UNKNOWN_COUNTRY))
          : ImageBytes();
  // The row carries just a name and the unknown-country flag; the other fields stay zero.
  auto addSpecial = [&](const wchar_t* name) {
    StatusDomainRow row{};
    row.name = name;
    row.flagPng = noFlag.data;
    row.flagPngSize = noFlag.size;
    return w->AddDomainRow(&row);
  };
  if (special.hasInPage) special.inPage = addSpecial(inPageName.get());
  if (special.hasInvalid) special.invalid = addSpecial(invalidName.get());

  for (const Placed& link : placed) {
    // An index that no entry claimed leaves a gap, which is skipped.
    if (link.entry == nullptr) continue;
    const mail::LinkFlags flags = link.entry->GetFlags();
    StatusLinkRow row{};
    row.text = link.entry->GetText();
    row.location = link.entry->GetTarget();
    row.danger = link.entry->IsMarked() ? kLinkDangerMarked : kLinkDangerNone;
    row.type = LinkType(flags);
    // Links without the JavaScript flag are passed as unknown here.
    row.target = (flags & mail::kLinkFromJavascript) ? kLinkTargetJavaScript : kLinkTargetUnknown;
    row.content = LinkContent(flags);
    // These are two separate tests, not a choice: a link with both flags appears under both
    // special rows.
    if ((flags & mail::kLinkNoDomain) && special.hasInvalid) w->AddLinkRow(special.invalid, &row);
    if ((flags & mail::kLinkInPage) && special.hasInPage) w->AddLinkRow(special.inPage, &row);
    // The exact opposite of the two tests above, so a link is neither lost nor listed under its
    // own domain as well.
    if (!special.Takes(flags)) w->AddLinkRow(link.handle, &row);
  }
}

// Adds the row for one domain and returns the handle its links are placed under. The row only
// borrows its texts, from the display record or from the domain.
uint32_t ReportManager::AddStatusDomainRow(mail::LinkDomain* domain) {
  StatusDomainRow row{};
  ImageBytes flag;
  if (const engine::DomainInfo* info = InfoOf(domain)) {
    row.name = info->name.get();
    row.countryCode = info->countryCode.get();
    // A null flag name gives an empty image, while a name the module lacks makes FindImage throw,
    // which ends the fill in FillStatusReport.
    flag = FindImage(resources_, info->hostFlag.Get());
    row.popularity = info->popularityText.get();
    if (info->owner) {
      row.ownerName = info->owner->whoisname.get();
      row.ownerAddress = info->owner->whoisaddress.get();
    }
    row.hasWhoisResponse = info->plainResponse && info->plainResponse[0] != L'\0';
  } else {
    row.name = domain->GetDomain();
  }
  row.flagPng = flag.data;
  row.flagPngSize = flag.size;
  return status_window_->AddDomainRow(&row);
}

bool ReportManager::FillRating(mail::MailItem* mail) {
  StatusReportWindow* w = status_window_;
  RatingTexts texts;
  const mail::MailRating rating = mail->GetRating();
  // Nothing may read texts before this check has passed, since it starts uninitialised.
  if (!RatingTextsOf(rating, &texts)) return false;  // the rows stay
  SetLoaded(resources_, texts.ratingText, [w](const wchar_t* t) { w->SetRatingText(t); });
  w->SetCategory(texts.category);
  SetLoaded(resources_, texts.buttonText, [w](const wchar_t* t) { w->SetRatingButtonText(t); });
  SetLoaded(resources_, texts.buttonTip, [w](const wchar_t* t) { w->SetRatingButtonTip(t); });
  const ImageBytes image = FindImageOrNone(resources_, MAKEINTRESOURCEW(texts.image));
  if (image.data != nullptr) w->SetRatingImage(image.data, image.size);

  // The marked entries; a link repeated in the mail is one entry.
  const int32_t marked = mail->GetLinks()->GetMarkedCount();
  // Stays in force for the possible and manual-check ratings when no link is marked. A
  // manual-check mail with 0 marked links is called not rateable; with 2 it gets the "possibly"
  // headline and the number 2.
  uint32_t headline = IDS_HEADLINE_NOT_RATEABLE;
  uint32_t instructions = IDS_INSTRUCTIONS_NOT_RATEABLE;
  if (rating == mail::kRatingPhishing) {
    headline = IDS_HEADLINE_PHISHING;
    instructions = IDS_INSTRUCTIONS_PHISHING;
  } else if (rating == mail::kRatingNoPhishing) {
    headline = IDS_HEADLINE_NOT_PHISHING;
    instructions = IDS_INSTRUCTIONS_NOT_PHISHING;
  } else if (marked > 0) {
    headline = IDS_HEADLINE_POSSIBLY;
    instructions = IDS_INSTRUCTIONS_POSSIBLY;
  }
  const engine::OwnedText format = LoadReportText(resources_, headline);
  // Only this headline carries a number. The others are passed on unchanged, so a percent sign in
  // them is shown as it is.
  if (format && headline == IDS_HEADLINE_POSSIBLY) {
    w->SetHeadline(
        ReplaceNumber(format.get(), static_cast<uint32_t>(marked), kMaxHeadlineUnits).get());
  } else if (format) {
    w->SetHeadline(format.get());
  }
  SetLoaded(resources_, instructions, [w](const wchar_t* t) { w->SetInstructions(t); });
  return true;
}

}  // namespace windows

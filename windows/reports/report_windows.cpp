// The e-mail details, WHOIS, message and run summary windows.
#include <memory>
#include <string>

#include "foundation/base/ansi_text.h"
#include "mail/links/link_collection.h"
#include "resources/image_ids.h"
#include "resources/string_ids.h"
#include "storage/cache_database/cache_database.h"
#include "windows/reports/domain_info_holder.h"
#include "windows/reports/library_calls.h"
#include "windows/reports/report_manager.h"
#include "windows/reports/report_texts.h"

namespace windows {

namespace {

// Given to the details window for cells that have no value.
const wchar_t kSpace[] = L" ";
const wchar_t kWhoisExplanation[] =
    L"The WHOIS database contains information about a domain. Baitward polls the database for "
    L"each domain in the email. You see to whom the domain belongs.";

HICON WindowIcon(const base::ResourceModule* resources) {
  if (resources == nullptr) return nullptr;
  // Shared: the system keeps the icon; nobody destroys it.
  return LoadIconW(resources->GetModule(), MAKEINTRESOURCEW(IDI_WINDOW));
}

// The records read here are attached by FillDomainRecords when the status report is filled. The
// details window makes no lookup itself, so a domain without a record shows just its name.
const engine::DomainInfo* InfoOf(const mail::LinkDomain* domain) {
  const auto* holder = dynamic_cast<const DomainInfoHolder*>(domain->GetDisplayRecord());
  return holder != nullptr ? holder->GetInfo() : nullptr;
}

// The status text of the details: "Status: " and the rating's text, with its category.
void SetDetailsStatus(const base::ResourceModule* r, mail::MailRating rating,
                      EmailDetailsContent* content) {
  // Category 3 also serves ratings that the switch does not list; their id stays 0 and the text
  // becomes "No Status".
  int32_t category = 3;
  uint32_t id = 0;
  switch (rating) {
    case mail::kRatingNoPhishing: category = 0; id = IDS_STAT_NOT_PHISHING; break;
    case mail::kRatingPhishing: category = 3; id = IDS_STAT_PHISHING; break;
    case mail::kRatingPossiblyPhishing:
    case mail::kRatingPossiblyPhishingAlso: category = 2; id = IDS_STAT_POSSIBLY_PHISHING; break;
    case mail::kRatingManualCheck: category = 1; id = IDS_STAT_MANUAL; break;
    default: break;
  }
  const engine::OwnedText label = LoadReportText(r, IDS_DETAILS_STATUS);
  std::wstring text;
  if (!label) {
    // Without the label, the rating's own category is dropped too, so the fixed text is always
    // paired with 3. If just the rating's text is missing, its category is kept.
    category = 3;
    text = L"Status: No Status";
  } else {
    const engine::OwnedText ratingText = id != 0 ? LoadReportText(r, id) : nullptr;
    text = std::wstring(label.get()) + L": " + TextOr(ratingText, L"No Status");
  }
  content->SetStatus(category, text.c_str(), 0, 0);
}

// A text and its tip with the WHOIS window's fallbacks: the tip is empty when it fails, and
// both fall back when the text fails.
template <typename Set>
void SetWithTip(const base::ResourceModule* r, uint32_t textId, uint32_t tipId,
                const wchar_t* fallback, Set set) {
  // The tip is looked up only after the text was found, so a translated tip never appears beside a
  // fallback text.
  const engine::OwnedText text = LoadReportText(r, textId);
  if (!text) {
    set(fallback, L"");
    return;
  }
  const engine::OwnedText tip = LoadReportText(r, tipId);
  set(text.get(), TextOr(tip, L""));
}

}  // namespace

// Builds and fills the dialog under the shown mail's lock, lets the lock go, then disables the
// status report and runs the dialog's modal loop. True means the dialog was built and the steps
// after it did not throw; an exception from the modal loop itself is swallowed so that the cleanup
// still runs.
bool ReportManager::ShowEmailDetails(mail::MailItem* mail) {
  if (factory_ == nullptr || mail == nullptr) return false;
  EmailDetailsWindow* dialog = nullptr;
  bool disabled = false;
  try {
    {
      // The shown mail's lock only while the mail is read, never during the modal loop.
      std::unique_ptr<base::ScopedLock> lock;
      if (shown_mail_lock_ != nullptr) lock = std::make_unique<base::ScopedLock>(shown_mail_lock_);
      dialog = factory_->CreateEmailDetails();
      // Leaving the block early also gives up the lock, through the unique_ptr.
      if (dialog == nullptr) return false;
      EmailDetailsContent* content = dialog->GetContent();
      if (content == nullptr) {
        dialog->Release();
        return false;
      }
      FillEmailDetails(mail, content);
    }
    dialog->SetEventSink(this);
    // Shown only over the status report, which stays disabled meanwhile.
    if (status_window_ != nullptr) {
      // Set before the call to Enable: if that throws halfway, the handler still enables the
      // status report again.
      disabled = true;
      // If the status report cannot be disabled, the modal loop is skipped and the code goes
      // straight on to enabling and releasing.
      if (status_window_->Enable(false)) {
        busy_ = 1;
        try {
          dialog->RunModal();
        } catch (...) {
        }
      }
      // Cleared first, so that an exception from EnableStatusReport does not lead to a second call
      // in the handler.
      disabled = false;
      EnableStatusReport();
    }
    dialog->Release();
    return true;
  } catch (...) {
    ReleaseQuietly(dialog);
    if (disabled) {
      try {
        EnableStatusReport();
      } catch (...) {
      }
    }
    busy_ = 0;
    return false;
  }
}

// Sets the labels first, then a row for invalid domains if one is needed, then each domain's row
// followed by its links. It runs under the lock taken by ShowEmailDetails, so nothing in it should
// wait for the user.
void ReportManager::FillEmailDetails(mail::MailItem* mail, EmailDetailsContent* content) {
  const base::ResourceModule* r = resources_;
  mail::LinkCollection* links = mail->GetLinks();

  // The loaded text is a temporary that lives until the end of the statement, so the pointer from
  // TextOr is valid during the call but must not be kept in a variable.
  content->SetTitle(TextOr(LoadReportText(r, IDS_DETAILS_TITLE), L"E-Mail Details"));
  content->SetIcon(WindowIcon(r));
  SetDetailsStatus(r, mail->GetRating(), content);
  // A mail without a subject or sender shows an empty one.
  content->SetSubject(TextOr(mail->GetSubject(), L""),
                      TextOr(LoadReportText(r, IDS_DETAILS_SUBJECT), L"Subject"));
  content->SetFrom(TextOr(mail->GetSender(), L""), TextOr(LoadReportText(r, IDS_FROM), L"From"));
  {
    // The array keeps the eight texts alive for the call below. A title that did not load is
    // passed as null, with no fallback.
    const engine::OwnedText titles[] = {
        LoadReportText(r, IDS_DETAILS_LINK),     LoadReportText(r, IDS_COUNTRY_OF_ORIGIN),
        LoadReportText(r, IDS_LINK_LOCATION),    LoadReportText(r, IDS_LINK_TEXT),
        LoadReportText(r, IDS_DOMAIN_AGE),       LoadReportText(r, IDS_DOMAIN_POPULARITY),
        LoadReportText(r, IDS_DOMAIN_OWNER),     LoadReportText(r, IDS_INVALID_DOMAIN)};
    content->SetColumnTitles(titles[0].get(), titles[1].get(), titles[2].get(), titles[3].get(),
                             titles[4].get(), titles[5].get(), titles[6].get(),
                             titles[7].get());
  }
  {
    const engine::OwnedText value = LoadReportText(r, IDS_DETAILS_FORMAT_HTML);
    const engine::OwnedText label = LoadReportText(r, IDS_DETAILS_FORMAT);
    // The value and its label go together: if either is missing, neither is set. The rating
    // buttons and the links summary below follow the same rule.
    if (value && label) content->SetFormat(value.get(), label.get());
  }
  {
    const engine::OwnedText phishing = LoadReportText(r, IDS_IS_PHISHING);
    const engine::OwnedText notPhishing = LoadReportText(r, IDS_IS_NOT_PHISHING);
    if (phishing && notPhishing) content->SetRatingButtons(phishing.get(), notPhishing.get());
  }
  content->SetHelpText(TextOr(LoadReportText(r, IDS_HELP), L"Help"));
  {
    const engine::OwnedText format = LoadReportText(r, IDS_DETAILS_LINKS_SUMMARY);
    const engine::OwnedText label = LoadReportText(r, IDS_DETAILS_LINKS);
    if (format && label) content->SetLinksSummary(format.get(), label.get());
  }
  {
    const engine::OwnedText action = LoadReportText(
        r, links->GetDomainCount() > 0 ? IDS_DETAILS_REVIEW_LINKS : IDS_DETAILS_NO_ACTION);
    if (action) content->SetActionText(action.get());
  }

  // The non-throwing lookup is used for images here, so a missing one costs a row its flag and not
  // the whole dialog.
  const ImageBytes noFlag = FindImageOrNone(r, MAKEINTRESOURCEW(IDB_UNKNOWN_COUNTRY));
  bool hasInvalid = false;
  uint32_t invalidHandle = 0;
  // Added before the domains, because links met in the loop below need its handle.
  if (links->GetFlagsOr() & mail::kLinkNoDomain) {
    DetailsDomainRow row{};
    row.name = kSpace;
    row.valid = false;
    row.ownerName = kSpace;
    row.ownerAddress = kSpace;
    row.spare = kSpace;
    row.countryName = kSpace;
    row.flagPng = noFlag.data;
    row.flagPngSize = noFlag.size;
    invalidHandle = content->AddDomainRow(&row);
    hasInvalid = true;
  }

  for (mail::LinkDomain* domain = links->FirstDomain(); domain != nullptr;
       domain = links->NextDomain()) {
    DetailsDomainRow row{};
    row.valid = true;
    row.spare = kSpace;
    const engine::DomainInfo* info = InfoOf(domain);
    // The record is used only if it has a name; otherwise the whole row falls back to the domain's
    // name and blank cells, even if other details are known.
    if (info != nullptr && info->name) {
      row.name = info->name.get();
      row.ownerName = info->owner && info->owner->whoisname ? info->owner->whoisname.get() : kSpace;
      row.ownerAddress =
          info->owner && info->owner->whoisaddress ? info->owner->whoisaddress.get() : kSpace;
      row.countryName = info->hostCountryName ? info->hostCountryName.get() : kSpace;
      const ImageBytes flag = FindImageOrNone(r, info->hostFlag.Get());
      row.flagPng = flag.data;
      row.flagPngSize = flag.size;
      // Unlike the owner and country, age and popularity have no blank fallback and may be null.
      row.age = info->ageText.get();
      row.popularity = info->popularityText.get();
    } else {
      row.name = domain->GetDomain();
      row.ownerName = kSpace;
      row.ownerAddress = kSpace;
      row.countryName = kSpace;
      row.flagPng = noFlag.data;
      row.flagPngSize = noFlag.size;
    }
    const uint32_t handle = content->AddDomainRow(&row);
    const mail::LinkEntry* entry = nullptr;
    for (bool more = links->FirstLinkOfDomain(domain, &entry); more && entry != nullptr;
         more = links->NextLinkOfDomain(domain, &entry)) {
      // Only links without a domain are moved to another row here. In-page links stay under their
      // own domain, and a link gets one row, unlike in the status report.
      const uint32_t under =
          (entry->GetFlags() & mail::kLinkNoDomain) && hasInvalid ? invalidHandle : handle;
      const wchar_t* text = entry->GetText();
      DetailsLinkRow link{};
      link.domainHandle = under;
      link.url = entry->GetTarget();
      link.text = text != nullptr && text[0] != L'\0' ? text : kSpace;
      link.reserved = 0;
      link.danger = entry->IsMarked() ? kLinkDangerMarked : kLinkDangerNone;
      // An entry stands for all repeats of a link in the mail, so the repeats show up as a number
      // and not as more rows.
      link.count = static_cast<uint32_t>(entry->GetCount());
      content->AddLinkRow(under, &link);
    }
  }
}

// Shows the cached WHOIS answer of a domain and returns after the user has closed the window. A
// name that cannot be converted or is not in the cache gives false before any window is created.
bool ReportManager::ShowWhois(const wchar_t* domain) {
  if (factory_ == nullptr || database_ == nullptr) return false;
  std::string narrow;
  // The cache is keyed by the 8-bit name. An inexact conversion could find the entry of a
  // different domain, so such a name is refused.
  if (!NarrowExactly(domain, &narrow)) return false;
  base::RefStringW xml;
  base::RefStringW country;
  if (database_->GetDomainXml(narrow.c_str(), &xml, &country) != storage::kCacheDone) return false;

  WhoisWindow* window = nullptr;
  try {
    window = factory_->CreateWhois();
    if (window == nullptr) return false;
    {
      // The holder and the text built from it live only in this block and are freed before the
      // modal loop starts.
      DomainInfoHolder holder;
      (void)holder.SetFromXml(xml.GetString(), domain);
      const engine::DomainInfo* info = holder.GetInfo();
      // No plain answer shows an empty text.
      const std::wstring text =
          WithCarriageReturns(info != nullptr ? info->plainResponse.get() : nullptr);
      window->SetWhoisText(text.c_str());
    }
    const base::ResourceModule* r = resources_;
    const engine::OwnedText title = LoadReportText(r, IDS_WHOIS);
    // One text serves as both title and heading, so the two cannot differ.
    window->SetTitle(TextOr(title, L"WHOIS"));
    window->SetHeading(TextOr(title, L"WHOIS"));
    window->SetIcon(WindowIcon(r));
    window->SetExplanation(TextOr(LoadReportText(r, IDS_WHOIS_EXPLANATION), kWhoisExplanation));
    window->SetDomain(domain);
    SetWithTip(r, IDS_HELP, IDS_ONLINE_HELP, L"Help",
               [window](const wchar_t* t, const wchar_t* tip) { window->SetHelp(t, tip); });
    SetWithTip(r, IDS_OK, IDS_CLOSE, L"OK",
               [window](const wchar_t* t, const wchar_t* tip) { window->SetOk(t, tip); });
    // Must come before RunModal, which does not return until the window is done.
    window->SetEventSink(this);
    window->RunModal();
    window->Release();
    return true;
  } catch (...) {
    ReleaseQuietly(window);
    return false;
  }
}

// Replaces any earlier message with a new one. Nothing is shown while a run summary is up, and in
// that case the earlier message is left alone.
bool ReportManager::ShowMessage(const wchar_t* title, const wchar_t* text, int32_t kind,
                                uint32_t) {
  if (summary_shown_ || factory_ == nullptr) return false;
  if (message_window_ != nullptr) {
    // The old window is gone from here on, whatever the library says.
    MessageWindow* old = message_window_;
    message_window_ = nullptr;
    Guarded([old] {
      if (!old->IsClosed(0)) old->Close();
    });
    ReleaseQuietly(old);
  }
  MessageWindow* window = nullptr;
  try {
    window = factory_->CreateMessageWindow();
    if (window == nullptr) return false;
    // Show takes the text before the title, the reverse of this method's own parameters.
    window->Show(kind, TextOr(text, L""), TextOr(title, L""));
  } catch (...) {
    ReleaseQuietly(window);
    return false;
  }
  // Stored only after Show has succeeded, so a window that failed is released above and never
  // stays in the member.
  message_window_ = window;
  message_shown_ = 1;
  return true;
}

// Closes and releases an earlier summary, then builds and shows the new one. The old one goes
// first even if the new one cannot be made.
bool ReportManager::ShowSummary(RunSummary* summary, uint32_t) {
  if (factory_ == nullptr) return false;
  if (summary_window_ != nullptr) {
    RunSummaryWindow* old = summary_window_;
    // Cleared before Close, so code that runs during the closing no longer finds the old window in
    // the member.
    summary_window_ = nullptr;
    try {
      if (!old->IsClosed(0)) {
        // Its closing moves nothing; the closed event sets the rearm again.
        summary_rearm_ = 0;
        old->Close();
      }
    } catch (...) {
      // No closed event came: the next summary the user closes still moves the mails.
      summary_rearm_ = 1;
    }
    ReleaseQuietly(old);
  }
  // Checked only after the old window is gone: a call with null closes the current summary and
  // returns false.
  if (summary == nullptr) return false;
  RunSummaryWindow* window = nullptr;
  try {
    window = factory_->CreateRunSummary();
    if (window == nullptr) return false;
    window->SetHeadline(TextOr(summary->headline.get(), L""));
    window->SetCloseText(TextOr(summary->closeText.get(), L""));
    window->SetNote(TextOr(summary->note.get(), L""));
    for (int i = 0; i < RunSummary::kRowCount; ++i) {
      window->SetRow(i, summary->counts[i], TextOr(summary->labels[i].get(), L""));
    }
    window->SetErrorRow(summary->errorCount, TextOr(summary->errorLabel.get(), L""));
    window->Show();
  } catch (...) {
    ReleaseQuietly(window);
    return false;
  }
  summary_window_ = window;
  // While this is 1, ShowStatusReport and ShowMessage refuse to show anything.
  summary_shown_ = 1;
  return true;
}

}  // namespace windows

// The component's string tables: every id that the component's texts use is present in both
// languages, with the wording the product defines where it defines one.
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/platform.h"
#include "foundation/base/resource_module.h"
#include "resources/string_ids.h"

using base::ResourceModule;

namespace {

// These are Windows language ids: 1033 is 0x0409, US English, and 1031 is 0x0407, German as used
// in Germany. Zero is the neutral id, which names no language, so the neutral tests below depend
// on what a lookup does when it gets no preference.
constexpr LANGID kEnglish = 1033;
constexpr LANGID kGerman = 1031;
constexpr LANGID kNeutral = 0;

// One entry per id. A text is the exact wording; nullptr means the wording is free but the entry
// must not be empty; L"" means the entry must be empty.
struct StringCase {
  // The id is a key into the resource script's string tables. It is also streamed into the failure
  // messages, because the table rows carry no other label.
  uint32_t id;
  // A null pointer and an empty literal mean different things here, and ExpectText tells them
  // apart by testing the pointer. Writing L"" where nullptr is meant turns "must have some text"
  // into "must have no text".
  const wchar_t* english;
  const wchar_t* german;
};

// Texts are compared character by character, so spelling, double spaces and \r\n breaks count, and
// a change of wording in the resources needs the same change here. The two columns are
// independent: IDS_STATUS_REPORT_NOT_BUILT must be empty in English but has a fixed German text.
// IDS_IN_PAGE_ROW is a single space, which is not the same as empty. The German literals contain
// umlauts, so the file's encoding must be the one the compiler reads it with. A new id needs a row
// here, since both the language test and the DLL test walk this array.
const StringCase kStrings[] = {
    {IDS_RATING_PHISHING, L"Phishing", L"Phishing"},
    {IDS_RATING_POSSIBLY_PHISHING, L"Possibly Phishing", L"Möglicherweise Phishing"},
    {IDS_RATING_NO_PHISHING, L"No Phishing", L"Kein Phishing"},
    {IDS_STATISTICS_HELP, L"Help", nullptr},
    {IDS_RATING_MANUAL, L"Manual rating necessary", L"Manuelle Einstufung erforderlich"},
    {IDS_MAIL_CANNOT_BE_CHECKED, L"This email cannot be checked.", nullptr},
    {IDS_PLEASE_WAIT, L"Please wait.", nullptr},
    {IDS_MAIL_NOT_CHECKED_YET, L"This email has not been checked yet.", nullptr},
    {IDS_RATE_PHISHING_TIP, L"Marks the email as Phishing and moves it into the Phishing folder", nullptr},
    {IDS_HELP, L"Help", nullptr},
    {IDS_FROM, L"From", nullptr},
    {IDS_LINK_LOCATION, L"Link Location", nullptr},
    {IDS_LINK_TEXT, L"Link Text", nullptr},
    {IDS_DOMAIN_OWNER, L"Domain Owner", nullptr},
    {IDS_DETAILS, L"Details", nullptr},
    {IDS_DELETE, L"Delete", nullptr},
    {IDS_CHECK_ENDS_AFTER_CURRENT, L"The Phishing check will end after the currently processed email.", nullptr},
    {IDS_PRODUCT_TITLE, L"Baitward Thunderbird Extension", L"Baitward Thunderbird Extension"},
    {IDS_TITLE_STATUS, L"Status", nullptr},
    {IDS_REASON_NO_EXPLORER, L"Email cannot be opened.\r\n(No active Outlook explorer)", L"Auf die E-Mail konnte nicht zugegriffen werden!"},
    {IDS_KIND_ERROR, L"Error", L"Fehler"},
    {IDS_KIND_WARNING, L"Warning!", L"Achtung!"},
    {IDS_KIND_INFORMATION, L"Information", L"Information"},
    {IDS_NO_MAIL_FOLDER, nullptr, nullptr},
    {IDS_NO_MAIL_HEADER, nullptr, nullptr},
    {IDS_ASK_EMPTY_PHISHING_FOLDER, L"Do you want to empty the Phishing folder?", nullptr},
    {IDS_PHISHING_FOLDER_EMPTY, L"The Phishing folder is already empty.", L"Der Phishingordner ist bereits leer!"},
    {IDS_CANNOT_DELETE_ALL, L"Cannot delete all mails.", L"Es konnten nicht alle E-Mails im Phishingordner gelöscht werden."},
    {IDS_PHISHING_FOLDER_NOT_OPENED, L"Phishing-folder cannot be opend.", L"Auf den Phishing-Ordner konnte nicht zugegriffen werden."},
    {IDS_REASON, L"Reason", L"Grund"},
    {IDS_REASON_NO_FOLDER, L"No mail folder selected.", L"Es ist kein E-Mail-Ordner ausgewählt."},
    {IDS_REASON_NO_MAIL_SELECTED, L"No email selected.", L"Es ist keine E-Mail ausgewählt."},
    {IDS_REASON_SEVERAL_MAILS, L"More than one email selected.", L"Es ist mehr als eine E-Mail ausgewählt."},
    {IDS_REASON_NO_MAIL, L"No email selected.", L"Keine E-Mail ausgewählt."},
    {IDS_REASON_NO_HEADER, L"No email header available.", L"Der E-Mail-Header fehlt."},
    {IDS_REASON_NO_FOLDER_POP3, L"No mail folder selected.\r\n\r\nNote only POP3-folders are supported in the Outlook Express version of Baitward.", L"Es ist kein E-Mail-Ordner ausgewählt.\r\n\r\nBitte beachten Sie, dass nur POP3-Ordner in der Outlook Express Version von Baitward unterstützt werden."},
    {IDS_CHECK_NOT_POSSIBLE, L"Email cannot be checked.", L"E-Mail kann nicht geprüft werden."},
    {IDS_CHECK_FAILED, L"Error occured while checking email.", L"Es ist ein Fehler beim Prüfen der E-Mail aufgetreten."},
    {IDS_STATUS_NOT_AVAILABLE, L"Status is not available.", L"Kein Status vorhanden."},
    {IDS_STATUS_FAILED, L"Error occured while trying to display the status.", L"Es ist ein Fehler beim Anzeigen des Status aufgetreten."},
    {IDS_SETTINGS_TITLE, L"Settings", L"Einstellungen"},
    {IDS_SETTINGS_LANGUAGE, L"Language", L"Sprache"},
    {IDS_SETTINGS_STATUS_REPORT, L"Status report", L"Statusbericht"},
    {IDS_SETTINGS_STATUS_REPORT_INFO, L"The status report is displayed every time you select an email.", L"Der Statusbericht erscheint, wenn Sie eine E-Mail auswählen."},
    {IDS_SETTINGS_SHOW_ALWAYS, L"Display the status report every time.", L"Den Statusbericht jedesmal anzeigen."},
    {IDS_SETTINGS_SHOW_ONCE, L"Display the status report only once.", L"Den Statusbericht nur einmal anzeigen."},
    {IDS_SETTINGS_STATUS_BUTTON_HINT, L"Click on the Status button in the toolbar if you want to display the status report.", L"Klicken Sie auf die Schaltfläche Status in der Symbolleiste, wenn Sie den Statusbericht anzeigen wollen."},
    {IDS_SETTINGS_PROXY, L"Proxy Server", L"Proxy Server"},
    {IDS_SETTINGS_PROXY_INFO, L"If the computer is connected to the Internet through a Proxy Server, you can configure it here.", L"Falls der Computer über einen Proxy Server mit dem Internet verbunden ist, können Sie hier die Einstellungen vornehmen."},
    {IDS_SETTINGS_HOST, L"Host", L"Host"},
    {IDS_SETTINGS_PORT, L"Port", L"Port"},
    {IDS_SETTINGS_AUTHENTICATION, L"The Proxy Server requires authentication.", L"Der Proxy Server erfordert Authentifizierung."},
    {IDS_SETTINGS_USER, L"User", L"Benutzer"},
    {IDS_SETTINGS_PASSWORD, L"Password", L"Passwort"},
    {IDS_SETTINGS_HELP, L"Help", L"Hilfe"},
    {IDS_SETTINGS_OK, L"OK", L"OK"},
    {IDS_SETTINGS_CANCEL, L"Cancel", L"Abbrechen"},
    {IDS_LANGUAGE_ENGLISH, L"English", L"English"},
    {IDS_LANGUAGE_GERMAN, L"Deutsch", L"Deutsch"},
    {IDS_ABOUT_PRODUCT, nullptr, nullptr},
    {IDS_ABOUT_VERSION_FORMAT, L"Version %s", nullptr},
    {IDS_ABOUT_THIRD_LINE, nullptr, nullptr},
    {IDS_ABOUT_DEVELOPER, L"Developer", nullptr},
    {IDS_ABOUT_DESIGN, L"Design", nullptr},
    {IDS_ABOUT_OK, L"OK", nullptr},
    {IDS_NO_LINKS, L"No links", nullptr},
    {IDS_LINK_COUNT_FORMAT, L"%u link(s)", nullptr},
    {IDS_SUMMARY_PHISHING, L"Phishing", nullptr},
    {IDS_SUMMARY_HEADLINE, L"%u mail(s) have been checked for Phishing", nullptr},
    {IDS_SUMMARY_POSSIBLY_PHISHING, L"Possibly Phishing", nullptr},
    {IDS_SUMMARY_NOT_PHISHING, L"Not Phishing", nullptr},
    {IDS_SUMMARY_ERRORS, L"Errors", nullptr},
    {IDS_SUMMARY_MANUAL, L"Manual rating necessary", nullptr},
    {IDS_ASK_DELETE_MAIL, L"Do you want to delete this email?", nullptr},
    {IDS_STAT_PHISHING_RATIO, L"Phishing Ratio", nullptr},
    {IDS_STAT_CHECKED, L"Checked for Phishing", nullptr},
    {IDS_STAT_PHISHING, L"Phishing", nullptr},
    {IDS_STAT_NOT_PHISHING, L"Not Phishing", nullptr},
    {IDS_STAT_MANUAL, L"Manual rating necessary", nullptr},
    {IDS_STAT_POSSIBLY_PHISHING, L"Possibly Phishing", nullptr},
    {IDS_STAT_IN_PHISHING_FOLDER, L"In Phishing folder", nullptr},
    {IDS_STAT_TRANSMITTED_DATA, L"Transmitted data", nullptr},
    {IDS_STAT_REQUEST_DISTRIBUTION, L"Request distribution", nullptr},
    {IDS_STAT_LOCAL_CACHE_HITS, L"%u local cache hits", nullptr},
    {IDS_STAT_GLOBAL_CACHE_HITS, L"%u global cache hits", nullptr},
    {IDS_STAT_WHOIS_REQUESTS, L"%u WHOIS server requests", nullptr},
    {IDS_STAT_MOST_COMMON_TARGETS, L"Most common targets", nullptr},
    {IDS_STAT_COLUMN_RANK, L"Rank", nullptr},
    {IDS_STAT_COLUMN_DOMAIN, L"Domain", nullptr},
    {IDS_STAT_COLUMN_FLAG, L"Flag", nullptr},
    {IDS_COUNTRY_OF_ORIGIN, L"Country of origin", nullptr},
    {IDS_STAT_COLUMN_OWNER, L"Domain Owner", nullptr},
    {IDS_STAT_COLUMN_EMAILS, L"Emails", nullptr},
    {IDS_STAT_TOP_TARGETS_NOTE, L"These domains were the most common Phishing targets.", nullptr},
    {IDS_ASK_RATE_PHISHING, L"Do you want to rate this email as Phishing?\r\nThe email will then be moved to the Phishing folder!", nullptr},
    {IDS_ASK_RATE_NOT_PHISHING, L"Do you want to rate this email as Not Phishing?", nullptr},
    {IDS_STAT_TITLE, L"Statistics", nullptr},
    {IDS_DETAILS_NO_ACTION, L"There is no action required", nullptr},
    {IDS_DETAILS_REVIEW_LINKS, L"Review the Links and the Domain Owner", nullptr},
    {IDS_DETAILS_TITLE, L"Email details", nullptr},
    {IDS_DETAILS_STATUS, L"Status", nullptr},
    {IDS_DETAILS_SUBJECT, L"Subject", nullptr},
    {IDS_DETAILS_LINK, L"Link", nullptr},
    {IDS_DETAILS_LINKS_SUMMARY, L"%u total, %u different", nullptr},
    {IDS_DETAILS_FORMAT_HTML, L"HTML", nullptr},
    {IDS_IS_PHISHING, L"Is Phishing", nullptr},
    {IDS_IS_NOT_PHISHING, L"Is not Phishing", nullptr},
    {IDS_DETAILS_FORMAT, L"Format", nullptr},
    {IDS_DETAILS_LINKS, L"Links", nullptr},
    {IDS_WHOIS_HINT, L"Click on WHOIS to view the original domain data.", nullptr},
    {IDS_EMPTY_NO_MAIL_SELECTED, L"", L""},
    {IDS_EMPTY_SEVERAL_MAILS, L"", L""},
    {IDS_UPDATE_AVAILABLE, L"A new update is available:", nullptr},
    {IDS_UPDATE_CURRENT_VERSION, L"Your current version is:", nullptr},
    {IDS_UPDATE_ASK_DOWNLOAD, L"Do you want to download the new update?", nullptr},
    {IDS_UPDATE_TITLE, L"Baitward Update", nullptr},
    {IDS_PROGRESS_FORMAT, L"%u of %u", L"%u von %u"},
    {IDS_ONLINE_HELP, L"Online Help", nullptr},
    {IDS_DETAILS_TIP, L"Opens a window with further details about the email", nullptr},
    {IDS_DELETE_TIP, L"Moves the email to the Deleted Items folder", nullptr},
    {IDS_RATE_NOT_PHISHING_TIP, L"Marks the email as No Phishing", nullptr},
    {IDS_CLOSE_WINDOW, L"Close", L"Fenster schließen"},
    {IDS_CLOSE, L"Close", nullptr},
    {IDS_LINK_TYPE, L"Link Type", nullptr},
    {IDS_UNKNOWN, L"<unknown>", nullptr},
    {IDS_LINK_TYPE_ANCHOR, L"Anchor", nullptr},
    {IDS_LINK_TYPE_AREA, L"Area", nullptr},
    {IDS_LINK_TYPE_FORM, L"Form", nullptr},
    {IDS_LINK_TARGET, L"Link Target", nullptr},
    {IDS_LINK_TARGET_HTTP, L"HTTP", nullptr},
    {IDS_LINK_TARGET_HTTPS, L"HTTPS", nullptr},
    {IDS_LINK_TARGET_JAVASCRIPT, L"JavaScript", nullptr},
    {IDS_LINK_CONTENT, L"Link Content", nullptr},
    {IDS_LINK_CONTENT_TEXT, L"Text", nullptr},
    {IDS_LINK_CONTENT_IMAGE, L"Image", nullptr},
    {IDS_LINK_DOMAIN, L"Link Domain", nullptr},
    {IDS_OK, L"OK", nullptr},
    {IDS_SUMMARY_NOTE, L"Phishing mails will be moved to the Phishing folder after this window has been closed.", nullptr},
    {IDS_WHOIS, L"WHOIS", nullptr},
    {IDS_WHOIS_BUTTON_TIP, L"View information obtained by WHOIS in a separate window.", nullptr},
    {IDS_HEADLINE_PHISHING, L"This email is Phishing.\r\nDo not follow any links!", nullptr},
    {IDS_INSTRUCTIONS_PHISHING, L"Click on a label.\r\n\r\nWhere does the link point to?\r\nWho owns the domain?\r\n\r\nPress OK or click on Not Phishing.", nullptr},
    {IDS_HEADLINE_POSSIBLY, L"This email is possibly Phishing.\r\n%d links might be dangerous.", nullptr},
    {IDS_INSTRUCTIONS_POSSIBLY, L"Click on a red label.\r\n\r\nWhere does the link point to?\r\nWho owns the domain?\r\n\r\nClick on Phishing or press OK.", nullptr},
    {IDS_HEADLINE_NOT_RATEABLE, L"This email is not rateable.\r\nIt does not contain links rated as dangerous. To be\r\nsure:", nullptr},
    {IDS_INSTRUCTIONS_NOT_RATEABLE, L"Click on a label.\r\nWhere does the link point to?\r\nWho owns the domain?\r\n\r\nClick on Phishing or press OK.", nullptr},
    {IDS_WHOIS_EXPLANATION, L"The WHOIS database contains information about a domain. Baitward polls the database for each domain in the email. You see to whom the domain belongs.", nullptr},
    {IDS_NO_LINKS_HINT, L"This email contains no links.", nullptr},
    {IDS_TEST_REPORT_NOT_SHOWN, L"Test report cannot be shown", L"Der Testbericht kann nicht angezeigt werden."},
    {IDS_POPULARITY_VERY_LOW, L"very low", L"sehr niedrig"},
    {IDS_POPULARITY_LOW, L"low", L"niedrig"},
    {IDS_POPULARITY_AVERAGE, L"average", L"mittel"},
    {IDS_POPULARITY_HIGH, L"high", L"hoch"},
    {IDS_DOMAIN_POPULARITY, L"Domain Popularity", nullptr},
    {IDS_DOMAIN_AGE, L"Domain Age", nullptr},
    {IDS_CLOSE_TEST_REPORT_FIRST, L"Please close the test report first\r\nand then try again.", L"Bitte schließen Sie erst den Testbericht\r\nund versuchen Sie es dann erneut."},
    {IDS_STATUS_REPORT_NOT_BUILT, L"", L"Bei der Erstellung des Statusberichts ist ein Fehler aufgetreten."},
    {IDS_STATUS_REPORT_NOT_SHOWN, L"An error occurred trying to show the status report.", L"Bei der Anzeige des Statusberichts ist ein Fehler aufgetreten."},
    {IDS_ERROR_CODE, L"Error code", L"Fehlercode"},
    {IDS_UNHANDLED_EXCEPTION, L"Unhandled Exception caught while checking email for Phishing", L"Es ist eine Exception beim Prüfen der Email aufgetreten"},
    {IDS_MAIL_NOT_OPENED, L"The email could not be openend for this operation!", L"Die E-Mail konnte für diesen Vorgang nicht geöffnet werden!"},
    {IDS_AGE_PROBABLY_NEW, L"unable to determine, probably new", L"nicht feststellbar, vermutlich neu"},
    {IDS_HEADLINE_NOT_PHISHING, L"This email is not Phishing.\r\nYou rated this email manually.", nullptr},
    {IDS_INSTRUCTIONS_NOT_PHISHING, L"No special action required.\r\nPress OK.", nullptr},
    {IDS_CANNOT_DELETE_MAIL, L"Cannot delete mail.", L"Die E-Mail konnte nicht gelöscht werden."},
    {IDS_CLOSE_DETAILS_FIRST, L"Please close the details report and/or whois dialog", L"Bitte schließen Sie erst das Details- und/oder Whoisfenster"},
    {IDS_AGE_YEARS, L"%u year(s) (since %u)", L"%u Jahr(e) (seit %u)"},
    {IDS_AGE_MONTHS, L"%u month(s) (since %u)", L"%u Monat(e) (seit %u)"},
    {IDS_UNABLE_TO_DETERMINE, L"unable to determine", L"nicht feststellbar"},
    {IDS_IN_PAGE_ROW, L" ", L" "},
    {IDS_INVALID_DOMAIN, L"invalid Domain", nullptr},
};

// LoadResString takes no module argument, so the wanted module is put in place with
// SetStringModule for one call and the former one is put back. A failed load is a non-fatal test
// failure and gives an empty string, so callers can go on comparing. Entries that are expected to
// be empty go through here too, so the load must report success for them as well; an empty text is
// not an error.
std::wstring Load(const ResourceModule& module, uint32_t id) {
  // Starting from null lets the code after the call cope with a load that sets no text: the result
  // becomes empty, and delete[] on a null pointer does nothing.
  wchar_t* text = nullptr;
  base::ResourceModule* previous = base::GetStringModule();
  // The const_cast is needed because SetStringModule takes a pointer to a non-const module. The
  // pointer is in place just for the call on the next line, so a temporary passed as module, as in
  // the DLL test, lives long enough.
  base::SetStringModule(const_cast<ResourceModule*>(&module));
  const bool loaded = base::LoadResString(id, &text);
  // The former module goes back before the result is checked, so a failed load leaves the global
  // setting as it was found.
  base::SetStringModule(previous);
  EXPECT_TRUE(loaded) << "id " << id << " language " << module.GetLanguage();
  std::wstring result = text ? text : L"";
  // The text arrives as an array that the caller owns. It is copied into the result first and
  // released here with the array form of delete.
  delete[] text;
  return result;
}

// Applies the rule of a StringCase column to one loaded text. For example, nullptr accepts "Hilfe"
// and rejects "", whereas L"" accepts "" and rejects "Hilfe".
void ExpectText(const ResourceModule& module, uint32_t id, const wchar_t* expected) {
  const std::wstring text = Load(module, id);
  // This tests the pointer, not the text: L"" is non-null and therefore goes to the exact
  // comparison, which then demands an empty string.
  if (expected)
    EXPECT_EQ(std::wstring(expected), text) << "id " << id << " language " << module.GetLanguage();
  else
    EXPECT_FALSE(text.empty()) << "id " << id << " language " << module.GetLanguage();
}

// Holds three views of the same executable that differ just in the requested language.
// GetModuleHandleW(nullptr) is the running test program, so the string tables must be linked into
// it. Google Test builds a new fixture object for each test, so the modules are not carried over
// from one test to the next.
class StringTableTest : public testing::Test {
 protected:
  ResourceModule english_{GetModuleHandleW(nullptr), kEnglish};
  ResourceModule german_{GetModuleHandleW(nullptr), kGerman};
  ResourceModule neutral_{GetModuleHandleW(nullptr), kNeutral};
};

TEST_F(StringTableTest, EveryIdInBothLanguages) {
  // The checks inside are non-fatal, so one run reports the mismatches of the whole table instead
  // of stopping at the first.
  for (const StringCase& c : kStrings) {
    ExpectText(english_, c.id, c.english);
    ExpectText(german_, c.id, c.german);
  }
}

// Covers what the nullptr rows of kStrings leave open: those accept an arbitrary non-empty German
// text, including an untranslated English one or one whose format placeholders no longer fit.
TEST_F(StringTableTest, GermanTextsAreTheirOwn) {
  // Where only the English wording is fixed, the German entry still is a translation, not a
  // copy; these ids differ between the two languages.
  for (uint32_t id : {IDS_MAIL_CANNOT_BE_CHECKED, IDS_ASK_EMPTY_PHISHING_FOLDER, IDS_SUMMARY_HEADLINE,
                      IDS_ASK_RATE_PHISHING, IDS_UPDATE_AVAILABLE, IDS_HEADLINE_PHISHING,
                      IDS_WHOIS_EXPLANATION, IDS_CLOSE, IDS_DETAILS_TITLE, IDS_STAT_TITLE}) {
    // Two failed loads would both give an empty string, which also counts as equal and fails here.
    EXPECT_NE(Load(english_, id), Load(german_, id)) << "id " << id;
  }
  // Placeholders survive the translation in number and kind.
  for (uint32_t id : {IDS_SUMMARY_HEADLINE, IDS_LINK_COUNT_FORMAT, IDS_DETAILS_LINKS_SUMMARY,
                      IDS_HEADLINE_POSSIBLY, IDS_STAT_LOCAL_CACHE_HITS, IDS_STAT_GLOBAL_CACHE_HITS,
                      IDS_STAT_WHOIS_REQUESTS, IDS_PROGRESS_FORMAT, IDS_AGE_YEARS, IDS_AGE_MONTHS,
                      IDS_ABOUT_VERSION_FORMAT}) {
    // Reduces a format text to its placeholders, in order, by taking each percent sign with the
    // character after it. "%u of %u" has them at 0 and 6 and becomes "%u%u"; "%u von %u" gives the
    // same. The search resumes two characters on, so a doubled percent sign is taken as one pair
    // and its second half does not start a new placeholder.
    auto placeholders = [](const std::wstring& text) {
      std::wstring found;
      // After a match at the very end, i + 2 may lie at or past the end of the text. The find call
      // then returns npos and the loop stops.
      for (size_t i = text.find(L'%'); i != std::wstring::npos; i = text.find(L'%', i + 2))
        found += text.substr(i, 2);
      return found;
    };
    // Comparing the joined strings checks order as well as number and kind: "%s%u" and "%u%s"
    // would differ. Order matters because printf-style formatting takes its arguments by position,
    // so one argument list can serve both languages just when the sequences agree.
    EXPECT_EQ(placeholders(Load(english_, id)), placeholders(Load(german_, id))) << "id " << id;
  }
}

TEST_F(StringTableTest, GermanLineBreaksWhereTheEnglishHasNone) {
  // The WHOIS hint breaks before its last word; the instructions of a mail that cannot be rated
  // have an empty line after their first line.
  const std::wstring hint = Load(german_, IDS_WHOIS_HINT);
  // Searching from the end picks the last break, so further breaks earlier in the hint would not
  // disturb the check.
  const size_t lastBreak = hint.rfind(L"\r\n");
  // This has to be fatal. With npos as the start position, the search for a space below would find
  // nothing and pass although the hint has no break.
  ASSERT_NE(std::wstring::npos, lastBreak);
  // The search starts at the break itself, so finding no space means that what follows is a single
  // word. "data\r\nview." passes and "to\r\nview data." fails.
  EXPECT_EQ(std::wstring::npos, hint.find(L' ', lastBreak)) << "break is not before the last word";
  // The English hint must have no carriage return, which shows that the break belongs to the
  // German text alone.
  EXPECT_EQ(std::wstring::npos, Load(english_, IDS_WHOIS_HINT).find(L'\r'));

  const std::wstring instructions = Load(german_, IDS_INSTRUCTIONS_NOT_RATEABLE);
  const size_t firstBreak = instructions.find(L"\r\n");
  // Without this stop, npos + 2 would wrap round to 1 and the comparison below would be about an
  // unrelated position.
  ASSERT_NE(std::wstring::npos, firstBreak);
  // An empty line is two breaks back to back, so the second must start right where the first ends.
  // In "Label.\r\n\r\nWo" the first is at 6 and the next at 8, as required; with text between them
  // the next one would be found further on.
  EXPECT_EQ(firstBreak + 2, instructions.find(L"\r\n", firstBreak + 2));
}

// The language names are read with a neutral request, and also come out of the two language
// tables, which share their string block.
TEST_F(StringTableTest, LanguageNamesInTheNeutralTable) {
  const wchar_t* text = nullptr;
  // FindString returns the length and points text at the characters. Strings in a Windows string
  // table carry a length and need not end in a null, so the comparison builds its string from
  // seven characters instead of relying on a terminator. The check is fatal because with a shorter
  // or missing entry the next line would read characters that do not belong to it.
  ASSERT_EQ(7u, neutral_.FindString(IDS_LANGUAGE_ENGLISH, &text));
  EXPECT_EQ(L"English", std::wstring(text, 7));
  ASSERT_EQ(7u, neutral_.FindString(IDS_LANGUAGE_GERMAN, &text));
  EXPECT_EQ(L"Deutsch", std::wstring(text, 7));
  // The neutral block holds nothing else.
  EXPECT_EQ(0u, neutral_.FindString(IDS_SETTINGS_CANCEL, &text));
}

// The About window asks for its texts without a language and gets them through the system's
// fallback from one of the two tables.
TEST_F(StringTableTest, AboutTextsAnswerANeutralRequest) {
  for (uint32_t id : {IDS_ABOUT_PRODUCT, IDS_ABOUT_VERSION_FORMAT, IDS_ABOUT_THIRD_LINE,
                      IDS_ABOUT_DEVELOPER, IDS_ABOUT_DESIGN, IDS_ABOUT_OK}) {
    // Unlike the language names, these texts are requested through the same load path as the
    // language tests, but with the neutral module in place.
    const std::wstring text = Load(neutral_, id);
    // Checked separately because the comparison below would also hold if the neutral text and a
    // language's text were both empty.
    EXPECT_FALSE(text.empty()) << id;
    // Either language is accepted, since which table the fallback picks can depend on the
    // machine's language settings.
    EXPECT_TRUE(text == Load(english_, id) || text == Load(german_, id)) << id;
  }
}

// The component's DLL carries the same tables as this program.
TEST_F(StringTableTest, ComponentDllCarriesTheTables) {
  // The buffer is one character longer than the size passed on and starts zeroed, so the path
  // stays terminated even if it is cut at MAX_PATH.
  wchar_t path[MAX_PATH + 1] = {};
  ASSERT_NE(0u, GetModuleFileNameW(nullptr, path, MAX_PATH));
  std::wstring dll(path);
  // Keeps the program's folder with its trailing backslash and puts the DLL's name after it: for
  // C:\out\tests.exe the last backslash is at 6, so the first seven characters stay. The DLL must
  // therefore lie beside the test program.
  dll = dll.substr(0, dll.rfind(L'\\') + 1) + L"BaitwardThunderbirdExtension.dll";
  // Loading as a data file maps the DLL for its resources without running its entry point or
  // loading the modules it imports, so the test does not need the component to be able to start.
  HMODULE component = LoadLibraryExW(dll.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, component) << "error " << GetLastError();
  const ResourceModule componentEnglish(component, kEnglish);
  const ResourceModule componentGerman(component, kGerman);
  for (const StringCase& c : kStrings) {
    // The DLL is compared with this program's tables, not with kStrings, so entries whose wording
    // is free must also agree to the letter.
    EXPECT_EQ(Load(english_, c.id), Load(componentEnglish, c.id)) << c.id;
    EXPECT_EQ(Load(german_, c.id), Load(componentGerman, c.id)) << c.id;
  }
  // The temporary module lives until the end of this statement, which covers the call that uses
  // it.
  EXPECT_EQ(L"Deutsch", Load(ResourceModule(component, kNeutral), IDS_LANGUAGE_GERMAN));
  // Released after the last Load from the DLL. The checks since the library was loaded are
  // non-fatal, so a mismatch does not skip this line.
  FreeLibrary(component);
}

// Reads the version resource linked into the test program and compares its numeric product version
// with the text the build defines. It uses no string table and so needs no fixture.
TEST(VersionResourceTest, ProductVersionIsTheBuildsVersion) {
  wchar_t path[MAX_PATH + 1] = {};
  ASSERT_NE(0u, GetModuleFileNameW(nullptr, path, MAX_PATH));
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &handle);
  // A size of zero means that the program has no readable version resource, and there would be
  // nothing to allocate or parse.
  ASSERT_NE(0u, size);
  // The string serves as a plain byte buffer. The pointer obtained from it below points into this
  // memory, so data must stay alive and unchanged while info is used.
  std::string data(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, &data[0]));
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The single backslash asks for the root block, which holds the fixed numeric part of the
  // version and does not depend on a language.
  ASSERT_TRUE(VerQueryValueW(&data[0], L"\\", reinterpret_cast<void**>(&info), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  const std::string version = std::to_string(HIWORD(info->dwProductVersionMS)) + "." +
                              std::to_string(LOWORD(info->dwProductVersionMS)) + "." +
                              std::to_string(HIWORD(info->dwProductVersionLS)) + "." +
                              std::to_string(LOWORD(info->dwProductVersionLS));
  EXPECT_EQ(BAITWARD_PRODUCT_VERSION_TEXT, version);
}

}  // namespace

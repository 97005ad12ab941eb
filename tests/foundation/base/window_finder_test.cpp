/*
 * Tests MatchWildcard on plain strings and WindowFinder on real windows. The fixture builds one
 * small window tree for the whole suite; each fixture test sets up a finder, calls Find, and
 * compares the handles it collected with the tree's. Filters combine, so a window must pass all
 * that are set. Top-level searches see the whole desktop, so the tests either narrow them to this
 * process or check just that certain windows are present or absent. The tests share the windows
 * and must leave them unchanged.
 */
#include "foundation/base/window_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using base::MatchWildcard;
using base::WindowFinder;

namespace {

struct WildcardCase {
  const wchar_t* text;
  const wchar_t* pattern;
  bool ignoreCase;
  bool matches;
};

const WildcardCase kWildcardCases[] = {
    {L"Inbox - Mozilla Thunderbird", L"*Thunderbird", false, true},
    {L"Thunderbird", L"*Thunderbird", false, true},
    {L"Inbox - thunderbird", L"*Thunderbird", false, false},
    {L"Inbox - thunderbird", L"*Thunderbird", true, true},
    {L"Thunderbird - Inbox", L"*Thunderbird", false, false},
    {L"abc", L"a?c", false, true},
    {L"ac", L"a?c", false, false},
    {L"ABC", L"a?c", true, true},
    {L"ABC", L"a?c", false, false},
    {L"", L"*", false, true},
    {L"anything at all", L"*", false, true},
    {L"", L"", false, true},
    {L"a", L"", false, false},
    {L"", L"a", false, false},
    {L"", L"?", false, false},
    {L"", L"**", false, true},
    {L"ab", L"ab*", false, true},
    {L"ab", L"a**b", false, true},
    {L"abcbd", L"a*bd", false, true},  // the first "b" is a false start
    {L"abcbdx", L"a*bd", false, false},
    {L"mississippi", L"m*iss*ppi", false, true},
    {L"mississippi", L"m*iss*pi*x", false, false},
    {L"abc", L"*?", false, true},
    {L"a", L"*??", false, false},
    {L"xMozillaUIWindowClass", L"Mozilla*", false, false},
};

TEST(MatchWildcardTest, Table) {
  for (const WildcardCase& c : kWildcardCases) {
    EXPECT_EQ(c.matches, MatchWildcard(c.text, c.pattern, c.ignoreCase))
        << "text \"" << testing::PrintToString(std::wstring(c.text)) << "\" pattern "
        << testing::PrintToString(std::wstring(c.pattern)) << " ignoreCase " << c.ignoreCase;
  }
}

// The patterns below depend on these spellings: the names share a prefix and differ in the ending,
// so "*Main" picks out one class and a pattern on the prefix alone would fit both.
const wchar_t kMainClass[] = L"BaitwardFinderMain";
const wchar_t kChildClass[] = L"BaitwardFinderChild";

// Real windows of this process, made once for the suite (destroying a visible top-level window
// waits for the display):
//   main   "Inbox - Mozilla Thunderbird", visible, with children first (visible) and second;
//          first has a grandchild, and second is of the main class;
//   plain  no title, hidden, no children.
class WindowFinderTest : public testing::Test {
 protected:
  // Parents must be made before their children, since each handle is passed on as the next parent.
  // A failed creation leaves a null handle, which SetUp reports.
  static void SetUpTestSuite() {
    for (const wchar_t* name : {kMainClass, kChildClass}) {
      WNDCLASSW wc = {};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = name;
      // The result is not checked. The classes are never unregistered, so if the suite is repeated
      // in one process the call fails and the earlier registration serves.
      RegisterClassW(&wc);
    }
    main_ = Make(kMainClass, L"Inbox - Mozilla Thunderbird", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                 nullptr);
    first_ = Make(kChildClass, L"first", WS_CHILD | WS_VISIBLE, main_);
    grandchild_ = Make(kChildClass, L"grandchild", WS_CHILD, first_);
    // A child with the top-level windows' class: a search by class that strayed below the top
    // level would find it.
    second_ = Make(kMainClass, L"", WS_CHILD, main_);
    plain_ = Make(kMainClass, nullptr, WS_OVERLAPPED, nullptr);
  }

  static void TearDownTestSuite() {
    // Destroying main_ takes its descendants with it, so only the two top-level windows are
    // destroyed by hand.
    if (main_) DestroyWindow(main_);
    if (plain_) DestroyWindow(plain_);
    main_ = first_ = grandchild_ = second_ = plain_ = nullptr;
  }

  // A fatal failure here keeps the test body from running with null handles.
  void SetUp() override {
    ASSERT_NE(nullptr, main_) << "no display?";
    ASSERT_TRUE(first_ && grandchild_ && second_ && plain_);
  }

  static HWND Make(const wchar_t* cls, const wchar_t* title, DWORD style, HWND parent) {
    return CreateWindowExW(0, cls, title, style, 10, 10, 200, 100, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }

  // Collects into a set because the tests do not depend on the order of enumeration. A set also
  // hides duplicates, so GetCount is checked separately where the number matters.
  static std::set<HWND> Results(const WindowFinder& finder) {
    std::set<HWND> found;
    for (uint32_t i = 0; i < finder.GetCount(); ++i) found.insert(finder.GetWindow(i));
    return found;
  }

  // Top-level windows of this process whose class is the main class, passing extra filters.
  std::set<HWND> FindOwnTopLevel(void (*configure)(WindowFinder&)) {
    WindowFinder finder(nullptr);
    // Copies of this test program running at the same time use the same class names; the process
    // filter keeps their windows out.
    finder.SetProcessId(GetCurrentProcessId());
    finder.SetClassPattern(kMainClass);
    // Runs after the defaults are in place, so a case can replace the class pattern as well as add
    // filters.
    if (configure) configure(finder);
    const bool any = finder.Find();
    // Find's return value must agree with whether the result list is empty.
    EXPECT_EQ(any, finder.GetCount() > 0);
    return Results(finder);
  }

  static HWND main_;
  static HWND first_;
  static HWND grandchild_;
  static HWND second_;
  static HWND plain_;
};

HWND WindowFinderTest::main_ = nullptr;
HWND WindowFinderTest::first_ = nullptr;
HWND WindowFinderTest::grandchild_ = nullptr;
HWND WindowFinderTest::second_ = nullptr;
HWND WindowFinderTest::plain_ = nullptr;

// A NULL parent searches the top-level windows only: the child of the main class is not among
// them.
TEST_F(WindowFinderTest, NullParentSearchesTopLevelWindows) {
  // plain_ is found although it is hidden: visibility matters only when a style mask asks for it.
  EXPECT_EQ((std::set<HWND>{main_, plain_}), FindOwnTopLevel(nullptr));
}

TEST_F(WindowFinderTest, ParentSearchesAllDescendants) {
  // With a parent set, the search goes below the direct children, so the grandchild is found, and
  // the parent itself is not part of the result.
  WindowFinder finder(main_);
  ASSERT_TRUE(finder.Find());
  EXPECT_EQ((std::set<HWND>{first_, grandchild_, second_}), Results(finder));
  EXPECT_EQ(3u, finder.GetCount());
  // An index equal to the count is already out of range and gives null.
  EXPECT_EQ(nullptr, finder.GetWindow(finder.GetCount()));

  // A second search starts from an empty result list.
  finder.SetParent(first_);
  ASSERT_TRUE(finder.Find());
  EXPECT_EQ((std::set<HWND>{grandchild_}), Results(finder));

  // A window without children makes Find return false, and the results of the search before must
  // be gone.
  finder.SetParent(grandchild_);
  EXPECT_FALSE(finder.Find());
  EXPECT_EQ(0u, finder.GetCount());
  EXPECT_EQ(nullptr, finder.GetWindow(0));
}

TEST_F(WindowFinderTest, FiltersOnTopLevelWindows) {
  constexpr unsigned kMain = 1;
  constexpr unsigned kPlain = 2;
  struct Case {
    const char* name;
    void (*configure)(WindowFinder&);
    // A bit mask of the windows that should be found; 0 means none.
    unsigned expected;  // kMain | kPlain
  };
  const Case cases[] = {
      {"text pattern", [](WindowFinder& f) { f.SetTextPattern(L"*Thunderbird"); },
       kMain},
      // A window without a title never passes a text pattern, not even "*".
      {"any text", [](WindowFinder& f) { f.SetTextPattern(L"*"); }, kMain},
      {"text case respected", [](WindowFinder& f) { f.SetTextPattern(L"*thunderbird"); }, 0},
      {"text case ignored",
       [](WindowFinder& f) {
         f.SetTextPattern(L"*thunderbird");
         f.SetFlags(WindowFinder::kIgnoreCase);
       },
       kMain},
      {"class case respected", [](WindowFinder& f) { f.SetClassPattern(L"baitwardfinder*"); },
       0},
      {"class case ignored",
       [](WindowFinder& f) {
         // The three "?" stand for "ain", so the pattern fits the main class and not the child
         // class.
         f.SetClassPattern(L"baitwardfinderm???");
         f.SetFlags(WindowFinder::kIgnoreCase);
       },
       kMain | kPlain},
      {"style bits", [](WindowFinder& f) { f.SetStyleMask(WS_VISIBLE); },
       kMain},
      {"any of the style bits", [](WindowFinder& f) { f.SetStyleMask(WS_VISIBLE | WS_DISABLED); },
       kMain},
      {"has a child", [](WindowFinder& f) { f.SetFlags(WindowFinder::kNeedsChild); },
       kMain},
      {"cleared text pattern",
       [](WindowFinder& f) {
         f.SetTextPattern(L"nothing like it");
         // Null removes the filter altogether. That differs from "*", which would still reject the
         // untitled plain window.
         f.SetTextPattern(nullptr);
       },
       kMain | kPlain},
  };
  for (const Case& c : cases) {
    std::set<HWND> expected;
    if (c.expected & kMain) expected.insert(main_);
    if (c.expected & kPlain) expected.insert(plain_);
    EXPECT_EQ(expected, FindOwnTopLevel(c.configure)) << c.name;
  }
}

TEST_F(WindowFinderTest, FiltersOnDescendants) {
  // first_ alone passes both filters: second_ and the grandchild lack WS_VISIBLE, and neither has
  // a child.
  WindowFinder visibleWithChild(main_);
  visibleWithChild.SetStyleMask(WS_VISIBLE);
  visibleWithChild.SetFlags(WindowFinder::kNeedsChild);
  ASSERT_TRUE(visibleWithChild.Find());
  EXPECT_EQ((std::set<HWND>{first_}), Results(visibleWithChild));

  // The child of the main class has an empty title: the text pattern rejects it.
  WindowFinder byClassAndText(main_, kMainClass, L"*");
  EXPECT_FALSE(byClassAndText.Find());
  // A null text pattern sets no text filter, so second_ passes here despite its empty title.
  WindowFinder byClass(main_, L"*Main", nullptr);
  ASSERT_TRUE(byClass.Find());
  EXPECT_EQ((std::set<HWND>{second_}), Results(byClass));
  // The "?" takes the "g" of "grandchild" and "*" the rest after "ran"; "first" does not fit.
  WindowFinder byText(main_, nullptr, L"?ran*");
  ASSERT_TRUE(byText.Find());
  EXPECT_EQ((std::set<HWND>{grandchild_}), Results(byText));
}

TEST_F(WindowFinderTest, ProcessFilter) {
  // The desktop window belongs to another process.
  DWORD other = 0;
  // other stays 0 if the call fails, which the next check catches.
  GetWindowThreadProcessId(GetDesktopWindow(), &other);
  ASSERT_NE(0u, other);
  ASSERT_NE(GetCurrentProcessId(), other);

  // This constructor takes class and text patterns without a parent, so it searches the top level.
  WindowFinder finder(kMainClass, nullptr);
  finder.SetProcessId(other);
  EXPECT_FALSE(finder.Find());
  finder.SetProcessId(GetCurrentProcessId());
  ASSERT_TRUE(finder.Find());
  EXPECT_EQ((std::set<HWND>{main_, plain_}), Results(finder));
  // Process 0 means any process (test programs running beside this one may add their own).
  finder.SetProcessId(0);
  ASSERT_TRUE(finder.Find());
  const std::set<HWND> any = Results(finder);
  // Tests membership rather than equality, because windows of other processes may be in the result
  // too.
  EXPECT_EQ(1u, any.count(main_));
  EXPECT_EQ(1u, any.count(plain_));
}

TEST_F(WindowFinderTest, ResetDropsParentFiltersAndResults) {
  // Parent, patterns, style, flag and process are all set, and no window passes. Any filter that
  // outlived Reset could keep main_ or plain_ out of the later search.
  WindowFinder finder(main_, L"no such class", L"no such text");
  finder.SetStyleMask(WS_DISABLED);
  finder.SetFlags(WindowFinder::kNeedsChild);
  finder.SetProcessId(GetCurrentProcessId());
  EXPECT_FALSE(finder.Find());

  finder.Reset();
  EXPECT_EQ(0u, finder.GetCount());
  ASSERT_TRUE(finder.Find());  // every top-level window
  const std::set<HWND> all = Results(finder);
  EXPECT_EQ(1u, all.count(main_));
  EXPECT_EQ(1u, all.count(plain_));
  // first_ is a descendant of the old parent, so its absence shows that the search went back to
  // the top level.
  EXPECT_EQ(0u, all.count(first_));
}

}  // namespace

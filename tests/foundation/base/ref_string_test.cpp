/*
 * Checks a counted string whose copies share one block until one of them is written. Most tests
 * compare the pointers from GetString: equal pointers prove sharing or a write in place, different
 * ones prove a new block. Further tests cover embedded zeros, the time between GetBuffer and
 * ReleaseBuffer, growth, and counting owners from several threads.
 */
#include "foundation/base/ref_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using base::RefStringA;
using base::RefStringW;

namespace {

std::wstring Text(const RefStringW& s) { return std::wstring(s.GetString(), s.GetLength()); }

}  // namespace

TEST(RefStringTest, EmptyStringsShareTheStaticRepresentation) {
  RefStringW a;
  RefStringW b(L"", 0);
  RefStringW c(L"abc", 3);
  // Length 0 wins over the text: the string drops its own block and goes back to the shared empty
  // one.
  c.Assign(L"x", 0);
  EXPECT_EQ(a.GetString(), b.GetString());
  EXPECT_EQ(a.GetString(), c.GetString());
  EXPECT_EQ(0, c.GetLength());
  EXPECT_EQ(0, c.GetString()[0]);
  RefStringA n;
  EXPECT_EQ(0, n.GetLength());
  EXPECT_EQ('\0', n.GetString()[0]);
}

TEST(RefStringTest, CopiesShareUntilWritten) {
  RefStringW a(L"hello", -1);
  RefStringW b(a);
  EXPECT_EQ(a.GetString(), b.GetString());
  // The write must move b to a block of its own first, or a would change with it.
  b.Append(L" world", -1);
  EXPECT_NE(a.GetString(), b.GetString());
  EXPECT_EQ(L"hello", Text(a));
  EXPECT_EQ(L"hello world", Text(b));

  RefStringW c = a;
  c.Assign(L"bye", -1);
  EXPECT_EQ(L"hello", Text(a));
  EXPECT_EQ(L"bye", Text(c));
}

// Sharing a block a string already holds must not count an owner twice: once the other owners
// are gone the string is unshared again and writes in place (a lost count leaks the block).
TEST(RefStringTest, SharingTheHeldBlockKeepsTheCountRight) {
  RefStringW a(L"0123456789", -1);
  const wchar_t* block = a.GetString();
  a = a;  // self-assignment
  {
    RefStringW b(a);
    b = a;  // copy of the block b already shares
    RefStringW c(a);
    RefStringW d(a);
    c = std::move(d);  // move between two owners of one block
    b.AppendString(RefStringW());
  }
  RefStringW e;
  // Appending to an empty string takes over a's block as a further owner, and Empty gives that
  // ownership back.
  e.AppendString(a);
  e.Empty();
  a.Assign(L"abc", -1);
  EXPECT_EQ(block, a.GetString());
  EXPECT_EQ(L"abc", Text(a));
}

TEST(RefStringTest, UnsharedWritesReuseTheBlock) {
  RefStringW a(L"0123456789", -1);
  // The shorter text fits into the block and nobody else owns it, so the address must stay the
  // same.
  const wchar_t* before = a.GetString();
  a.Assign(L"abc", -1);
  EXPECT_EQ(before, a.GetString());
  EXPECT_EQ(L"abc", Text(a));
}

TEST(RefStringTest, EmbeddedNulsAreKeptByCountedCopies) {
  const wchar_t text[] = {L'a', 0, L'b', 0, L'c'};
  // The array has no terminator, so the count 5 is the only thing that ends the copy.
  RefStringW a(text, 5);
  EXPECT_EQ(5, a.GetLength());
  EXPECT_EQ(1u, std::wcslen(a.GetString()));
  RefStringW b(a);
  EXPECT_EQ(5, b.GetLength());
  RefStringW c(L"x", -1);
  c.AppendString(a);
  EXPECT_EQ(6, c.GetLength());
  EXPECT_EQ(std::wstring(L"xa\0b\0c", 6), Text(c));

  RefStringA n("p\0q", 3);
  EXPECT_EQ(3, n.GetLength());
  // Four bytes are compared so that the terminator behind the three counted characters is checked
  // too.
  EXPECT_EQ(0, std::memcmp(n.GetString(), "p\0q", 4));
}

TEST(RefStringTest, LentBufferIsNotSharedByCopies) {
  RefStringW a(L"text", -1);
  wchar_t* buffer = a.GetBuffer(16);
  std::wcscpy(buffer, L"filled");
  // Between GetBuffer and ReleaseBuffer the length reads as 0 and the owner writes through a raw
  // pointer. A copy that shared the block would change with those writes, so copying, assigning
  // and appending all give an empty text here.
  RefStringW copy(a);
  EXPECT_EQ(0, copy.GetLength());
  RefStringW assigned(L"old", -1);
  assigned = a;
  EXPECT_EQ(0, assigned.GetLength());
  RefStringW appended;
  appended.AppendString(a);
  EXPECT_EQ(0, appended.GetLength());
  a.ReleaseBuffer(-1);
  EXPECT_EQ(L"filled", Text(a));
}

TEST(RefStringTest, GetBufferInPlaceKeepsOldCharacters) {
  RefStringW a(L"abcdef", -1);
  // The room is made first so that GetBuffer(10) needs no new block and can hand out the present
  // one.
  a.Preallocate(32);
  const wchar_t* before = a.GetString();
  wchar_t* buffer = a.GetBuffer(10);
  EXPECT_EQ(before, buffer);
  EXPECT_EQ(0, a.GetLength());
  // Nothing was written, so measuring with -1 finds the old terminator and the old text returns.
  a.ReleaseBuffer(-1);
  EXPECT_EQ(L"abcdef", Text(a));
}

TEST(RefStringTest, GetBufferOnSharedStringGivesANewBlock) {
  RefStringW a(L"shared", -1);
  RefStringW b(a);
  // Four characters would fit into the present block, but a also owns it, and writes through the
  // raw pointer would reach a.
  wchar_t* buffer = b.GetBuffer(4);
  EXPECT_NE(a.GetString(), buffer);
  std::wcscpy(buffer, L"new");
  b.ReleaseBuffer(3);
  EXPECT_EQ(L"shared", Text(a));
  EXPECT_EQ(L"new", Text(b));
}

TEST(RefStringTest, ReleaseBufferStaysInsideTheBlock) {
  struct Case {
    int minChars;
    int fill;      // characters written without a terminator
    int release;   // the length handed to ReleaseBuffer
    int expected;  // resulting length
  };
  const Case cases[] = {
      {8, 8, -1, 7},     // no zero character: measured over capacity - 1
      {8, 3, 100, 7},    // a length past the capacity is cut to capacity - 1
      {8, 3, 8, 7},      // exactly the capacity is one too many
      {0, 0, -1, 0},     // capacity 0 still has room for the terminator
      {0, 0, 5, 0},
      {1, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minChars << "/" << c.fill << "/" << c.release);
    RefStringW s;
    wchar_t* buffer = s.GetBuffer(c.minChars);
    ASSERT_NE(nullptr, buffer);
    ASSERT_GE(s.GetCapacity(), 1);
    // Filling stops at the capacity; with 8 of 8 characters written no zero is left for
    // ReleaseBuffer to find.
    for (int i = 0; i < c.fill && i < s.GetCapacity(); ++i) buffer[i] = L'x';
    s.ReleaseBuffer(c.release);
    EXPECT_EQ(c.expected, s.GetLength());
    EXPECT_EQ(0, s.GetString()[s.GetLength()]);
    // The capacity includes the terminator, so the length stays at least one below it.
    EXPECT_LT(s.GetLength(), s.GetCapacity());
  }
}

TEST(RefStringTest, AppendStringOntoEmptyShares) {
  RefStringW a(L"abc", -1);
  RefStringW b;
  b.AppendString(a);
  EXPECT_EQ(a.GetString(), b.GetString());
  RefStringW empty;
  const wchar_t* before = a.GetString();
  a.AppendString(empty);
  EXPECT_EQ(before, a.GetString());
  EXPECT_EQ(3, a.GetLength());
  // Source and target are the same string: its three characters must still be readable while the
  // text grows to six.
  a.AppendString(a);
  EXPECT_EQ(L"abcabc", Text(a));
}

TEST(RefStringTest, PreallocateKeepsTextAndNeverShrinksBelowIt) {
  RefStringW a(L"abcdef", -1);
  a.Preallocate(100);
  EXPECT_EQ(L"abcdef", Text(a));
  // Room for 100 characters needs 101 places, as the capacity counts the terminator.
  EXPECT_GT(a.GetCapacity(), 100);
  const wchar_t* block = a.GetString();
  a.Append(L"ghi", -1);
  EXPECT_EQ(block, a.GetString());

  RefStringW b(L"0123456789", -1);
  RefStringW share(b);
  b.Preallocate(2);  // shared: copied, but with room for the whole text
  EXPECT_EQ(L"0123456789", Text(b));
  EXPECT_GT(b.GetCapacity(), b.GetLength());
  EXPECT_EQ(L"0123456789", Text(share));
}

TEST(RefStringTest, AppendManyPiecesIsLinear) {
  RefStringA s;
  int reallocations = 0;
  const char* last = s.GetString();
  for (int i = 0; i < 100000; ++i) {
    s.AppendChar(static_cast<char>('a' + i % 26));
    // A changed address stands for a new block. Growing by a fixed amount would change it far too
    // often and copy the text each time.
    if (s.GetString() != last) {
      ++reallocations;
      last = s.GetString();
    }
  }
  EXPECT_EQ(100000, s.GetLength());
  EXPECT_LT(reallocations, 40);  // geometric growth: logarithmically many new blocks
  EXPECT_EQ('a', s.GetString()[0]);
  // 99999 % 26 is 3, so the last character is 'd'.
  EXPECT_EQ('a' + 99999 % 26, s.GetString()[99999]);
}

TEST(RefStringTest, AppendFromOwnTextAndLengthRules) {
  RefStringW a(L"abc", -1);
  // The source points into the string's own block, so its "bc" has to survive a move to a larger
  // block.
  a.Append(a.GetString() + 1, 2);
  EXPECT_EQ(L"abcbc", Text(a));
  a.Append(L"zz", 0);
  EXPECT_EQ(L"abcbc", Text(a));
  // A null text with length -1 counts as empty.
  a.Append(nullptr, -1);
  EXPECT_EQ(L"abcbc", Text(a));
}

TEST(RefStringTest, StringLengthLimits) {
  EXPECT_EQ(0, base::StringLengthW(nullptr, -1));
  EXPECT_EQ(3, base::StringLengthW(L"abc", -1));
  EXPECT_EQ(2, base::StringLengthW(L"abc", 2));
  // The length is an upper limit, not a count: the scan ends at the zero after "abc" and never
  // reaches the limit of 10, which lies beyond the array.
  EXPECT_EQ(3, base::StringLengthA("abc\0def", 10));
  EXPECT_EQ(0, base::StringLengthA("abc", 0));
}

TEST(RefStringTest, ConcurrentCopiesAndReleases) {
  RefStringW shared(L"shared between threads", -1);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The threads only read the shared string, but each copy and release changes the owner count
    // of its one block, so these changes must be atomic.
    threads.emplace_back([&shared] {
      for (int i = 0; i < 20000; ++i) {
        RefStringW copy(shared);
        RefStringW second;
        second = copy;
        // The text has 22 characters; another length would mean that the block was freed or
        // overwritten while in use.
        if (second.GetLength() != 22) std::abort();
      }
    });
  }
  for (auto& t : threads) t.join();
  // Only our own reference is left: a write reuses the block in place.
  const wchar_t* block = shared.GetString();
  // This works in place only if the count is back at one; a lost release would force a new block.
  shared.Assign(L"x", -1);
  EXPECT_EQ(block, shared.GetString());
}

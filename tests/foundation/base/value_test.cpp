/*
 * Exercises base::Value, which holds an integer, a string or binary data, and base::ValueSet, an
 * ordered collection of named values. Values come from static Create functions and are read
 * through ValueRef, while a set is filled and read by name or by position. Much of the checking
 * concerns what a reader gets when the value is absent or of another kind: zero, a null pointer or
 * empty text, with output arguments still written.
 */
#include "foundation/base/value.h"
#include "foundation/base/value_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using base::RefStringW;
using base::Value;
using base::ValueRef;
using base::ValueSet;

namespace {

// Passes the length explicitly, so a zero character inside the string does not cut the comparison
// short.
std::wstring Text(const RefStringW& s) { return std::wstring(s.GetString(), s.GetLength()); }

}  // namespace

TEST(ValueTest, NullReadsAsNothing) {
  const ValueRef none;
  EXPECT_EQ(base::kValueNone, none.GetType());
  EXPECT_EQ(0, none.ToString().GetLength());
  EXPECT_EQ(0, none.ToInt64());
  EXPECT_EQ(nullptr, none.GetBinaryData());
  EXPECT_EQ(0u, none.GetBinarySize());
  // Starts at a value that is not the answer, so the 0 below shows that the call wrote it.
  uint32_t size = 99;
  EXPECT_EQ(nullptr, none.GetStringBytes(&size));
  EXPECT_EQ(0u, size);
}

// The arguments are the low and then the high 32 bits: CreateUInt64(0, 1) is 4294967296. Width is
// the smallest of 1, 2, 4 or 8 bytes that holds the value unsigned, so 255 takes 1 and 256 takes
// 2, while -1 has all 64 bits set and takes 8.
TEST(ValueTest, IntegersAsTextAndWidth) {
  struct Case {
    ValueRef value;
    const wchar_t* text;
    uint32_t width;
  } cases[] = {
      {Value::CreateInt64(0, 0), L"0", 1},
      {Value::CreateInt64(255, 0), L"255", 1},
      {Value::CreateInt64(256, 0), L"256", 2},
      {Value::CreateUInt64(65535, 0), L"65535", 2},
      {Value::CreateUInt64(65536, 0), L"65536", 4},
      {Value::CreateInt64(0xFFFFFFFFu, 0), L"4294967295", 4},
      {Value::CreateUInt64(0, 1), L"4294967296", 8},
      {Value::CreateInt64(0xFFFFFFFFu, 0xFFFFFFFFu), L"-1", 8},
      {Value::CreateInt64(0, 0x80000000u), L"-9223372036854775808", 8},
      {Value::CreateUInt64(0xFFFFFFFFu, 0xFFFFFFFFu), L"18446744073709551615", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, Text(c.value.ToString()));
    uint32_t width = 0;
    // GetIntegerWidth returns the number itself and hands the width back through its argument.
    EXPECT_EQ(c.value.ToInt64(), c.value.GetIntegerWidth(&width));
    EXPECT_EQ(c.width, width);
  }
  EXPECT_EQ(base::kValueInt64, Value::CreateInt64(1, 0).GetType());
  EXPECT_EQ(base::kValueUInt64, Value::CreateUInt64(1, 0).GetType());
}

TEST(ValueTest, BinaryKeepsItsOwnCopy) {
  uint8_t bytes[3] = {1, 2, 3};
  const ValueRef value = Value::CreateBinary(bytes, 3);
  // Changing the source after creation must not reach the value, which still reads 1 below.
  bytes[0] = 9;
  ASSERT_EQ(3u, value.GetBinarySize());
  EXPECT_EQ(1, value.GetBinaryData()[0]);
  EXPECT_EQ(0, value.ToInt64());
  EXPECT_EQ(0, value.ToString().GetLength());

  // A null pointer with a size and a real pointer with size 0 both give an empty value that is
  // still of binary type.
  for (const ValueRef& empty : {Value::CreateBinary(nullptr, 5), Value::CreateBinary(bytes, 0)}) {
    EXPECT_EQ(base::kValueBinary, empty.GetType());
    EXPECT_EQ(nullptr, empty.GetBinaryData());
    EXPECT_EQ(0u, empty.GetBinarySize());
  }
}

TEST(ValueTest, StringBytesCountTheTerminator) {
  // The length of 4 counts the embedded zero. With the terminator that is 5 characters of 2 bytes,
  // hence the 10 below.
  const ValueRef value = Value::CreateString(RefStringW(L"ab\0c", 4));
  uint32_t size = 0;
  const wchar_t* chars = value.GetStringBytes(&size);
  EXPECT_EQ(10u, size);
  EXPECT_EQ(std::wstring(L"ab\0c", 4), std::wstring(chars, 4));
  EXPECT_EQ(0, value.ToInt64());
  // Integers and binaries have no string bytes.
  EXPECT_EQ(nullptr, Value::CreateInt64(7, 0).GetStringBytes(&size));
  // size still held 10 from the string, so the failed call must have cleared it.
  EXPECT_EQ(0u, size);
}

TEST(ValueSetTest, SetReplacesInPlaceAndAppendsNewNames) {
  base::CountedPtr<ValueSet> set = ValueSet::Create();
  set->SetInt64(L"first", 1);
  set->SetString(L"second", RefStringW(L"two", -1));
  set->SetUInt64(L"third", 3);
  set->SetInt64(L"first", -5);     // replaced where it stands
  set->SetInt64(L"Second", 22);    // names are case-sensitive: a new pair
  ASSERT_EQ(4, set->GetCount());
  // "first" keeps position 0 after its second Set, and "Second" goes to the end as a separate
  // name.
  const wchar_t* order[] = {L"first", L"second", L"third", L"Second"};
  for (int i = 0; i < 4; ++i) {
    RefStringW name;
    EXPECT_TRUE(set->GetAt(i, &name));
    EXPECT_EQ(order[i], Text(name));
  }
  EXPECT_EQ(-5, set->GetInt64(L"first"));
  EXPECT_EQ(L"two", Text(set->GetString(L"second")));
  EXPECT_EQ(3u, set->GetUInt64(L"third"));
  EXPECT_FALSE(set->Get(L"absent"));
  EXPECT_EQ(0, set->GetInt64(L"absent"));
  EXPECT_EQ(0, set->GetString(L"absent").GetLength());
  // Begins non-empty, so the length check at the end shows that a failed GetAt clears the name.
  // The valid positions are 0 to 3.
  RefStringW name(L"kept", -1);
  EXPECT_FALSE(set->GetAt(4, &name));
  EXPECT_FALSE(set->GetAt(-1, &name));
  EXPECT_EQ(0, name.GetLength());
}

TEST(ValueSetTest, GetBinaryCopiesWithinTheBuffer) {
  base::CountedPtr<ValueSet> set = ValueSet::Create();
  const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
  set->SetBinary(L"blob", bytes, 6);
  set->SetInt64(L"number", 6);

  // With no buffer the call returns the full size, which lets a caller ask before allocating.
  EXPECT_EQ(6u, set->GetBinary(L"blob", nullptr, 0));
  uint8_t buffer[8];
  std::fill(buffer, buffer + 8, 0xEE);
  // With a buffer the result is the number of bytes copied, the smaller of the two sizes: 4 of 6
  // here, then 6 when there is room for 8. The 0xEE filler shows that nothing is written past that
  // count.
  EXPECT_EQ(4u, set->GetBinary(L"blob", buffer, 4));
  EXPECT_EQ(4, buffer[3]);
  EXPECT_EQ(0xEE, buffer[4]);
  EXPECT_EQ(6u, set->GetBinary(L"blob", buffer, 8));
  EXPECT_EQ(0xEE, buffer[6]);

  // A negative size copies nothing rather than a huge count.
  std::fill(buffer, buffer + 8, 0xEE);
  EXPECT_EQ(0u, set->GetBinary(L"blob", buffer, -1));
  EXPECT_EQ(0xEE, buffer[0]);
  EXPECT_EQ(0u, set->GetBinary(L"number", buffer, 8));
  EXPECT_EQ(0u, set->GetBinary(L"absent", buffer, 8));
  EXPECT_EQ(0xEE, buffer[0]);
}

// The parser of the mail-check answer: the cases of the protocol, and hostile bytes.
#include "engine/service/service_answer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::ParseServiceAnswer;

// Loaded into the payload before each parse. The rows that return -6 expect it back, which shows
// that the parser leaves the payload alone on that path.
const char kUnchanged[] = "<as before>";
const char kBad[] = "000:BAD FORMAT";

// Result, verdict and payload are checked apart because they vary independently: "ERROR:gone
// 0\nwhy" returns -4, yet yields the verdict "0" and the payload "why".
struct AnswerCase {
  const char* what;
  std::string answer;
  int32_t result;
  const char* verdict;  // nullptr: none made
  std::string payload;
};

// The status limit is tested from both sides: with 19 characters before the colon the verdict is
// still made, with 20 there is none. Rows holding NULs give their length, since a plain literal
// would end at the first one: O K : NUL a 1 LF p NUL q makes 10.
const AnswerCase kCases[] = {
    {"OK, text ending in 1, payload", "OK:some text 1\npayload\nmore", 0, "1", "payload\nmore"},
    {"OK with verdict 0 and 2", "OK:2\n", 0, "2", ""},
    {"OK without a digit before the line feed", "OK:text x\npayload", -4, nullptr, "payload"},
    {"OK with the line feed right after the colon", "OK:\npayload", -4, nullptr, "payload"},
    {"ERROR ending in 0: the verdict is still made", "ERROR:gone 0\nwhy", -4, "0", "why"},
    {"another status", "MAYBE:0\nx", -4, "0", kBad},
    {"a status of 19 characters", "ABCDEFGHIJKLMNOPQRS:1\nx", -4, "1", kBad},
    {"a colon at position 20", "ABCDEFGHIJKLMNOPQRST:1\nx", -4, nullptr, kBad},
    {"a colon first", ":OK 1\nx", -4, nullptr, kBad},
    {"no colon", "OK 1\nx", -4, nullptr, kBad},
    {"nothing after the colon", "OK:", -4, nullptr, kBad},
    {"empty answer", "", -4, nullptr, kBad},
    {"a line feed before the colon", "O\nK:1\nx", -6, nullptr, kUnchanged},
    {"no line feed", "OK:1", -6, nullptr, kUnchanged},
    {"CR LF: the digit must be right before the LF", "OK:1\r\nx", -4, nullptr, "x"},
    {"NULs are bytes like any other", std::string("OK:\0a1\np\0q", 10), 0, "1",
     std::string("p\0q", 3)},
    {"a NUL inside the status", std::string("O\0:1\nx", 6), -4, "1", kBad},
    {"bytes of 128 or more in the payload", "OK:1\n\xe4\xff", 0, "1", "\xe4\xff"},
};

TEST(ServiceAnswerTest, ParsesTheProtocolCases) {
  for (const AnswerCase& c : kCases) {
    SCOPED_TRACE(c.what);
    base::RefStringA answer(c.answer.data(), static_cast<int>(c.answer.size()));
    base::RefStringA payload(kUnchanged, static_cast<int>(sizeof(kUnchanged) - 1));
    // An address that is not null makes the nullptr rows meaningful: the parser has to write the
    // output itself. Were it left as it is, the unique_ptr below would delete address 1.
    char* verdict = reinterpret_cast<char*>(1);  // overwritten first
    const int32_t result = ParseServiceAnswer(answer, &payload, &verdict);
    // Takes the array before the checks, because a failing ASSERT_NE returns from the test at
    // once.
    std::unique_ptr<char[]> owned(verdict);
    EXPECT_EQ(result, c.result);
    if (c.verdict) {
      ASSERT_NE(verdict, nullptr);
      EXPECT_STREQ(verdict, c.verdict);
    } else {
      EXPECT_EQ(verdict, nullptr);
    }
    EXPECT_EQ(std::string(payload.GetString(), payload.GetLength()), c.payload);
  }
}

TEST(ServiceAnswerTest, ReadsNothingPastTheAnswer) {
  // A status-like text right behind the answer's end in the same block must not be seen.
  const char block[] = "OK:1\nrest";
  // The line feed sits at index 4, just behind the cut. A parser that ignored the length would
  // find it and return 0 with verdict "1".
  const base::RefStringA cut(block, 4);  // "OK:1", no line feed within the answer
  base::RefStringA payload;
  char* verdict = nullptr;
  EXPECT_EQ(ParseServiceAnswer(cut, &payload, &verdict), engine::kServiceNoLineFeed);
  EXPECT_EQ(verdict, nullptr);
}

TEST(ServiceAnswerTest, NullOutputsAreRefused) {
  base::RefStringA answer("OK:1\nx", 6);
  base::RefStringA payload;
  char* verdict = nullptr;
  EXPECT_EQ(ParseServiceAnswer(answer, nullptr, &verdict), engine::kServiceBadValue);
  EXPECT_EQ(verdict, nullptr);
  EXPECT_EQ(ParseServiceAnswer(answer, &payload, nullptr), engine::kServiceBadValue);
}

}  // namespace

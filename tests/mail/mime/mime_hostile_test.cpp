/*
 * Loads mails that are built to be expensive: very deep nesting, very many parts, a huge boundary,
 * long runs of broken syntax, and ranges that end in the middle of a delimiter. Each test builds
 * its mail in memory, loads it through the Load helper or directly, and checks exact results.
 * Where cost matters, a Stopwatch is created after the mail is built and read last, so it times
 * parsing and reading but not the building. The leaves are plain pointers to parts of the message,
 * so the message has to outlive them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "mail/mime/mime_message.h"

namespace mail {

namespace {

// Generous: linear parsing takes a small fraction of this; quadratic parsing or unbounded
// recursion would not finish (or not survive).
constexpr double kSeconds = 5.0;

// Starts counting when it is created. The steady clock is used because changes to the system time
// do not move it.
class Stopwatch {
 public:
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The fixed width keeps one boundary from being the start of another. Without the padding "n1"
// would also match the delimiter lines of "n10"; padded, they are "n000001" and "n000010".
std::string Boundary(int level) {
  char text[16];
  std::snprintf(text, sizeof(text), "n%06d", level);
  return text;
}

// `levels` multipart parts, each the only child of the one above, around one text part.
std::string NestedMail(int levels) {
  std::string mail;
  for (int i = 0; i < levels; ++i) {
    mail += "Content-Type: multipart/mixed; boundary=\"" + Boundary(i) + "\"\r\n\r\n--" +
            Boundary(i) + "\r\n";
  }
  mail += "Content-Type: text/plain\r\n\r\ndeep";
  // Closing runs from the innermost level outwards, the reverse of the opening order. The leading
  // line break belongs to the delimiter, which is why the leaf holds "deep" and nothing behind it.
  for (int i = levels - 1; i >= 0; --i) mail += "\r\n--" + Boundary(i) + "--\r\n";
  return mail;
}

int32_t Load(MimeMessage& message, const std::string& text) {
  return message.Load(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace

TEST(MimeHostileTest, NestingStopsSplittingAtTheLimit) {
  {
    MimeMessage message;
    ASSERT_GT(Load(message, NestedMail(MimeBodyPart::kMaxNesting)), 0);
    std::vector<MimeBodyPart*> leaves;
    ASSERT_EQ(1, message.GetLeafParts(leaves));
    EXPECT_TRUE(leaves[0]->IsText());
    std::string text;
    leaves[0]->GetText(text);
    EXPECT_EQ("deep", text);
  }
  {
    // One level more: the deepest multipart part stays whole, as one leaf.
    MimeMessage message;
    ASSERT_GT(Load(message, NestedMail(MimeBodyPart::kMaxNesting + 1)), 0);
    std::vector<MimeBodyPart*> leaves;
    ASSERT_EQ(1, message.GetLeafParts(leaves));
    EXPECT_EQ(kMediaMultipart, leaves[0]->GetMediaType());
    EXPECT_TRUE(leaves[0]->GetParts().empty());
    std::string text;
    leaves[0]->GetText(text);
    // Levels count from 0, so the one level too many carries the number kMaxNesting. Its delimiter
    // stands at position 0 because the body was kept unsplit.
    EXPECT_EQ(0u, text.find("--" + Boundary(MimeBodyPart::kMaxNesting) + "\r\n"));
  }
}

TEST(MimeHostileTest, TenThousandNestingLevels) {
  const std::string mail = NestedMail(10000);
  Stopwatch watch;
  MimeMessage message;
  EXPECT_GT(Load(message, mail), 0);
  std::vector<MimeBodyPart*> leaves;
  // Splitting ends at the nesting limit, so what lies deeper comes back as one leaf.
  EXPECT_EQ(1, message.GetLeafParts(leaves));
  EXPECT_LT(watch.Seconds(), kSeconds);
}

TEST(MimeHostileTest, FiftyThousandParts) {
  std::string mail = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
  for (int i = 0; i < 50000; ++i) {
    mail += "--b\r\nContent-Type: text/plain\r\n\r\npart " + std::to_string(i) + "\r\n";
  }
  mail += "--b--\r\n";
  Stopwatch watch;
  MimeMessage message;
  EXPECT_EQ(static_cast<int32_t>(mail.size()), Load(message, mail));
  std::vector<MimeBodyPart*> leaves;
  ASSERT_EQ(50000, message.GetLeafParts(leaves));
  std::string last;
  leaves.back()->GetText(last);
  // The "\r\n" before each delimiter is part of the delimiter, not of the content.
  EXPECT_EQ("part 49999", last);
  EXPECT_LT(watch.Seconds(), kSeconds);
}

TEST(MimeHostileTest, HugeBoundaryWithNearMatches) {
  const std::string boundary(1 << 20, 'z');
  // As long as a real delimiter and different from it only in the last byte, so a comparison has
  // to run through about a million bytes before it fails. The mail holds nine of these.
  const std::string nearMiss = "\r\n--" + boundary.substr(1) + "y";
  std::string mail = "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  for (int i = 0; i < 3; ++i) {
    mail += "--" + boundary + "\r\nContent-Type: text/plain\r\n\r\ntext";
    for (int k = 0; k < 3; ++k) mail += nearMiss;
    mail += "\r\n";
  }
  mail += "--" + boundary + "--\r\n";
  Stopwatch watch;
  MimeMessage message;
  EXPECT_EQ(static_cast<int32_t>(mail.size()), Load(message, mail));
  std::vector<MimeBodyPart*> leaves;
  ASSERT_EQ(3, message.GetLeafParts(leaves));
  std::string text;
  leaves[2]->GetText(text);
  // The near misses are ordinary content: three of them and the 4 bytes of "text".
  EXPECT_EQ(3u * nearMiss.size() + 4, text.size());
  EXPECT_LT(watch.Seconds(), kSeconds);
}

TEST(MimeHostileTest, HostileHeaderValues) {
  std::string broken;
  for (int i = 0; i < 200000; ++i) broken += "=?";
  std::string words;
  // Blanks between neighbouring encoded words vanish, but the one behind the last word stays. That
  // gives 50000 times "a" and a single blank.
  for (int i = 0; i < 50000; ++i) words += "=?x?q?a?= ";
  std::string parameters = "text/plain";
  for (int i = 0; i < 100000; ++i) parameters += ";";
  std::string folded = "Subject: start";
  for (int i = 0; i < 100000; ++i) folded += "\r\n more";
  const std::string mail = "Subject: " + broken + "\r\nComments: " + words +
                           "\r\nContent-Type: " + parameters + " charset=x\r\n" + folded +
                           "\r\n\r\nbody";
  Stopwatch watch;
  MimeMessage message;
  EXPECT_EQ(static_cast<int32_t>(mail.size()), Load(message, mail));
  // The mail has two Subject fields, and the first one is returned. Its "=?" never grows into a
  // complete encoded word, so the value stays as written.
  EXPECT_EQ(broken, message.GetSubject());
  EXPECT_EQ(std::string(50000, 'a') + " ", message.GetFieldValue("Comments"));
  EXPECT_EQ("", message.GetBoundary());
  EXPECT_LT(watch.Seconds(), kSeconds);
}

TEST(MimeHostileTest, ScansStopAtTheRangeNotAtAZeroByte) {
  // Content with zero bytes is kept whole; text behind the range is never read.
  const std::string mail = std::string("Subject: a\0b\r\n\r\nbo\0dy", 21) + "OUTSIDE";
  MimeMessage message;
  EXPECT_EQ(21, message.Load(mail.data(), 21));
  std::string text;
  EXPECT_EQ(5, message.GetText(text));
  EXPECT_EQ(std::string("bo\0dy", 5), text);
  EXPECT_EQ(std::string("a\0b", 3), message.GetFields().front().GetValue());

  // A delimiter that the range cuts is not found; neither is a closing one behind the range.
  const std::string multipart =
      "Content-Type: multipart/mixed; boundary=bound\r\n\r\n"
      "--bound\r\nContent-Type: text/plain\r\n\r\none\r\n--bou";
  const std::string full = multipart + "nd--\r\n";
  MimeMessage cut;
  // A missing closing delimiter is no failure: the last part then runs to the end of the range and
  // all bytes count as consumed.
  EXPECT_EQ(static_cast<int32_t>(multipart.size()),
            cut.Load(full.data(), static_cast<int32_t>(multipart.size())));
  std::vector<MimeBodyPart*> leaves;
  ASSERT_EQ(1, cut.GetLeafParts(leaves));
  leaves[0]->GetText(text);
  EXPECT_EQ("one\r\n--bou", text);
}

}  // namespace mail

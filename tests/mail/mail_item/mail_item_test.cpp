/*
 * Checks how long a mail item lives under reference counting and what it stores: rating, check
 * flags, HTML mark and Message-ID. The tests create a ProbeMail on the heap whose destructor sets
 * a bool in the test, which shows the moment of destruction. A new item already holds one
 * reference, so a test ends with Release and never with delete.
 */
#include "mail/mail_item/mail_item.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace mail {

namespace {

// Tells when the item destroys itself.
class ProbeMail : public MailItem {
 public:
  explicit ProbeMail(bool* destroyed) : destroyed_(destroyed) {}

 protected:
  // Protected, so a test can neither delete the item nor put it on the stack.
  ~ProbeMail() override { *destroyed_ = true; }

 private:
  // Borrowed from the test, and must outlive the item because the destructor writes to it.
  bool* destroyed_;
};

TEST(MailItemTest, StartsUnratedWithoutTextOrMessageId) {
  bool destroyed = false;
  MailItem* mail = new ProbeMail(&destroyed);
  EXPECT_EQ(kRatingFailed, mail->GetRating());
  EXPECT_FALSE(mail->HasRating());
  EXPECT_EQ(0u, mail->GetCheckFlags());
  EXPECT_EQ(nullptr, mail->GetMessageId());
  EXPECT_EQ(nullptr, mail->GetText());
  EXPECT_EQ(nullptr, mail->GetSender());
  EXPECT_EQ(nullptr, mail->GetSubject());
  EXPECT_FALSE(mail->IsHtml());
  ASSERT_NE(nullptr, mail->GetLinks());
  EXPECT_EQ(0, mail->GetLinks()->GetLinkCount());
  // Here a failed lookup leaves the output as it was, unlike GetHeaderValue, which empties it.
  base::RefStringA value("untouched", -1);
  EXPECT_FALSE(mail->GetHeader("Subject", &value));
  EXPECT_STREQ("untouched", value.GetString());
  EXPECT_EQ(0, mail->Release());
  EXPECT_TRUE(destroyed);
}

TEST(MailItemTest, LastReleaseDestroysTheItem) {
  bool destroyed = false;
  MailItem* mail = new ProbeMail(&destroyed);
  mail->AddRef();
  mail->AddRef();
  // The reference from creation and the two added ones make three, so the first Release leaves
  // two.
  EXPECT_EQ(2, mail->Release());
  EXPECT_EQ(1, mail->Release());
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(0, mail->Release());
  EXPECT_TRUE(destroyed);
}

TEST(MailItemTest, ReferencesFromTwoThreadsAreCountedExactly) {
  bool destroyed = false;
  MailItem* mail = new ProbeMail(&destroyed);
  // A pass returns the reference it took, so the count never falls below the one from creation.
  // One lost update among the four threads would make the final Release miss zero.
  auto churn = [mail] {
    for (int i = 0; i < 100000; ++i) {
      mail->AddRef();
      mail->Release();
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(churn);
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(0, mail->Release());
  EXPECT_TRUE(destroyed);
}

TEST(MailItemTest, RatingSetsTheRatedFlagAndCheckFlagsAccumulate) {
  bool destroyed = false;
  MailItem* mail = new ProbeMail(&destroyed);
  // This is also the starting value, so GetRating cannot tell a rated mail from a new one;
  // HasRating can.
  mail->SetRating(kRatingFailed);
  EXPECT_TRUE(mail->HasRating());  // every SetRating marks the mail as rated
  mail->SetRating(kRatingPhishing);
  EXPECT_EQ(kRatingPhishing, mail->GetRating());
  // Flags are combined as bits: 1, 8 and 1 again give 9, where a sum would give 10.
  mail->AddCheckFlags(1);
  mail->AddCheckFlags(8);
  mail->AddCheckFlags(1);
  EXPECT_EQ(9u, mail->GetCheckFlags());
  mail->SetHtml(true);
  EXPECT_TRUE(mail->IsHtml());
  mail->Release();
}

TEST(MailItemTest, MessageIdIsSetOnceAndCopied) {
  bool destroyed = false;
  MailItem* mail = new ProbeMail(&destroyed);
  // Null is ignored and does not use up the one chance to set the id.
  mail->SetMessageId(nullptr);
  EXPECT_EQ(nullptr, mail->GetMessageId());
  std::string id = "<first@example.com>";
  mail->SetMessageId(id.c_str());
  id[1] = 'X';
  mail->SetMessageId("<second@example.com>");
  EXPECT_STREQ("<first@example.com>", mail->GetMessageId());
  mail->Release();
}

}  // namespace

}  // namespace mail

/*
 * Checks which coder or part class is created for a given name, and how registering a factory
 * changes that choice. Most of these tests compare the dynamic type of the created object through
 * typeid, for which empty marker classes are enough. The registry and the folding switch are
 * shared by the whole process, so the tests that change them use a fixture that puts them back.
 * The remaining tests cover lookups without such state: media types, file extensions, character
 * classes and byte searches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "mail/mime/mime_base64_coder.h"
#include "mail/mime/mime_char.h"
#include "mail/mime/mime_coder_registry.h"
#include "mail/mime/mime_folding_coder.h"
#include "mail/mime/mime_message.h"
#include "mail/mime/mime_qp_coder.h"

namespace mail {

namespace {

// Adds no behaviour; its type alone shows that the registered factory was used.
class MarkerCoder : public MimeCoder {};

std::unique_ptr<MimeCoder> MakeMarker() { return std::make_unique<MarkerCoder>(); }

// A coder that fails every decoding.
class FailingCoder : public MimeCoder {
 protected:
  // A negative result reports failure, which the load of the part has to pass on.
  int32_t Decode(char*, int32_t) override { return -1; }
};

std::unique_ptr<MimeCoder> MakeFailing() { return std::make_unique<FailingCoder>(); }

class ImagePart : public MimeBodyPart {};

std::unique_ptr<MimeBodyPart> MakeImagePart() { return std::make_unique<ImagePart>(); }

// Leaves the process-wide settings as it found them, whatever a test changed.
class MimeRegistryTest : public ::testing::Test {
 protected:
  // Runs also after a failed ASSERT, so one failing test does not change the next. A test that
  // registers a further name has to remove it here too.
  void TearDown() override {
    SetAutoFolding(false);
    RegisterTransferCoder("x-marker", nullptr);
    RegisterTransferCoder("x-failing", nullptr);
    RegisterPartFactory("image", nullptr);
  }
};

}  // namespace

TEST_F(MimeRegistryTest, TransferCodersAreChosenByNameWithoutRegardToCase) {
  EXPECT_EQ(typeid(MimeQpCoder), typeid(*CreateTransferCoder("quoted-printable")));
  EXPECT_EQ(typeid(MimeQpCoder), typeid(*CreateTransferCoder("Quoted-Printable")));
  EXPECT_EQ(typeid(MimeBase64Coder), typeid(*CreateTransferCoder("BASE64")));
  // The last entry shows that the whole name is compared: with a trailing blank, "base64 " no
  // longer matches and gets the plain copying coder, as does a null name.
  for (const char* copying : {"7bit", "8bit", "binary", "x-uuencode", "", "base64 "}) {
    EXPECT_EQ(typeid(MimeCoder), typeid(*CreateTransferCoder(copying))) << copying;
  }
  EXPECT_EQ(typeid(MimeCoder), typeid(*CreateTransferCoder(nullptr)));
}

TEST_F(MimeRegistryTest, FieldCodersFollowTheFieldName) {
  EXPECT_EQ(typeid(MimeTextFieldCoder), typeid(*CreateFieldCoder("subject")));
  EXPECT_EQ(typeid(MimeTextFieldCoder), typeid(*CreateFieldCoder("Content-Description")));
  EXPECT_EQ(typeid(MimeAddressFieldCoder), typeid(*CreateFieldCoder("Resent-Reply-To")));
  EXPECT_EQ(typeid(MimeAddressFieldCoder), typeid(*CreateFieldCoder("CC")));
  EXPECT_EQ(typeid(MimeParameterFieldCoder), typeid(*CreateFieldCoder("content-disposition")));
  // A field name without an entry, like a null one, gets the base class.
  EXPECT_EQ(typeid(MimeFieldCoder), typeid(*CreateFieldCoder("X-Mailer")));
  EXPECT_EQ(typeid(MimeFieldCoder), typeid(*CreateFieldCoder(nullptr)));
}

TEST_F(MimeRegistryTest, RegisteringReplacesAndANullFactoryRemoves) {
  RegisterTransferCoder("x-marker", &MakeMarker);
  EXPECT_EQ(typeid(MarkerCoder), typeid(*CreateTransferCoder("X-MARKER")));
  // The second call uses another spelling of the same name. If the removal below left one of the
  // two registrations behind, the last lookup would still give a MarkerCoder.
  RegisterTransferCoder("X-Marker", &MakeMarker);
  RegisterTransferCoder("x-marker", nullptr);  // removes every entry of the name
  EXPECT_EQ(typeid(MimeCoder), typeid(*CreateTransferCoder("x-marker")));
}

TEST_F(MimeRegistryTest, AutomaticFoldingRegistersTheFoldingCoderAndUnfoldsValues) {
  EXPECT_FALSE(GetAutoFolding());
  SetAutoFolding(true);
  EXPECT_TRUE(GetAutoFolding());
  EXPECT_EQ(typeid(MimeFoldingCoder), typeid(*CreateTransferCoder("7bit")));
  EXPECT_EQ(typeid(MimeFoldingCoder), typeid(*CreateTransferCoder("8BIT")));
  EXPECT_EQ(typeid(MimeFoldingCoder), typeid(*CreateTransferCoder(nullptr)));
  // Folding takes over 7bit, 8bit and the missing encoding; binary keeps the plain coder.
  EXPECT_EQ(typeid(MimeCoder), typeid(*CreateTransferCoder("binary")));
  MimeField folded;
  const char text[] = "Subject: first\r\n \t second\r\n";
  // The first line has 16 bytes and the folded one 11, which makes 27.
  ASSERT_EQ(27, folded.Load(text, 27));
  // The line break and the three blanks behind it shrink to a single blank.
  EXPECT_EQ("first second", folded.GetValue());

  SetAutoFolding(false);
  EXPECT_EQ(typeid(MimeCoder), typeid(*CreateTransferCoder("7bit")));
  // The same field object now keeps the fold, so the switch takes effect at each load and not when
  // the field is created.
  ASSERT_EQ(27, folded.Load(text, 27));
  EXPECT_EQ("first\r\n \t second", folded.GetValue());
  EXPECT_EQ("", GetDefaultCharset());
}

TEST_F(MimeRegistryTest, PartFactoriesMakeTheChildrenOfTheirMainType) {
  RegisterPartFactory("IMAGE", &MakeImagePart);
  const std::string text =
      "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
      "--b\r\nContent-Type: image/png\r\n\r\npng\r\n"
      "--b\r\nContent-Type: text/plain\r\n\r\ntext\r\n--b--\r\n";
  MimeMessage message;
  ASSERT_GT(message.Load(text.data(), static_cast<int32_t>(text.size())), 0);
  std::vector<MimeBodyPart*> leaves;
  ASSERT_EQ(2, message.GetLeafParts(leaves));
  // The class of each child follows its own Content-Type: "IMAGE" was registered and "image/png"
  // finds it, while the text part without a factory gets the base class.
  EXPECT_EQ(typeid(ImagePart), typeid(*leaves[0]));
  EXPECT_EQ(typeid(MimeBodyPart), typeid(*leaves[1]));
  EXPECT_EQ(typeid(ImagePart), typeid(*CreatePartByMediaType("image")));
  EXPECT_EQ(typeid(MimeBodyPart), typeid(*CreatePartByMediaType(nullptr)));
}

// A registered coder may fail: a part that decodes on read then fails its load at once, as
// without it, and the parts behind it are not read either.
TEST_F(MimeRegistryTest, ARegisteredCoderThatFailsEndsTheLoadAlsoWhenDecodingOnRead) {
  RegisterTransferCoder("x-failing", &MakeFailing);
  const std::string mail =
      "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
      "--b\r\nContent-Type: text/plain\r\n\r\nfirst\r\n"
      "--b\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: x-failing\r\n\r\nbad\r\n"
      "--b\r\nContent-Type: text/html\r\n\r\nnever read\r\n--b--\r\n";
  for (const bool onRead : {false, true}) {
    SCOPED_TRACE(onRead ? "decoding on read" : "decoding at once");
    MimeMessage message;
    message.SetDecodeOnRead(onRead);
    // No content has been asked for yet, so with decoding on read the failure must come from the
    // load itself and cannot wait until GetText.
    EXPECT_LT(message.Load(mail.data(), static_cast<int32_t>(mail.size())), 1);
    std::vector<MimeBodyPart*> leaves;
    message.GetLeafParts(leaves);
    // The failing part is dropped together with the one behind it; only the part before them
    // stays.
    ASSERT_EQ(1u, leaves.size());
    std::string text;
    leaves[0]->GetText(text);
    EXPECT_EQ("first", text);
  }
}

// An empty type gives kMediaOther here, unlike a header that has no content type at all, which
// counts as text.
TEST(MimeMediaTypeTest, MainTypesAreFoundByPrefixWithoutRegardToCase) {
  const struct {
    const char* type;
    MimeMediaType index;
  } cases[] = {
      {"text/plain", kMediaText},       {"TEXT/HTML; charset=x", kMediaText},
      {"image/png", kMediaImage},       {"audio/basic", kMediaAudio},
      {"video/MPEG", kMediaVideo},      {"VIDEO/mpeg", kMediaVideo},
      {"application/pdf", kMediaApplication},
      {"Multipart/Mixed", kMediaMultipart}, {"message/rfc822", kMediaMessage},
      {"x-world/x-vrml", kMediaOther},  {"", kMediaOther},
      {"textual/odd", kMediaText},      // a prefix is enough
  };
  for (const auto& c : cases) EXPECT_EQ(c.index, FindMediaType(c.type)) << c.type;
}

// Only what follows the last full stop decides: "photo.final.JpG" is a JPEG, and "archive.tar.gz"
// is looked up as "gz", which has no entry. A name without a full stop has no extension, even if
// it is "pdf".
TEST(MimeMediaTypeTest, FileExtensionsGiveContentTypes) {
  EXPECT_EQ("application/pdf", GetContentTypeForFileName("report.PDF"));
  EXPECT_EQ("image/jpeg", GetContentTypeForFileName("photo.final.JpG"));
  EXPECT_EQ("image/tiff", GetContentTypeForFileName("scan.tif"));
  EXPECT_EQ("audio/basic", GetContentTypeForFileName("song.mp3"));
  EXPECT_EQ("video/mpeg", GetContentTypeForFileName("clip.mpeg"));
  EXPECT_EQ("application/vnd.ms-excel", GetContentTypeForFileName("sheet.xls"));
  EXPECT_EQ("application/octet-stream", GetContentTypeForFileName("archive.tar.gz"));
  EXPECT_EQ("application/octet-stream", GetContentTypeForFileName("pdf"));
}

TEST(MimeCharTest, ClassesOfTheAsciiCodes) {
  EXPECT_TRUE(MimeChar::IsControl('\x1f'));
  EXPECT_TRUE(MimeChar::IsControl('\x7f'));
  EXPECT_FALSE(MimeChar::IsControl(' '));
  for (char c : std::string("\t\n\v\f\r ")) EXPECT_TRUE(MimeChar::IsSpace(c));
  for (char c : std::string("(),.:;<=>@[\\]\"")) EXPECT_TRUE(MimeChar::IsSpecial(c)) << c;
  EXPECT_FALSE(MimeChar::IsSpecial('/'));
  EXPECT_TRUE(MimeChar::IsPunct('/'));
  EXPECT_FALSE(MimeChar::IsPunct('a'));
  EXPECT_TRUE(MimeChar::IsHexDigit('F'));
  EXPECT_FALSE(MimeChar::IsHexDigit('f'));
  // Where char is signed these values are negative, so a table lookup has to convert them before
  // it uses them as an index. They belong to none of the five classes.
  for (char high : {'\x80', '\xe9', '\xff'}) {
    EXPECT_FALSE(MimeChar::IsSpace(high) || MimeChar::IsSpecial(high) || MimeChar::IsControl(high) ||
                 MimeChar::IsAlnum(high) || MimeChar::IsPunct(high));
  }
}

// The block searches against a byte-by-byte search, with the byte at every place of the
// first blocks and behind them, searches that start inside a block, and a limit before it.
TEST(MimeCharTest, BlockSearchesFindTheFirstByteLikeAByteLoop) {
  struct Row {
    const char* what;
    int32_t size;
    int32_t from;
    int32_t limit;  // -1: the size
  };
  const Row rows[] = {
      {"short text", 5, 0, -1},
      {"three blocks and a tail", 53, 0, -1},
      {"from inside the first block", 53, 7, -1},
      {"limit inside a block", 53, 0, 29},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int32_t limit = row.limit < 0 ? row.size : row.limit;
    // At -1 the first mark is left out and only the later one is set, at position 2. In the row
    // that starts at 7, both marks lie before the start for `at` = 3 (positions 3 and 6), so
    // nothing is found.
    for (int32_t at = -1; at < row.size; ++at) {
      std::string text(static_cast<size_t>(row.size), 'a');
      if (at >= 0) text[static_cast<size_t>(at)] = '=';
      if (at + 3 < row.size) text[static_cast<size_t>(at + 3)] = '=';  // a later one
      // The byte loop stops at `limit` when it finds nothing, so the searches must return the
      // limit in that case and not -1.
      int32_t expected = row.from;
      while (expected < limit && text[static_cast<size_t>(expected)] != '=') ++expected;
      EXPECT_EQ(expected, MimeChar::FindByte(text.data(), row.from, limit, '=')) << "at " << at;
      // CopyUntilByte takes no start position, so it can be compared only in rows that begin at 0.
      if (row.from != 0) continue;
      std::string out(static_cast<size_t>(row.size), '-');
      const int32_t copied = MimeChar::CopyUntilByte(text.data(), row.size, &out[0], limit, '=');
      EXPECT_EQ(expected, copied) << "at " << at;
      // Only the copied bytes are compared; what `out` holds behind them is left open.
      EXPECT_EQ(text.substr(0, static_cast<size_t>(copied)), out.substr(0, static_cast<size_t>(copied)));
    }
  }
}

}  // namespace mail

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "mail/mime/mime_base64_coder.h"
#include "mail/mime/mime_codecs.h"
#include "mail/mime/mime_encoded_word_coder.h"
#include "mail/mime/mime_folding_coder.h"
#include "mail/mime/mime_qp_coder.h"

namespace mail {

namespace {

std::string Run(MimeCoder& coder, const std::string& input, bool encode) {
  coder.SetInput(input.data(), static_cast<int32_t>(input.size()), encode);
  const int32_t bound = coder.GetOutputLength();
  std::string out(static_cast<size_t>(bound) + 1, '\x7f');
  const int32_t written = coder.GetOutput(&out[0], bound);
  EXPECT_LE(written, bound) << "output larger than its length estimate";
  out.resize(static_cast<size_t>(written));
  return out;
}

std::string Decode(MimeCoder& coder, const std::string& input) { return Run(coder, input, false); }
std::string Encode(MimeCoder& coder, const std::string& input) { return Run(coder, input, true); }

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(random() & 0xFF);
  return s;
}

// Every line of the text (ended by a carriage return or a line feed) is shorter than
// `limit`.
void ExpectLinesShorterThan(const std::string& text, size_t limit) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    EXPECT_LT(end - start, limit) << "line: " << text.substr(start, end - start);
    start = end + 1;
  }
}

struct Case {
  const char* input;
  std::string expected;
};

}  // namespace

TEST(MimeQuotedPrintableTest, DecodesSoftBreaksEscapesAndBadEscapes) {
  const Case cases[] = {
      {"a=3Db", "a=b"},
      {"a=3db", "a=b"},                  // second digit of either case
      {"caf=C3=A9", "caf\xC3\xA9"},
      {"=e9", "e9"},                     // lower-case first digit: "=" dropped
      {"line=\r\nend", "lineend"},       // soft line break
      {"x=\nend", "x\nend"},             // "=" before a bare line feed is dropped
      {"=G1", "G1"},
      {"keep\r\nbreaks", "keep\r\nbreaks"},
      {"abc=", "abc"},                   // "=" at the very end ends the decoding
      {"abc=4", "abc"},
      {"under_score", "under_score"},    // "_" is a space only in encoded words
  };
  for (const Case& c : cases) {
    MimeQpCoder coder;
    EXPECT_EQ(c.expected, Decode(coder, c.input)) << c.input;
  }
}

// Runs between escapes are copied in blocks into a separate buffer and a byte at a time in
// place: both give the same text wherever the escapes and soft breaks fall.
TEST(MimeQuotedPrintableTest, DecodesLongRunsAlikeInPlaceAndApart) {
  const std::string run(40, 'x');
  for (size_t split = 0; split <= run.size(); ++split) {
    const std::string in = run.substr(0, split) + "=3D" + run + "=\r\n" + run.substr(split) + "=C3=A9";
    const std::string expected = run.substr(0, split) + "=" + run + run.substr(split) + "\xC3\xA9";
    std::string apart(in.size(), '\0');
    const int32_t n = DecodeQuotedPrintable(in.data(), static_cast<int32_t>(in.size()), &apart[0],
                                            static_cast<int32_t>(apart.size()), false);
    EXPECT_EQ(expected, apart.substr(0, static_cast<size_t>(n))) << "split " << split;
    std::string inPlace = in;
    const int32_t m = DecodeQuotedPrintable(inPlace.data(), static_cast<int32_t>(inPlace.size()),
                                            &inPlace[0], static_cast<int32_t>(inPlace.size()), false);
    EXPECT_EQ(expected, inPlace.substr(0, static_cast<size_t>(m))) << "split " << split;
    // An output shorter than the text stops the decoding at its end.
    std::string shorter(split + 2, '\0');
    const int32_t k = DecodeQuotedPrintable(in.data(), static_cast<int32_t>(in.size()), &shorter[0],
                                            static_cast<int32_t>(shorter.size()), false);
    EXPECT_EQ(expected.substr(0, split + 2), shorter.substr(0, static_cast<size_t>(k)));
  }
}

TEST(MimeQuotedPrintableTest, EncodesUnsafeBytesAndKeepsLinesShort) {
  const Case cases[] = {
      {"a=b", "a=3Db"},
      {"end ", "end=20"},                       // a space that ends the input
      {"x \r\ny", "x=20\r\ny"},                 // a space before a line break
      {"a b\tc", "a b\tc"},
      {"\r\n.\r\n", "\r\n=2E\r\n"},             // a full stop alone on a line
      {"caf\xC3\xA9", "caf=C3=A9"},
  };
  for (const Case& c : cases) {
    MimeQpCoder coder;
    EXPECT_EQ(c.expected, Encode(coder, c.input)) << c.input;
  }

  MimeQpCoder coder;
  const std::string words = "lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do "
                            "eiusmod tempor incididunt ut labore et dolore magna aliqua \xE9";
  const std::string longText = words + "\r\n" + std::string(300, 'x') + "\r\n" + words;
  const std::string encoded = Encode(coder, longText);
  ExpectLinesShorterThan(encoded, 76);
  // The soft break of a line with spaces comes right behind one of them.
  EXPECT_NE(std::string::npos, encoded.find(" =\r\n"));
  MimeQpCoder decoder;
  EXPECT_EQ(longText, Decode(decoder, encoded));
}

TEST(MimeQuotedPrintableTest, RoundTripsArbitraryBytes) {
  const std::string bytes = RandomBytes(5000, 7);
  for (bool binary : {false, true}) {
    MimeQpCoder encoder;
    encoder.SetBinary(binary);
    const std::string encoded = Encode(encoder, bytes);
    ExpectLinesShorterThan(encoded, 76);
    MimeQpCoder decoder;
    // Without the binary flag a lone carriage return or line feed stays as it is, so the
    // bytes come back unchanged either way.
    EXPECT_EQ(bytes, Decode(decoder, encoded)) << "binary " << binary;
  }
}

TEST(MimeBase64Test, DecodesAcrossLineBreaksAndStopsAtStrayCharacters) {
  const Case cases[] = {
      {"SGVsbG8=", "Hello"},
      {"SGVs\r\nbG8=", "Hello"},
      {"SG\nVs\rbG8=", "Hello"},
      {"SGVsbG8", "Hello"},       // no padding
      {"SGVsbA==", "Hell"},
      {"SGVs-bG8=", "Hel"},       // a stray "-" ends the content
      {"SGVs bG8=", "Hel"},       // so does a space
      {"=SGVs", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    MimeBase64Coder coder;
    EXPECT_EQ(c.expected, Decode(coder, c.input)) << c.input;
  }
}

TEST(MimeBase64Test, EncodesInLinesOf76) {
  MimeBase64Coder coder;
  EXPECT_EQ("SGVsbG8=\r\n", Encode(coder, "Hello"));
  coder.SetLineBreaks(false);
  EXPECT_EQ("SGVsbA==", Encode(coder, "Hell"));
  EXPECT_EQ("", Encode(coder, ""));

  MimeBase64Coder lines;
  const std::string exact = Encode(lines, std::string(57, 'a'));  // exactly one full line
  EXPECT_EQ(78u, exact.size());
  EXPECT_EQ("\r\n", exact.substr(76));
  const std::string more = Encode(lines, std::string(58, 'a'));
  EXPECT_EQ(76u + 2 + 4 + 2, more.size());

  const std::string bytes = RandomBytes(10000, 3);
  const std::string encoded = Encode(lines, bytes);
  ExpectLinesShorterThan(encoded, 77);
  MimeBase64Coder decoder;
  EXPECT_EQ(bytes, Decode(decoder, encoded));
}

TEST(MimeFoldingCoderTest, BreaksLongLinesBeforeTheirLastWhiteSpace) {
  MimeFoldingCoder coder;
  std::string line;
  for (int i = 0; i < 30; ++i) line += "word" + std::to_string(i) + " ";
  const std::string folded = Encode(coder, line + "\r\nshort\r\n" + std::string(100, 'z'));
  size_t start = 0;
  for (size_t end; (end = folded.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string piece = folded.substr(start, end - start);
    if (piece.find(' ') != std::string::npos) {
      EXPECT_LE(piece.size(), 76u) << piece;
    }
  }
  EXPECT_NE(std::string::npos, folded.find("\r\nshort\r\n" + std::string(100, 'z')));
  std::string unfolded = folded;
  for (size_t at; (at = unfolded.find("\r\n ")) != std::string::npos;) unfolded.erase(at, 2);
  EXPECT_EQ(line + "\r\nshort\r\n" + std::string(100, 'z'), unfolded);
  EXPECT_EQ("a  b\r\nc", Decode(coder, "a  b\r\nc"));
}

TEST(MimeEncodedWordTest, DecodesWordsOfBothEncodingsAndKeepsTheFirstCharset) {
  struct WordCase {
    const char* input;
    std::string expected;
    const char* charset;
  };
  const WordCase cases[] = {
      {"=?utf-8?q?caf=C3=A9?=", "caf\xC3\xA9", "utf-8"},
      {"=?ISO-8859-1?Q?a_b?=", "a b", "ISO-8859-1"},
      {"=?utf-8?B?SGVsbG8=?=", "Hello", "utf-8"},
      {"=?utf-8?b?SGVs?= =?iso-8859-1?q?lo?=", "Hello", "utf-8"},  // blank between words
      {"=?a?q?x?=\r\n\t=?a?q?y?=", "xy", "a"},                      // folded between words
      {"Re: =?utf-8?q?x?= tail", "Re: x tail", "utf-8"},
      {" =?a?q?x?=", " x", "a"},              // white space that starts the value stays
      {"=?a?q?x?= and =?a?q?y?=", "x and y", "a"},
      {"=?utf-8?q?open", "open", "utf-8"},    // text runs to the end without "?="
      {"=?utf-8?q?abc=?=", "abc", "utf-8"},
      {"plain text", "plain text", ""},
  };
  for (const WordCase& c : cases) {
    MimeEncodedWordCoder coder;
    EXPECT_EQ(c.expected, Decode(coder, c.input)) << c.input;
    EXPECT_EQ(c.charset, coder.GetCharset()) << c.input;
  }
}

TEST(MimeEncodedWordTest, CopiesBrokenWordsAndGoesOnBehindThem) {
  const Case cases[] = {
      {"=?broken", "=?broken"},
      {"=?", "=?"},
      {"=?utf-8?x?abc?=", "=?utf-8?x?abc?="},     // unknown encoding letter
      {"a =? b =?utf-8?q?c?=", "a =? b c"},
      {"=?=?utf-8?q?x?=", "=?x"},
      {"=?a?q?x?= =?bad", "x =?bad"},             // the blank before a broken word stays
      {"=?=?=?=?", "=?=?=?=?"},
  };
  for (const Case& c : cases) {
    MimeEncodedWordCoder coder;
    EXPECT_EQ(c.expected, Decode(coder, c.input)) << c.input;
  }
}

TEST(MimeEncodedWordTest, ChoosesTheShorterEncoding) {
  EXPECT_EQ('Q', ChooseWordEncoding(10, 1));
  EXPECT_EQ('Q', ChooseWordEncoding(3, 0));
  EXPECT_EQ('B', ChooseWordEncoding(10, 8));
  EXPECT_EQ('B', ChooseWordEncoding(30, 7));   // more than a fifth above 127
  EXPECT_EQ('Q', ChooseWordEncoding(30, 6));
}

TEST(MimeEncodedWordTest, EncodesShortWordsThatDecodeBack) {
  const std::string text = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, " + std::string(120, 'x') + "_?=";
  for (char letter : {'Q', 'B', 'q'}) {
    MimeEncodedWordCoder encoder;
    encoder.SetCharset("utf-8");
    encoder.SetEncoding(letter);
    const std::string encoded = Encode(encoder, text);
    size_t start = 0;
    while (start < encoded.size()) {
      size_t end = encoded.find(' ', start);
      if (end == std::string::npos) end = encoded.size();
      const std::string word = encoded.substr(start, end - start);
      EXPECT_LE(word.size(), 75u) << word;
      EXPECT_EQ(0u, word.find(std::string("=?utf-8?") + static_cast<char>(toupper(letter)) + "?"))
          << word;
      start = end + 1;
    }
    MimeEncodedWordCoder decoder;
    EXPECT_EQ(text, Decode(decoder, encoded)) << letter;
    EXPECT_EQ("utf-8", decoder.GetCharset());
  }
}

}  // namespace mail

/*
 * Turns header text into encoded words and back. Decode walks the value from left to right, trying
 * ParseEncodedWord at each stop and otherwise copying plain text up to the next "=?". Encode and
 * GetEncodeLength both run EncodeWords over the whole input, so RunCoder does that work twice when
 * encoding. The charset member links the directions: decoding may fill it in, encoding writes it
 * into the words.
 */
#include "mail/mime/mime_encoded_word_coder.h"

#include <algorithm>
#include <cstring>

#include "foundation/base/dcheck.h"
#include "mail/mime/mime_char.h"
#include "mail/mime/mime_codecs.h"

namespace mail {

namespace {

// Room for the encoded text of one word once "=?", the charset, "?X?" and "?=" are counted
// against the 75 characters a word may have.
constexpr int kWordRoom = 68;

// Positions are offsets into the whole value, not into the word. For "=?utf-8?Q?a?=" at 0: charset
// 2 with length 5, text 10 with length 1, end 13.
struct EncodedWord {
  int32_t charset = 0;
  int32_t charsetLength = 0;
  char letter = 0;
  int32_t text = 0;
  int32_t textLength = 0;
  int32_t end = 0;  // behind the closing "?=", or the end of the value
};

int32_t FindPair(const char* in, int32_t length, int32_t from, char a, char b) {
  for (int32_t i = from; i + 1 < length; ++i) {
    if (in[i] == a && in[i + 1] == b) return i;
  }
  return -1;
}

int32_t FindChar(const char* in, int32_t length, int32_t from, char c) {
  if (from >= length) return -1;
  const void* p = std::memchr(in + from, c, static_cast<size_t>(length - from));
  return p ? static_cast<int32_t>(static_cast<const char*>(p) - in) : -1;
}

bool ParseEncodedWord(const char* in, int32_t length, int32_t pos, EncodedWord& word) {
  if (pos + 1 >= length || in[pos] != '=' || in[pos + 1] != '?') return false;
  const int32_t question = FindChar(in, length, pos + 2, '?');
  if (question < 0 || question + 2 >= length || in[question + 2] != '?') return false;
  const char letter = MimeChar::ToLower(in[question + 1]);
  if (letter != 'b' && letter != 'q') return false;
  word.charset = pos + 2;
  word.charsetLength = question - (pos + 2);
  word.letter = letter;
  word.text = question + 3;
  // The search starts behind the "?" that opens the text, so in "?Q?=41" that "?" and the "="
  // after it are not taken for the end. Without a closing pair the text runs to the end of the
  // value.
  const int32_t close = FindPair(in, length, word.text, '?', '=');
  if (close < 0) {
    word.textLength = length - word.text;
    word.end = length;
  } else {
    word.textLength = close - word.text;
    word.end = close + 2;
  }
  return true;
}

bool AllWhiteSpace(const char* in, int32_t length) {
  for (int32_t i = 0; i < length; ++i) {
    if (!MimeChar::IsSpace(in[i])) return false;
  }
  return true;
}

int32_t CountHighBytes(const char* in, int32_t length) {
  int32_t n = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(in[i]) > 127) ++n;
  }
  return n;
}

}  // namespace

// 10 bytes with 2 high compare 14 with 16 and give 'Q'; with 4 high it is 18 against 16, and 20 >
// 10 gives 'B'. 100 bytes with 20 high are 140 against 136, but 100 > 100 fails, so 'Q'.
char ChooseWordEncoding(int32_t length, int32_t highBytes) {
  const int64_t qLength = static_cast<int64_t>(length) + 2 * static_cast<int64_t>(highBytes);
  const int64_t bLength = (static_cast<int64_t>(length) + 2) / 3 * 4;
  if (qLength <= bLength) return 'Q';
  if (static_cast<int64_t>(highBytes) * 5 > length) return 'B';
  return 'Q';
}

int32_t MimeEncodedWordCoder::GetEncodeLength() const {
  return static_cast<int32_t>(EncodeWords().size());
}

// The input length is enough: both encodings spend at least one character per decoded byte, and
// plain text is copied.
int32_t MimeEncodedWordCoder::GetDecodeLength() const { return input_length_; }

int32_t MimeEncodedWordCoder::Encode(char* buffer, int32_t size) {
  return CopyOut(EncodeWords(), buffer, size);
}

int32_t MimeEncodedWordCoder::Decode(char* buffer, int32_t size) {
  if (buffer == nullptr) return 0;
  const char* in = input_;
  const int32_t length = input_length_;
  int32_t pos = 0;
  int32_t o = 0;
  while (pos < length && o < size) {
    EncodedWord word;
    if (ParseEncodedWord(in, length, pos, word)) {
      if (charset_.empty()) charset_.assign(in + word.charset, static_cast<size_t>(word.charsetLength));
      if (word.letter == 'b') {
        o += DecodeBase64(in + word.text, word.textLength, buffer + o, size - o);
      } else {
        o += DecodeQuotedPrintable(in + word.text, word.textLength, buffer + o, size - o, true);
      }
      // The decoders stay inside the room they are given; a word moves the scan on.
      BAITWARD_DCHECK(o <= size);
      BAITWARD_DCHECK(word.end > pos && word.end <= length);
      pos = word.end;
      continue;
    }
    // Plain text runs to the next "=?". An "=?" here that starts no encoded word is part of
    // it, so the scan always moves on.
    int32_t next = FindPair(in, length, pos + 1, '=', '?');
    if (next < 0) next = length;
    EncodedWord following;
    // White space at pos > 0 means that a word was just decoded, because a plain run stops at "=?"
    // or at the end. White space at the start of the value is therefore kept, as is white space
    // before an "=?" that does not parse.
    if (pos > 0 && next < length && AllWhiteSpace(in + pos, next - pos) &&
        ParseEncodedWord(in, length, next, following)) {
      pos = next;  // white space between encoded words vanishes
      continue;
    }
    const int32_t n = std::min(next - pos, size - o);
    std::memcpy(buffer + o, in + pos, static_cast<size_t>(n));
    o += n;
    pos = next;
  }
  return o;
}

std::string MimeEncodedWordCoder::EncodeWords() const {
  std::string out;
  const char* in = input_;
  const int32_t length = input_length_;
  if (length <= 0) return out;
  char letter = letter_;
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter != 'B' && letter != 'Q') letter = ChooseWordEncoding(length, CountHighBytes(in, length));
  const std::string open = "=?" + charset_ + "?" + letter + "?";
  // With "utf-8" room is 63, so a base64 chunk is 63 / 4 * 3 = 45 bytes or 60 characters, and the
  // word has 72. Chunks are multiples of 3, which leaves padding to the last word.
  const int room = kWordRoom - static_cast<int>(charset_.size());
  if (letter == 'B') {
    // A long charset must not leave a word without room for any text.
    const int32_t chunk = std::max(3, room / 4 * 3);
    for (int32_t i = 0; i < length; i += chunk) {
      if (i > 0) out += ' ';
      out += open;
      out += EncodeBase64(in + i, std::min(chunk, length - i), false);
      out += "?=";
    }
    return out;
  }
  static const char kHex[] = "0123456789ABCDEF";
  // At least 3, so that an "=XX" group fits into an empty word; with less, closeWord would write a
  // word without text before it.
  const int limit = std::max(3, room);
  std::string text;
  auto closeWord = [&]() {
    if (!out.empty()) out += ' ';
    out += open;
    out += text;
    out += "?=";
    text.clear();
  };
  for (int32_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    // "_" is escaped because it would decode to a space, "=" because it starts an escape and "?"
    // because it could end the word. A space falls outside the range and becomes "=20".
    const bool plain = c >= '!' && c <= '~' && c != '=' && c != '?' && c != '_';
    const int unit = plain ? 1 : 3;
    if (static_cast<int>(text.size()) + unit > limit) closeWord();
    if (plain) {
      text += static_cast<char>(c);
    } else {
      text += '=';
      text += kHex[c >> 4];
      text += kHex[c & 0x0F];
    }
  }
  closeWord();
  return out;
}

}  // namespace mail

/*
 * Converts between raw bytes and their quoted-printable or base64 form, and folds long text lines.
 * The two decoders write into the caller's buffer, stop when size is reached and return the bytes
 * written; malformed input shortens or alters the output but is not reported. The encoders and
 * FoldLongLines return a new string. The quoted-printable encoder feeds its units to QpLine, which
 * holds the current line back until it knows where to break it, so a final Flush is needed.
 */
#include "mail/mime/mime_codecs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "mail/mime/mime_char.h"

namespace mail {

namespace {

constexpr int kMaxQpLine = 74;     // characters before the soft break's "="
constexpr size_t kMaxLine = 76;    // base64 lines and folded lines
const char kHexDigits[] = "0123456789ABCDEF";
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct Base64Table {
  int8_t value[256];
  constexpr Base64Table() : value() {
    for (int i = 0; i < 256; ++i) value[i] = -1;
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int8_t>(i);
  }
};
constexpr Base64Table kBase64Table;

// One quoted-printable output line under construction; lines are kept short by soft breaks,
// placed behind the line's last space or tab where there is one.
class QpLine {
 public:
  explicit QpLine(std::string& out) : out_(out) {}

  // A unit is never split, so the three characters of an escape stay on one line. The loop can run
  // twice: with 74 characters held and the only blank at index 0, the first break leaves 73, 73 +
  // 3 is still over 74, and the second round sends the rest out whole.
  void Put(const char* unit, int n, bool whiteSpace) {
    while (static_cast<int>(line_.size()) + n > kMaxQpLine) {
      if (last_white_ >= 0) {
        const size_t keep = static_cast<size_t>(last_white_) + 1;
        out_.append(line_, 0, keep);
        out_ += "=\r\n";
        line_.erase(0, keep);
        last_white_ = -1;
      } else {
        out_ += line_;
        out_ += "=\r\n";
        line_.clear();
      }
    }
    if (whiteSpace) last_white_ = static_cast<int>(line_.size());
    line_.append(unit, static_cast<size_t>(n));
  }

  void PutEscaped(unsigned char c) {
    const char unit[3] = {'=', kHexDigits[c >> 4], kHexDigits[c & 0x0F]};
    Put(unit, 3, false);
  }

  void HardBreak(char c) {
    Flush();
    out_ += c;
  }

  void Flush() {
    out_ += line_;
    line_.clear();
    last_white_ = -1;
  }

 private:
  std::string& out_;
  std::string line_;
  int last_white_ = -1;
};

}  // namespace

namespace {

// The escape digits' classes and values, taken once from MimeChar for every byte.
struct QpDigits {
  bool is_hex[256];
  unsigned char value[256];
  QpDigits() {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      is_hex[b] = MimeChar::IsHexDigit(c);
      value[b] = static_cast<unsigned char>(MimeChar::HexValue(c));
    }
  }
};
// Made on first use, not while the module loads.
const QpDigits& Digits() {
  static const QpDigits digits;
  return digits;
}

}  // namespace

int32_t DecodeQuotedPrintable(const char* in, int32_t length, char* out, int32_t size,
                              bool underscoreIsSpace) {
  const QpDigits& digits = Digits();
  int32_t i = 0;
  int32_t o = 0;
  // The runs between escapes are copied in blocks, which needs in and out apart; decoding in
  // place copies them a byte at a time.
  const uintptr_t inStart = reinterpret_cast<uintptr_t>(in);
  const uintptr_t outStart = reinterpret_cast<uintptr_t>(out);
  // Each decoding step reads at least as many bytes as it writes, so the output never gets ahead
  // of the input; that is what lets out be the same buffer as in.
  const bool apart = outStart + static_cast<uintptr_t>(size) <= inStart ||
                     inStart + static_cast<uintptr_t>(length) <= outStart;
  while (i < length && o < size) {
    if (!underscoreIsSpace) {
      // The text up to the next "=" as one run.
      int32_t run;
      if (apart) {
        run = MimeChar::CopyUntilByte(in + i, length - i, out + o, size - o, '=');
      } else {
        run = std::min(MimeChar::FindByte(in, i, length, '=') - i, size - o);
        for (int32_t k = 0; k < run; ++k) out[o + k] = in[i + k];
      }
      i += run;
      o += run;
      if (i >= length || o >= size) break;
    }
    const char c = in[i];
    if (c != '=') {
      out[o++] = (underscoreIsSpace && c == '_') ? ' ' : c;
      ++i;
      continue;
    }
    if (length - i < 3) break;  // a lone "=" at the very end: the rest is dropped
    const char a = in[i + 1];
    const char b = in[i + 2];
    // Only the first digit is tested: "=3D" and "=3d" both give '='. In "=ZZ" the equals sign is
    // dropped, the first Z is written and the second is then read as plain text.
    if (digits.is_hex[static_cast<unsigned char>(a)]) {
      out[o++] = static_cast<char>((digits.value[static_cast<unsigned char>(a)] << 4) |
                                   digits.value[static_cast<unsigned char>(b)]);
      i += 3;
    } else if (a == '\r' && b == '\n') {
      i += 3;  // soft line break
    } else {
      out[o++] = a;
      i += 2;
    }
  }
  return o;
}

// In binary mode line breaks are escaped like other control bytes; otherwise they pass through and
// start a fresh line.
std::string EncodeQuotedPrintable(const char* in, int32_t length, bool binary) {
  std::string out;
  out.reserve(static_cast<size_t>(length) + static_cast<size_t>(length) / 8 + 8);
  QpLine line(out);
  for (int32_t i = 0; i < length; ++i) {
    const char c = in[i];
    const unsigned char u = static_cast<unsigned char>(c);
    if (!binary && (c == '\r' || c == '\n')) {
      line.HardBreak(c);
      continue;
    }
    if (c == ' ' || c == '\t') {
      const bool last = i + 1 == length;
      const bool beforeBreak = !binary && i + 1 < length && in[i + 1] == '\r';
      // White space at the end of a line may be stripped in transport, so it is escaped there.
      if (last || beforeBreak) {
        line.PutEscaped(u);
      } else {
        line.Put(&c, 1, true);
      }
      continue;
    }
    // A full stop alone on a line would end the text for some mail transports.
    if (c == '.' && i >= 2 && in[i - 2] == '\r' && in[i - 1] == '\n' && i + 2 < length &&
        in[i + 1] == '\r' && in[i + 2] == '\n') {
      line.PutEscaped(u);
      continue;
    }
    if (u >= '!' && u <= '~' && c != '=') {
      line.Put(&c, 1, false);
    } else {
      line.PutEscaped(u);
    }
  }
  line.Flush();
  return out;
}

int32_t DecodeBase64(const char* in, int32_t length, char* out, int32_t size) {
  uint32_t bits = 0;
  int count = 0;
  int32_t o = 0;
  for (int32_t i = 0; i < length && o < size; ++i) {
    const char c = in[i];
    if (c == '\r' || c == '\n') continue;
    const int v = kBase64Table.value[static_cast<unsigned char>(c)];
    // The padding sign '=' has no value either, so it ends the decoding like a foreign character.
    if (v < 0) break;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      // "TW" is 19 and 22: 19 * 64 + 22 = 1238 with 12 bits held. The top eight give 77, 'M'; the
      // four left over, 6, wait for the next character. Bits left at the end are dropped.
      out[o++] = static_cast<char>((bits >> count) & 0xFF);
      bits &= (1u << count) - 1;
    }
  }
  return o;
}

std::string EncodeBase64(const char* in, int32_t length, bool lineBreaks) {
  std::string out;
  const size_t groups = (static_cast<size_t>(length) + 2) / 3;
  out.reserve(groups * 4 + (groups * 4 / kMaxLine + 1) * 2);
  size_t column = 0;
  auto put = [&](char c) {
    out += c;
    // 57 bytes make 19 groups, exactly 76 characters: the break is added here and column returns
    // to 0, so the end adds no second one.
    if (lineBreaks && ++column == kMaxLine) {
      out += "\r\n";
      column = 0;
    }
  };
  int32_t i = 0;
  for (; i + 2 < length; i += 3) {
    const uint32_t v = (static_cast<unsigned char>(in[i]) << 16) |
                       (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    put(kBase64Alphabet[(v >> 18) & 63]);
    put(kBase64Alphabet[(v >> 12) & 63]);
    put(kBase64Alphabet[(v >> 6) & 63]);
    put(kBase64Alphabet[v & 63]);
  }
  if (i < length) {
    // One byte left over gives two characters and "==", two give three and "=": "M" becomes "TQ=="
    // and "Ma" becomes "TWE=".
    const bool two = i + 1 < length;
    const uint32_t v = (static_cast<unsigned char>(in[i]) << 16) |
                       (two ? static_cast<unsigned char>(in[i + 1]) << 8 : 0u);
    put(kBase64Alphabet[(v >> 18) & 63]);
    put(kBase64Alphabet[(v >> 12) & 63]);
    put(two ? kBase64Alphabet[(v >> 6) & 63] : '=');
    put('=');
  }
  if (lineBreaks && column > 0) out += "\r\n";
  return out;
}

std::string FoldLongLines(const char* in, int32_t length) {
  std::string out;
  out.reserve(static_cast<size_t>(length) + static_cast<size_t>(length) / 32 + 4);
  std::string line;
  size_t lastWhite = 0;  // 0: no white space behind the line's start
  for (int32_t i = 0; i < length; ++i) {
    const char c = in[i];
    if (c == '\n') {
      out += line;
      out += c;
      line.clear();
      lastWhite = 0;
      continue;
    }
    // Folding at a carriage return would part it from its line feed. Index 0 is left out, since
    // folding there would put out an empty line.
    if (c != '\r' && MimeChar::IsSpace(c) && !line.empty()) lastWhite = line.size();
    line += c;
    if (line.size() >= kMaxLine && lastWhite > 0) {
      // The white space moves to the start of the next line, as header folding needs. With 76
      // characters and the last blank at index 70, 70 go out and six stay. A line without white
      // space grows past the limit.
      out.append(line, 0, lastWhite);
      out += "\r\n";
      line.erase(0, lastWhite);
      lastWhite = 0;
    }
  }
  out += line;
  return out;
}

}  // namespace mail

/*
 * Encodes and decodes header values. EncodeValue does the encoding for both GetEncodeLength and
 * Encode: it cuts the input into words and gaps, turns words with high bytes into encoded words,
 * then joins the pieces and breaks long lines when folding is on. The derived coders steer only
 * the cutting, through IsDelimiter and GetInitialDelimiterState. Decoding runs the other way
 * through MimeEncodedWordCoder and then unfolds the result inside the caller's buffer.
 */
#include "mail/mime/mime_field_coder.h"

#include <vector>

#include "mail/mime/mime_char.h"
#include "mail/mime/mime_coder_registry.h"
#include "mail/mime/mime_encoded_word_coder.h"

namespace mail {

namespace {

// Counts the characters of a line without its "\r\n"; the tab that opens a continuation line
// counts as one.
constexpr size_t kMaxLine = 76;

struct Piece {
  std::string text;
  bool gap;  // white space or separators, where a folded line may break
};

// Index behind the group that opens at `i` (a quoted string, a comment or an address), which
// is never cut into words; an unclosed group runs to the end.
int32_t SkipGroup(const char* in, int32_t length, int32_t i) {
  const char open = in[i];
  if (open == '<') {
    for (int32_t j = i + 1; j < length; ++j) {
      if (in[j] == '>') return j + 1;
    }
    return length;
  }
  if (open == '"') {
    for (int32_t j = i + 1; j < length; ++j) {
      if (in[j] == '\\') {
        // Steps over the escaped character, so that \" does not close the string. A backslash at
        // the very end moves j past length, which ends the loop and returns length.
        ++j;
      } else if (in[j] == '"') {
        return j + 1;
      }
    }
    return length;
  }
  // The loop starts at the opening bracket itself, which raises the depth to 1. For "(a(b)c)x" the
  // depth goes 1, 2, 1, 0 and the result is 7, the index of "x".
  int depth = 0;  // comments nest
  for (int32_t j = i; j < length; ++j) {
    if (in[j] == '\\') {
      ++j;
    } else if (in[j] == '(') {
      ++depth;
    } else if (in[j] == ')' && --depth == 0) {
      return j + 1;
    }
  }
  return length;
}

}  // namespace

// Consulted only while the value is being cut at gaps; a coder whose initial state is false never
// gets that far.
bool MimeFieldCoder::IsDelimiter(char) const { return false; }
bool MimeFieldCoder::GetInitialDelimiterState() const { return true; }
bool MimeTextFieldCoder::GetInitialDelimiterState() const { return false; }
bool MimeAddressFieldCoder::IsDelimiter(char c) const { return c == ',' || c == ':'; }
bool MimeParameterFieldCoder::IsDelimiter(char c) const { return c == ';'; }

int32_t MimeFieldCoder::GetEncodeLength() const {
  return static_cast<int32_t>(EncodeValue().size());
}

int32_t MimeFieldCoder::GetDecodeLength() const { return input_length_; }

int32_t MimeFieldCoder::Encode(char* buffer, int32_t size) {
  return CopyOut(EncodeValue(), buffer, size);
}

int32_t MimeFieldCoder::Decode(char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  MimeEncodedWordCoder words;
  words.SetCharset(charset_);
  words.SetInput(input_, input_length_, false);
  int32_t written = words.Decode(buffer, size);
  charset_ = words.GetCharset();
  if (!GetAutoFolding()) return written;
  // Unfolds in place: each run of line breaks and the blanks after it shrinks to one space, so o
  // never overtakes i. "a\r\n\tb" becomes "a b"; blanks in front of the break are kept.
  int32_t o = 0;
  for (int32_t i = 0; i < written;) {
    const char c = buffer[i];
    if (c != '\r' && c != '\n') {
      buffer[o++] = c;
      ++i;
      continue;
    }
    while (i < written && (buffer[i] == '\r' || buffer[i] == '\n' || buffer[i] == ' ' ||
                           buffer[i] == '\t')) {
      ++i;
    }
    buffer[o++] = ' ';
  }
  return o;
}

std::string MimeFieldCoder::EncodeValue() const {
  const char* in = input_;
  const int32_t length = input_length_;
  const std::string charset = charset_.empty() ? GetDefaultCharset() : charset_;
  const bool fold = GetAutoFolding();
  // With no charset nothing can be encoded, and without folding nothing is broken, so the value
  // goes out unchanged.
  if (charset.empty() && !fold) return std::string(in ? in : "", static_cast<size_t>(length));

  // Cut the value into words and the gaps between them.
  std::vector<Piece> pieces;
  auto isGap = [this](char c) { return MimeChar::IsSpace(c) || IsDelimiter(c); };
  if (!GetInitialDelimiterState()) {
    // The single piece is no gap, so a long text can be folded only if it gets encoded and thereby
    // split into several encoded words.
    if (length > 0) pieces.push_back({std::string(in, static_cast<size_t>(length)), false});
  } else {
    int32_t i = 0;
    while (i < length) {
      const int32_t start = i;
      const bool gap = isGap(in[i]);
      if (gap) {
        while (i < length && isGap(in[i])) ++i;
      } else {
        while (i < length && !isGap(in[i])) {
          const char c = in[i];
          // A group is taken whole even in the middle of a word: in name="a; b" neither the ";"
          // nor the space ends the word. SkipGroup returns at least i + 1, so the scan always
          // moves on.
          i = (c == '"' || c == '(' || c == '<') ? SkipGroup(in, length, i) : i + 1;
        }
      }
      pieces.push_back({std::string(in + start, static_cast<size_t>(i - start)), gap});
    }
  }

  // Words with bytes above 127 become encoded words. Neighbours joined by white space alone
  // are encoded together, since decoding drops the white space between encoded words.
  auto needsEncoding = [&charset](const Piece& piece) {
    if (piece.gap || charset.empty()) return false;
    for (char c : piece.text) {
      if (static_cast<unsigned char>(c) > 127) return true;
    }
    return false;
  };
  auto onlyWhiteSpace = [](const Piece& piece) {
    for (char c : piece.text) {
      if (!MimeChar::IsSpace(c)) return false;
    }
    // A gap such as ", " has already failed in the loop, so separators stay outside the encoded
    // words, where a reader of the header can see them.
    return piece.gap;
  };
  std::vector<Piece> encoded;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!needsEncoding(pieces[i])) {
      encoded.push_back(std::move(pieces[i]));
      continue;
    }
    std::string run = pieces[i].text;
    // Words and gaps alternate, so i + 1 is the gap and i + 2 the next word. The gap's white space
    // goes into the run, and i then rests on the last word taken. With two high-byte words and a
    // plain one, the first two form one run and the plain word stays apart.
    while (i + 2 < pieces.size() && onlyWhiteSpace(pieces[i + 1]) && needsEncoding(pieces[i + 2])) {
      run += pieces[i + 1].text;
      run += pieces[i + 2].text;
      i += 2;
    }
    int32_t high = 0;
    for (char c : run) high += static_cast<unsigned char>(c) > 127 ? 1 : 0;
    MimeEncodedWordCoder words;
    words.SetCharset(charset);
    words.SetEncoding(ChooseWordEncoding(static_cast<int32_t>(run.size()), high));
    words.SetInput(run.data(), static_cast<int32_t>(run.size()), true);
    const std::string text = RunCoder(words);
    // One piece per encoded word, so that folding may break between them.
    for (size_t from = 0; from < text.size();) {
      size_t space = text.find(' ', from);
      if (space == std::string::npos) space = text.size();
      // Puts back the space at which the text was split, as a gap, so that the folding below can
      // replace it with a line break.
      if (from > 0) encoded.push_back({" ", true});
      encoded.push_back({text.substr(from, space - from), false});
      from = space + 1;
    }
  }

  // Columns count from the value's start: the field's name is not the coder's to know.
  std::string out;
  size_t column = 0;
  for (const Piece& piece : encoded) {
    // Lines break only in front of a word, and never before the first one, which would leave an
    // empty line. At column 70 a word of 10 characters would reach 80, so it moves to a new line
    // and ends at column 11.
    if (fold && !piece.gap && column > 0 && column + piece.text.size() > kMaxLine) {
      // The tab of the new line stands in for this blank; keeping both would give two blanks after
      // unfolding.
      if (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
      out += "\r\n\t";
      column = 1;
    }
    out += piece.text;
    // A piece may carry line breaks of its own, and the column then restarts behind the last one:
    // "\r\n " leaves it at 1.
    const size_t lineBreak = piece.text.rfind('\n');
    column = lineBreak == std::string::npos ? column + piece.text.size()
                                            : piece.text.size() - lineBreak - 1;
  }
  return out;
}

}  // namespace mail

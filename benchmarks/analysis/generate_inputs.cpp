/*
 * Builds synthetic mails as byte strings and writes them to numbered .eml files. GenerateInputs is
 * the entry: for each file it calls a builder, which seeds its own Sequence from the file number,
 * draws the body first and the headers last, and returns the whole mail for WriteFile. The helpers
 * share that Sequence by reference, so the bytes depend on the exact order and number of draws:
 * adding, dropping or swapping one changes what follows in the mail. Where an expression would
 * leave the order of two draws open, they go into locals first. No state passes from one file to
 * the next.
 */
#include "benchmarks/analysis/generate_inputs.h"

#include <cstdint>
#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace benchmarks {

namespace {

// A small fixed pseudo-random sequence (xorshift), so that the inputs never change.
class Sequence {
 public:
  // The multiplier is odd, so different seeds give different states modulo 2^32. The added
  // constant keeps seed 0 from giving state 0, which the shifts in Next would never leave.
  explicit Sequence(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // 0 .. count-1
  uint32_t Below(uint32_t count) { return Next() % count; }
  template <size_t N>
  const char* Pick(const char* const (&items)[N]) {
    return items[Below(static_cast<uint32_t>(N))];
  }

 private:
  uint32_t state_;
};

// The 8-bit letters are single ISO-8859-1 bytes. One literal is split before its final e because a
// hex escape takes in all the hex digits that follow, and \xdfe would be too large for a char.
const char* const kWords[] = {
    "the",     "offer",   "account", "spring",  "member", "update", "news",    "week",
    "price",   "order",   "service", "team",    "summer", "event",  "read",    "more",
    "today",   "free",    "delivery", "new",    "report", "your",   "article", "shop",
    "Gr\xfc\xdf" "e", "M\xfcnchen", "caf\xe9", "and",   "with",   "from",    "our",   "latest"};

const char* const kHosts[] = {
    "www.example.com",      "news.example.com",     "click.mail.example.net",
    "cdn.example.org",      "shop.example.co.uk",   "www.example.de",
    "links.example.info",   "192.0.2.10",           "track.example.net:8080",
    "images.example.org",   "secure.example-bank.com", "promo.example.biz"};

const char* const kPaths[] = {"news/spring", "offers/today", "account/login", "c/track",
                              "p/2025/article", "unsubscribe", "events", "shop/item"};

std::string Words(Sequence& seq, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += seq.Pick(kWords);
  }
  return text;
}

std::string Url(Sequence& seq, bool tracking) {
  std::string url = seq.Below(5) == 0 ? "http://" : "https://";
  url += seq.Pick(kHosts);
  url += '/';
  url += seq.Pick(kPaths);
  if (tracking) {
    // The longest query has 112 characters: the longest host has 23, id at most five digits and
    // page at most three. Doubled percent signs print as one, so the redirect target starts with
    // https%3A%2F%2F.
    char query[160];
    const uint32_t user = seq.Next();
    const uint32_t id = seq.Below(100000);
    const char* redirect = seq.Pick(kHosts);
    const uint32_t page = seq.Below(1000);
    std::snprintf(query, sizeof query,
                  "?u=%08x&id=%u&utm_source=newsletter&utm_medium=email&redirect=https%%3A%%2F%%2F%s%%2F%u",
                  user, id, redirect, page);
    url += query;
  }
  return url;
}

// Quoted-printable as mail programs write it: "=" and 8-bit bytes escaped, lines cut with a
// soft break before 76 characters, line ends kept as CRLF.
std::string QuotedPrintable(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  size_t column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A CRLF pair passes unescaped and restarts the column. A lone CR or LF goes on to the escape
    // below and becomes =0D or =0A, so it is not taken for a line end.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\r\n";
      ++i;
      column = 0;
      continue;
    }
    // The zeros end the string for the append below and mark a literal character: piece[1] stays 0
    // unless the byte is escaped. Byte 0xFC gives =FC, from kHex[15] and kHex[12].
    char piece[4] = {static_cast<char>(c), 0, 0, 0};
    if (c == '=' || c >= 0x80 || c < 0x20) {
      piece[0] = '=';
      piece[1] = kHex[c >> 4];
      piece[2] = kHex[c & 15];
    }
    const size_t width = piece[1] ? 3 : 1;
    // One column stays free for the = of the soft break. At column 74 a plain character still fits
    // (75, or 76 with the =), but an escape would reach 77 and moves whole to the next line, as it
    // must not be split.
    if (column + width > 75) {
      out += "=\r\n";
      column = 0;
    }
    out += piece;
    column += width;
  }
  return out;
}

// Returns the header lines without the empty line that ends a header; the callers add it. An empty
// encoding leaves out the Content-Transfer-Encoding line, as for the newsletters, whose parts name
// their own.
std::string Headers(Sequence& seq, const char* kind, int number, const char* contentType,
                    const char* encoding) {
  // Drawn one by one: the order of a call's arguments is the compiler's.
  uint32_t r[24];
  for (uint32_t& value : r) value = seq.Next();
  const std::string subject = Words(seq, 4);
  char text[2048];
  // r[1] % 9 gives the same mx host in three places and r[4] % 60 the same minute in the Received
  // and Date lines, so a mail agrees with itself. snprintf cuts the text after 2047 characters, so
  // added header lines have to fit.
  std::snprintf(
      text, sizeof text,
      "Return-Path: <bounce-%u@mail.example.net>\r\n"
      "Received: from mx%u.example.net (mx%u.example.net [192.0.2.%u])\r\n"
      "\tby mail.example.org with ESMTPS id %08x\r\n"
      "\tfor <reader@example.org>; Mon, 03 Mar 2025 09:%02u:00 +0100\r\n"
      "Received: from localhost (localhost [127.0.0.1])\r\n"
      "\tby mx%u.example.net with SMTP id %08x; Mon, 03 Mar 2025 09:%02u:00 +0100\r\n"
      "DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=example.net; s=mail;\r\n"
      "\th=from:to:subject:date; bh=%08x%08x%08x=;\r\n"
      "\tb=%08x%08x%08x%08x%08x%08x%08x%08x\r\n"
      "From: \"Example %s\" <%s@example.com>\r\n"
      "To: reader@example.org\r\n"
      "Subject: %s %d: %s\r\n"
      "Date: Mon, 03 Mar 2025 09:%02u:00 +0100\r\n"
      "Message-ID: <%s-%d.%08x@mail.example.net>\r\n"
      "MIME-Version: 1.0\r\n"
      "List-Unsubscribe: <https://www.example.com/unsubscribe?u=%08x>\r\n"
      "Content-Type: %s\r\n"
      "%s%s%s",
      r[0], r[1] % 9, r[1] % 9, r[2] % 250, r[3], r[4] % 60, r[1] % 9, r[5], r[4] % 60, r[6],
      r[7], r[8], r[9], r[10], r[11], r[12], r[13], r[14], r[15], r[16], kind, kind, kind,
      number, subject.c_str(), r[4] % 60, kind, number, r[17], r[18], contentType, encoding[0] ? "Content-Transfer-Encoding: " : "", encoding,
      encoding[0] ? "\r\n" : "");
  return text;
}

// Seeds start at 1000 here, at 2000 for HTML and at 3000 for newsletters; with at most 180 numbers
// per kind the ranges do not meet.
std::string SmallPlain(int number) {
  Sequence seq(1000 + number);
  std::string body;
  const int paragraphs = 2 + static_cast<int>(seq.Below(6));
  for (int p = 0; p < paragraphs; ++p) {
    for (int line = 0, lines = 2 + static_cast<int>(seq.Below(5)); line < lines; ++line) {
      body += Words(seq, 6 + static_cast<int>(seq.Below(6)));
      if (seq.Below(6) == 0) {
        body += ' ';
        body += seq.Below(3) == 0 ? std::string("www.example.org/events") : Url(seq, false);
      }
      body += "\r\n";
    }
    body += "\r\n";
  }
  body += "Regards,\r\n" + Words(seq, 2) + "\r\n";
  return Headers(seq, "Mail", number, "text/plain; charset=iso-8859-1", "8bit") + "\r\n" + body;
}

std::string HtmlBlock(Sequence& seq, bool dense) {
  std::string html;
  html += "<tr><td style=\"padding: 12px 24px; font-family: Arial, sans-serif; font-size: 14px;"
          " color: #333333;\">\r\n";
  html += "<h2 style=\"margin: 0 0 8px 0; font-size: 18px;\">" + Words(seq, 5) + "</h2>\r\n";
  const int links = dense ? 8 + static_cast<int>(seq.Below(3)) : 1 + static_cast<int>(seq.Below(2));
  for (int i = 0; i < links; ++i) {
    html += "<p style=\"margin: 0 0 10px 0; line-height: 1.4;\">" + Words(seq, 8) + " ";
    const std::string url = Url(seq, dense);
    std::string href;
    for (char c : url) {  // as HTML writers escape it
      if (c == '&') href += "&amp;";
      else href += c;
    }
    switch (seq.Below(5)) {
      case 0: {
        const std::string image = seq.Pick(kHosts);
        const std::string alt = Words(seq, 3);
        html += "<a href=\"" + href + "\" target=\"_blank\"><img src=\"https://" + image +
                "/img/banner.png\" width=\"600\" height=\"120\" alt=\"" + alt +
                "\" border=\"0\" style=\"display: block;\"></a>";
        break;
      }
      case 1: {
        // The visible address is drawn separately from the target, so the text usually names
        // another host than the href does.
        const std::string host = seq.Pick(kHosts);
        const std::string path = seq.Pick(kPaths);
        html += "<a href=\"" + href + "\" style=\"color: #0066cc; text-decoration: underline;\">" +
                "https://" + host + "/" + path + "</a>";
        break;
      }
      default:
        html += "<a href=\"" + href + "\" style=\"color: #0066cc; text-decoration: none;\">" +
                "<span style=\"font-weight: bold;\">" + Words(seq, 3) + "</span> &raquo;</a>";
        break;
    }
    html += " " + Words(seq, 10);
    html += " &nbsp; " + Words(seq, 6) + "</p>\r\n";
  }
  html += "</td></tr>\r\n";
  return html;
}

std::string SmallHtml(int number) {
  Sequence seq(2000 + number);
  std::string html =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
      "</head>\r\n<body><table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\">\r\n";
  for (int i = 0, blocks = 1 + static_cast<int>(seq.Below(3)); i < blocks; ++i) {
    html += HtmlBlock(seq, false);
  }
  html += "</table></body></html>\r\n";
  const bool qp = seq.Below(2) == 0;
  // Headers draws from seq but QuotedPrintable does not, so the open evaluation order of this
  // expression cannot change the bytes.
  return Headers(seq, "Notice", number, "text/html; charset=iso-8859-1",
                 qp ? "quoted-printable" : "8bit") +
         "\r\n" + (qp ? QuotedPrintable(html) : html);
}

// The seed does not depend on times, so newsletter 3 has the same blocks, boundary and headers in
// each size and differs in the repeats alone.
std::string Newsletter(int number, int times) {
  Sequence seq(3000 + number);
  std::string plain;
  std::string html =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">\r\n"
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
      "<style type=\"text/css\">body { margin: 0; padding: 0; } td { font-family: Arial; }"
      "</style></head>\r\n<body style=\"margin: 0; background: #f4f4f4;\">\r\n"
      "<!-- newsletter header -->\r\n<table width=\"600\" align=\"center\" cellpadding=\"0\" "
      "cellspacing=\"0\" border=\"0\" style=\"background: #ffffff;\">\r\n";
  // The same blocks again for the larger sizes, so that size alone grows.
  std::string blocks;
  std::string plainBlocks;
  // 24 dense blocks of 8 to 10 links hold 192 to 240 HTML links. The plain part draws its own
  // address per block, so the two parts do not list the same links.
  for (int i = 0; i < 24; ++i) {
    blocks += HtmlBlock(seq, true);
    plainBlocks += Words(seq, 12) + "\r\n";
    plainBlocks += Url(seq, true) + "\r\n\r\n";
  }
  for (int t = 0; t < times; ++t) {
    html += blocks;
    plain += plainBlocks;
  }
  html += "<tr><td><a href=\"https://www.example.com/unsubscribe?u=1\">Unsubscribe</a> | "
          "<a href=\"mailto:news@example.com\">Contact</a></td></tr>\r\n</table></body></html>\r\n";
  char boundary[64];
  const uint32_t first = seq.Next();
  const uint32_t second = seq.Next();
  // In quoted-printable text = is followed by two hex digits or a line break, never by an
  // underscore, so the =_ keeps the boundary from occurring inside a part.
  std::snprintf(boundary, sizeof boundary, "----=_Part_%08x.%08x", first, second);
  char contentType[160];
  std::snprintf(contentType, sizeof contentType, "multipart/alternative;\r\n\tboundary=\"%s\"",
                boundary);
  const std::string b = boundary;
  return Headers(seq, "News", number, contentType, "") + "\r\n" +
         "This is a multi-part message in MIME format.\r\n\r\n--" + b + "\r\n" +
         "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
         QuotedPrintable(plain) + "\r\n--" + b + "\r\n" +
         "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
         QuotedPrintable(html) + "\r\n--" + b + "--\r\n";
}

bool WriteFile(const std::wstring& path, const std::string& bytes) {
#if defined(_WIN32)
  // Binary mode keeps CRLF as it is; text mode on Windows would write each LF as CRLF and so
  // produce CR CR LF.
  FILE* file = _wfopen(path.c_str(), L"wb");
#else
  std::string narrow(path.begin(), path.end());
  FILE* file = std::fopen(narrow.c_str(), "wb");
#endif
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first so that the file is closed after a short write too. It also flushes, so a
  // full disk may show up only here.
  return std::fclose(file) == 0 && written;
}

}  // namespace

int GenerateInputs(const wchar_t* folder) {
  const std::wstring dir(folder);
#if defined(_WIN32)
  // The result is ignored because an existing folder counts as an error too. If the folder cannot
  // be made, opening the first file fails and the caller gets -1.
  _wmkdir(dir.c_str());
#else
  mkdir(std::string(dir.begin(), dir.end()).c_str(), 0777);
#endif
  int written = 0;
  auto write = [&](const wchar_t* prefix, int number, const std::string& bytes) {
    wchar_t name[64];
    std::swprintf(name, 64, L"/%ls-%03d.eml", prefix, number);
    if (!WriteFile(dir + name, bytes)) return false;
    ++written;
    return true;
  };
  for (int i = 0; i < 180; ++i) {
    if (!write(L"small-plain", i, SmallPlain(i)) || !write(L"small-html", i, SmallHtml(i))) {
      return -1;
    }
  }
  // 16, 8 and 4 files with 1, 2 and 4 repeats: each size holds 16 repeats in all, so their total
  // bytes are about equal. With the 360 small mails this makes 388 files.
  for (int i = 0; i < 16; ++i) {
    if (!write(L"newsletter-x1", i, Newsletter(i, 1))) return -1;
  }
  for (int i = 0; i < 8; ++i) {
    if (!write(L"newsletter-x2", i, Newsletter(i, 2))) return -1;
  }
  for (int i = 0; i < 4; ++i) {
    if (!write(L"newsletter-x4", i, Newsletter(i, 4))) return -1;
  }
  return written;
}

}  // namespace benchmarks

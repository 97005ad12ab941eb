// A whole mail file as baitward-analyze takes it: split into header block and body, filled
// into a mail item (body choice, links, marks) and written as one JSON line. The line must be
// valid UTF-8 and valid JSON, and its counts must match the lists it carries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/json_value.h"
#include "tools/analyze/mail_analysis.h"

namespace {

using fuzz::JsonValue;

// Aborts with the member's name when it is absent or of another kind, so callers need no null
// test. The reference leads into the parsed tree and lasts as long as that does. Calls that drop
// the result are made for these checks alone.
const JsonValue& Member(const JsonValue& object, const char* name, JsonValue::Kind kind) {
  const JsonValue* value = object.Find(name);
  FUZZ_CHECK_MSG(value != nullptr, name);
  FUZZ_CHECK_MSG(value->kind == kind, name);
  return *value;
}

// At most eleven digits pass, which fit 64 bits, so stoll cannot overflow. A minus sign, fraction
// or exponent fails the digit test, which is why callers test no lower bound of zero.
int64_t Count(const JsonValue& object, const char* name) {
  const std::string& text = Member(object, name, JsonValue::Kind::Number).number;
  // Counts, indexes and flags are whole numbers from 0, written without sign or exponent.
  FUZZ_CHECK_MSG(!text.empty() && text.size() < 12 &&
                     text.find_first_not_of("0123456789") == std::string::npos,
                 name);
  return std::stoll(text);
}

// Recounts links and marks from the nested lists and compares them with the totals the line
// states. It expects an object from a successful analysis.
void CheckAnalysis(const JsonValue& line) {
  const JsonValue& domains = Member(line, "domains", JsonValue::Kind::Array);
  int64_t links = 0;
  int64_t marked = 0;
  // One flag per stated link; the stated count is used as the index range before it is checked
  // against the lists.
  std::vector<bool> indexes(static_cast<size_t>(Count(line, "link_count")), false);
  for (const JsonValue& domain : domains.items) {
    FUZZ_CHECK(domain.kind == JsonValue::Kind::Object);
    // The views point at strings held by the parsed line, so they stay valid through the loop.
    const std::u32string_view name = Member(domain, "domain", JsonValue::Kind::String).text;
    const std::u32string_view host = Member(domain, "host", JsonValue::Kind::String).text;
    Count(domain, "flags");
    if (!name.empty()) {
      FUZZ_CHECK_MSG(fuzz::IsDomainOfHost(host, name),
                     "the domain must end its host behind a full stop");
    }
    for (const JsonValue& link : Member(domain, "links", JsonValue::Kind::Array).items) {
      FUZZ_CHECK(link.kind == JsonValue::Kind::Object);
      ++links;
      const int64_t index = Count(link, "index");
      FUZZ_CHECK_MSG(index < static_cast<int64_t>(indexes.size()), "link index out of range");
      FUZZ_CHECK_MSG(!indexes[static_cast<size_t>(index)], "link index given twice");
      indexes[static_cast<size_t>(index)] = true;
      Member(link, "target", JsonValue::Kind::String);
      const JsonValue* text = link.Find("text");
      FUZZ_CHECK(text && text->kind == JsonValue::Kind::String);
      FUZZ_CHECK(Count(link, "count") >= 1);
      Count(link, "flags");
      if (Member(link, "marked", JsonValue::Kind::Bool).boolean) ++marked;
    }
  }
  // As no index repeats or leaves the range, equality also shows that there are no gaps: a count
  // of 3 means 0, 1 and 2.
  FUZZ_CHECK_MSG(links == Count(line, "link_count"), "link_count against the lists");
  FUZZ_CHECK_MSG(static_cast<int64_t>(domains.items.size()) == Count(line, "domain_count"),
                 "domain_count against the list");
  FUZZ_CHECK_MSG(marked == Count(line, "marked_count"), "marked_count against the lists");
  Member(line, "message_id", JsonValue::Kind::String);
  Member(line, "html", JsonValue::Kind::Bool);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The explicit size keeps zero bytes inside the input instead of ending the text there.
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string line;
  const bool filled = tools::AnalyseMailText(L"fuzz.eml", text, &line);

  FUZZ_CHECK_MSG(fuzz::IsValidUtf8(line), "the line must be valid UTF-8");
  JsonValue value;
  std::string error;
  // The macro evaluates the detail only after the condition has failed, so it sees the message
  // ParseJson has just written.
  FUZZ_CHECK_MSG(fuzz::ParseJson(line, &value, &error), error.c_str());
  FUZZ_CHECK(value.kind == JsonValue::Kind::Object);
  // The name handed to the analysis must come back unchanged, whether or not it succeeded.
  FUZZ_CHECK(Member(value, "file", JsonValue::Kind::String).text == U"fuzz.eml");
  FUZZ_CHECK(Member(value, "ok", JsonValue::Kind::Bool).boolean == filled);
  if (filled) {
    CheckAnalysis(value);
  } else {
    // A failed analysis must still give a well-formed line, with the reason as a string in place
    // of the lists checked above.
    Member(value, "error", JsonValue::Kind::String);
  }
  return 0;
}

/*
 * Builds one JSON object as a string from a topic, its data and a flag, with the members in a
 * fixed order.
 */
#include "tests/support/test_host/component_driver.h"

#include "tools/json_writer/json_writer.h"

namespace test_host {

std::string TopicLine(const std::string& topic, const wchar_t* data, size_t length, bool ui) {
  std::string line;
  tools::JsonWriter json(&line, tools::BadUtf16::kEscape);
  json.BeginObject();
  json.Key("topic");
  json.Latin1String(topic.data(), topic.size());
  json.Key("data");
  // A null pointer becomes JSON null, which keeps it apart from a text of length 0, written as a
  // string.
  if (data) {
    json.String(data, length);
  } else {
    json.Null();
  }
  json.Key("ui");
  json.Bool(ui);
  json.EndObject();
  return line;
}

}  // namespace test_host

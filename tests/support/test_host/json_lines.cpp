/*
 * Writes whole lines to standard output after running the drains registered on the one shared
 * instance.
 */
#include "tests/support/test_host/json_lines.h"

#include <cstdio>

namespace test_host {

JsonLines& JsonLines::Instance() {
  static JsonLines lines;
  return lines;
}

void JsonLines::Write(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void JsonLines::Drain() {
  // A drain that calls Print or Drain lands here again; returning stops the recursion.
  if (draining_) return;
  draining_ = true;
  for (auto& drain : drains_) drain(this);
  draining_ = false;
}

void JsonLines::Print(const std::string& line) {
  Drain();
  Write(line);
}

}  // namespace test_host

// baitward-analyze FILE...: analyses mail files the way the component analyses a selected mail
// and prints one JSON line per mail on standard output; its "file" is the path exactly as
// given. A file that cannot be read is reported
// on standard error; the others are still analysed, and the exit status is then 1.
#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "mail/links/domain_table.h"
#include "tools/json_writer/json_writer.h"
#include "tools/analyze/mail_analysis.h"
#include "tools/analyze/mail_file.h"

namespace tools {
namespace {

std::string Utf8(const std::wstring& text) {
  std::string out;
  AppendJsonEscaped(&out, text.c_str(), text.size());
  return out;
}

int Run(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: baitward-analyze FILE...\n", stderr);
    return 2;
  }
  // The registrable domains under second-level suffixes (example.co.uk) need the table, as
  // in the component; filled once for all files.
  mail::FillSecondLevelDomainSet();
  int status = 0;
  std::string bytes;
  std::string line;
  for (int i = 1; i < argc; ++i) {
    const std::wstring file = argv[i];
    if (!ReadMailFile(file.c_str(), &bytes)) {
      std::fprintf(stderr, "baitward-analyze: cannot read \"%s\"\n", Utf8(file).c_str());
      status = 1;
      continue;
    }
    try {
      line.clear();
      AnalyseMailText(file, bytes, &line);
      line.push_back('\n');
    } catch (...) {
      std::fprintf(stderr, "baitward-analyze: analysing \"%s\" failed\n", Utf8(file).c_str());
      status = 1;
      continue;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
  mail::ClearSecondLevelDomainSet();
  return status;
}

}  // namespace
}  // namespace tools

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
  // JSON lines end with "\n" alone, also on Windows.
  _setmode(_fileno(stdout), _O_BINARY);
  return tools::Run(argc, argv);
}
#endif

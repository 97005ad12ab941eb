#include "windows/reports/report_manager.h"

#include <string>

#include "foundation/base/ansi_text.h"
#include "foundation/base/locks.h"

namespace windows {

namespace {

// Made when the module loads; guards g_countryNames.
base::CriticalSection g_countryNamesLock;
engine::CountryNames* g_countryNames = nullptr;

}  // namespace

void SetCountryNames(engine::CountryNames* names) {
  base::ScopedLock lock(&g_countryNamesLock);
  engine::CountryNames* old = g_countryNames;
  g_countryNames = names;
  if (old != nullptr && old != names) old->Release();
}

engine::OwnedText ReportManager::CountryName(const wchar_t* code) {
  base::ScopedLock lock(&g_countryNamesLock);
  if (code == nullptr || g_countryNames == nullptr) return engine::OwnedText();
  try {
    const base::RefStringA narrow = base::NarrowAnsiText(code, -1);
    const std::string& name =
        g_countryNames->GetName(std::string(narrow.GetString(), narrow.GetLength()));
    if (name.empty()) return engine::OwnedText();
    const base::RefStringW wide =
        base::WidenAnsiText(name.data(), static_cast<int>(name.size()));
    return engine::CopyText(wide.GetString(), static_cast<size_t>(wide.GetLength()));
  } catch (...) {
    return engine::OwnedText();  // the library failed or memory ran out: no name
  }
}

}  // namespace windows

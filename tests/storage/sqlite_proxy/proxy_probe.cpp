// A program that makes the proxy's first calls in a fresh process. The tests copy it into a
// folder of their own making (with or without a sqlite3.dll, or with a variant of it) and
// run one scenario; the exit code is 0 when every expectation held, and each failed
// expectation is written to standard output.
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "foundation/base/platform.h"
#include "storage/sqlite_proxy/sqlite_proxy.h"

namespace {

using storage::SqliteProxyException;
using storage::SqliteProxyGetProcAddressFailedException;
using storage::SqliteProxyLoadLibraryFailedException;

int failures = 0;

void Expect(bool condition, const char* what) {
  if (condition) return;
  ++failures;
  std::printf("FAILED: %s\n", what);
}

enum class Outcome { kNone, kBase, kLoadLibrary, kGetProcAddress, kOther };

const char* Name(Outcome o) {
  switch (o) {
    case Outcome::kNone: return "no exception";
    case Outcome::kBase: return "SqliteProxyException";
    case Outcome::kLoadLibrary: return "SqliteProxyLoadLibraryFailedException";
    case Outcome::kGetProcAddress: return "SqliteProxyGetProcAddressFailedException";
    default: return "another exception";
  }
}

template <typename F>
Outcome Run(F f) {
  try {
    f();
    return Outcome::kNone;
  } catch (const SqliteProxyLoadLibraryFailedException&) {
    return Outcome::kLoadLibrary;
  } catch (const SqliteProxyGetProcAddressFailedException&) {
    return Outcome::kGetProcAddress;
  } catch (const SqliteProxyException&) {
    return Outcome::kBase;
  } catch (...) {
    return Outcome::kOther;
  }
}

void ExpectOutcome(Outcome got, Outcome want, const char* call) {
  if (got == want) return;
  ++failures;
  std::printf("FAILED: %s gave %s, expected %s\n", call, Name(got), Name(want));
}

// This program's folder with its final backslash.
void OwnFolder(wchar_t* path, DWORD size) {
  const DWORD n = GetModuleFileNameW(nullptr, path, size);
  path[n] = 0;
  wchar_t* slash = std::wcsrchr(path, L'\\');
  if (slash) slash[1] = 0;
}

bool WorksOnMemoryDatabase() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return false;
  const bool ok = sqlite3_exec(db, "create table t(a); insert into t values (1);", nullptr,
                               nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_changes(db) == 1;
  sqlite3_close(db);
  return ok;
}

// No sqlite3.dll beside the program: every call fails to load, until the library is copied
// in from the path given.
void MissingLibrary(const wchar_t* source) {
  // The variadic entries fail on their own, without trying to load anything.
  ExpectOutcome(Run([] { sqlite3_mprintf("%d", 1); }), Outcome::kBase, "sqlite3_mprintf");
  for (int i = 0; i < 3; ++i) {
    ExpectOutcome(Run([] { sqlite3_libversion(); }), Outcome::kLoadLibrary, "sqlite3_libversion");
    ExpectOutcome(Run([] {
                    sqlite3* db = nullptr;
                    sqlite3_open(":memory:", &db);
                  }),
                  Outcome::kLoadLibrary, "sqlite3_open");
  }
  wchar_t target[MAX_PATH];
  OwnFolder(target, MAX_PATH);
  std::wcscat(target, L"sqlite3.dll");
  Expect(CopyFileW(source, target, TRUE) != 0, "copying sqlite3.dll into place");
  int version = 0;
  ExpectOutcome(Run([&] { version = sqlite3_libversion_number(); }), Outcome::kNone,
                "sqlite3_libversion_number after the library appeared");
  Expect(version >= 3000000, "a version of SQLite 3");
  Expect(GetModuleHandleW(target) != nullptr, "the library beside the program is the one loaded");
  bool works = false;
  ExpectOutcome(Run([&] { works = WorksOnMemoryDatabase(); }), Outcome::kNone,
                "open, exec, changes and close after the library appeared");
  Expect(works, "a database works once the library is there");
}

// The library beside the program lacks sqlite3_libversion_number.
void MissingExport() {
  for (int i = 0; i < 3; ++i) {
    ExpectOutcome(Run([] { sqlite3_libversion_number(); }), Outcome::kGetProcAddress,
                  "sqlite3_libversion_number");
    ExpectOutcome(Run([] { sqlite3_libversion(); }), Outcome::kNone, "sqlite3_libversion");
  }
  bool works = false;
  ExpectOutcome(Run([&] { works = WorksOnMemoryDatabase(); }), Outcome::kNone,
                "open, exec, changes and close");
  Expect(works, "the other entries work");
  ExpectOutcome(Run([] { sqlite3_libversion_number(); }), Outcome::kGetProcAddress,
                "sqlite3_libversion_number after the others were resolved");
}

constexpr int kRacers = 8;

struct Race {
  HANDLE start;
  LONG ready;
  int versions[kRacers];
  Outcome outcomes[kRacers];
};

struct Racer {
  Race* race;
  int index;
};

DWORD WINAPI RunRacer(void* argument) {
  // No exception may leave a thread's entry.
  try {
    Racer* racer = static_cast<Racer*>(argument);
    InterlockedIncrement(&racer->race->ready);
    WaitForSingleObject(racer->race->start, INFINITE);
    int* version = &racer->race->versions[racer->index];
    racer->race->outcomes[racer->index] =
        Run([version] { *version = sqlite3_libversion_number(); });
  } catch (...) {
  }
  return 0;
}

// Several threads make their first calls at the same moment; the library beside the program
// takes 300 ms to load.
void FirstCallsAtOnce() {
  Race race = {};
  race.start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Racer racers[kRacers];
  HANDLE threads[kRacers];
  for (int i = 0; i < kRacers; ++i) {
    racers[i] = {&race, i};
    threads[i] = CreateThread(nullptr, 0, RunRacer, &racers[i], 0, nullptr);
  }
  while (InterlockedCompareExchange(&race.ready, 0, 0) < kRacers) Sleep(1);
  Sleep(50);  // let every thread reach its wait
  SetEvent(race.start);
  WaitForMultipleObjects(kRacers, threads, TRUE, INFINITE);
  for (int i = 0; i < kRacers; ++i) {
    CloseHandle(threads[i]);
    ExpectOutcome(race.outcomes[i], Outcome::kNone, "a racing first call");
    Expect(race.versions[i] >= 3000000, "each racer gets the version");
  }
  CloseHandle(race.start);
  // Loaded once means one reference: a single FreeLibrary unloads it. Nothing calls the
  // proxy afterwards.
  wchar_t path[MAX_PATH];
  OwnFolder(path, MAX_PATH);
  std::wcscat(path, L"sqlite3.dll");
  HMODULE library = GetModuleHandleW(path);
  Expect(library != nullptr, "the library is loaded");
  if (library) {
    FreeLibrary(library);
    Expect(GetModuleHandleW(path) == nullptr, "the library was loaded once, not once per thread");
  }
}

// The program runs from a folder too long for "sqlite3.dll" to be appended (a sqlite3.dll is
// there all the same).
void FolderTooLong() {
  for (int i = 0; i < 2; ++i)
    ExpectOutcome(Run([] { sqlite3_libversion(); }), Outcome::kBase, "sqlite3_libversion");
}

void FolderLongest() {
  ExpectOutcome(Run([] { sqlite3_libversion(); }), Outcome::kNone, "sqlite3_libversion");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const wchar_t* scenario = argv[1];
  if (std::wcscmp(scenario, L"missing-library") == 0 && argc == 3) {
    MissingLibrary(argv[2]);
  } else if (std::wcscmp(scenario, L"missing-export") == 0) {
    MissingExport();
  } else if (std::wcscmp(scenario, L"first-calls-at-once") == 0) {
    FirstCallsAtOnce();
  } else if (std::wcscmp(scenario, L"folder-too-long") == 0) {
    FolderTooLong();
  } else if (std::wcscmp(scenario, L"folder-longest") == 0) {
    FolderLongest();
  } else {
    std::printf("unknown scenario\n");
    return 2;
  }
  std::fflush(stdout);
  return failures == 0 ? 0 : 1;
}

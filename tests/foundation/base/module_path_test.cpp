/*
 * Checks how the component finds its own module and builds paths to files beside it, in a narrow
 * and a wide form. A module loaded under the component's file name comes first; otherwise it is
 * the module that holds the asking code. The last two tests load probe DLLs from folders below the
 * test program to tell these cases apart.
 */
#include "foundation/base/module_path.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Folder of this test program, with its final backslash.
std::string ProgramFolder() {
  char buffer[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string path(buffer);
  // The + 1 keeps the backslash, which the expected paths need since file names are appended
  // directly.
  return path.substr(0, path.rfind('\\') + 1);
}

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Takes over the array that ModuleFilePath allocates, so a test that stops at a failed assertion
// still frees it. A null pointer is fine for delete[].
struct Path {
  char* text = nullptr;
  ~Path() { delete[] text; }
};

struct PathW {
  wchar_t* text = nullptr;
  ~PathW() { delete[] text; }
};

// A DLL loaded for one test and freed with it.
class LoadedModule {
 public:
  // A failed load leaves a null handle, which the destructor skips; the tests assert on get()
  // before they ask for an entry.
  explicit LoadedModule(const std::string& path) : module_(LoadLibraryA(path.c_str())) {}
  ~LoadedModule() {
    if (module_) FreeLibrary(module_);
  }
  HMODULE get() const { return module_; }
  template <typename F>
  F Entry(const char* name) const {
    // Nothing checks F against the exported function, so the two signatures must be kept equal by
    // hand. The pointer is valid only while this object keeps the DLL loaded.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_;
};

using ProbeModuleFn = HMODULE (*)();
using ProbePathFn = bool (*)(const char*, char*, size_t);

}  // namespace

TEST(ModulePathTest, WithoutFileNameGivesTheFolder) {
  Path path;
  ASSERT_TRUE(base::ModuleFilePath(&path.text, nullptr));
  EXPECT_EQ(ProgramFolder(), path.text);

  PathW wide;
  ASSERT_TRUE(base::ModuleFilePathW(&wide.text, nullptr));
  EXPECT_EQ(Widen(ProgramFolder()), wide.text);
}

TEST(ModulePathTest, FileNameIsAppended) {
  Path path;
  ASSERT_TRUE(base::ModuleFilePath(&path.text, "sqlite3.dll"));
  EXPECT_EQ(ProgramFolder() + "sqlite3.dll", path.text);

  PathW wide;
  ASSERT_TRUE(base::ModuleFilePathW(&wide.text, L"GeoIP.dat"));
  EXPECT_EQ(Widen(ProgramFolder()) + L"GeoIP.dat", wide.text);
}

TEST(ModulePathTest, WholePathMayHave260CharactersButNot261) {
  const size_t folder = ProgramFolder().size();
  // Keeps both subtractions below from wrapping around and leaves at least ten letters for the
  // name. A folder of 30 characters gives names of 230 and 231.
  ASSERT_LT(folder, 250u);
  const std::string fits(260 - folder, 'a');
  const std::string tooLong(261 - folder, 'a');

  Path ok;
  ASSERT_TRUE(base::ModuleFilePath(&ok.text, fits.c_str()));
  // The limit counts characters without the terminator, so the array holds 261.
  EXPECT_EQ(260u, std::string(ok.text).size());
  char stale = 0;
  char* refused = &stale;  // must come back NULL
  EXPECT_FALSE(base::ModuleFilePath(&refused, tooLong.c_str()));
  EXPECT_EQ(nullptr, refused);

  PathW okW;
  ASSERT_TRUE(base::ModuleFilePathW(&okW.text, Widen(fits).c_str()));
  EXPECT_EQ(260u, std::wstring(okW.text).size());
  wchar_t staleW = 0;
  wchar_t* refusedW = &staleW;
  EXPECT_FALSE(base::ModuleFilePathW(&refusedW, Widen(tooLong).c_str()));
  EXPECT_EQ(nullptr, refusedW);
}

// Code in a DLL that is not loaded under the component's name must still find its own DLL:
// the host program's handle would put the companion files in the mail client's folder.
TEST(ModulePathTest, CodeInADllUsesThatDllNotTheProgram) {
  const std::string folder = ProgramFolder() + "module_probe\\";
  LoadedModule probe(folder + "module_probe.dll");
  ASSERT_NE(nullptr, probe.get()) << "module_probe.dll not built";
  auto probeModule = probe.Entry<ProbeModuleFn>("ProbeComponentModule");
  auto probePath = probe.Entry<ProbePathFn>("ProbeModuleFilePath");
  ASSERT_NE(nullptr, probeModule);
  ASSERT_NE(nullptr, probePath);

  EXPECT_EQ(probe.get(), probeModule());
  // A null name gives the handle of the running program, which is the wrong answer for code inside
  // the DLL.
  EXPECT_NE(GetModuleHandleW(nullptr), probeModule());
  char path[MAX_PATH + 1] = {};
  ASSERT_TRUE(probePath("Tessilyn.dll", path, sizeof path));
  EXPECT_EQ(folder + "Tessilyn.dll", path);
  ASSERT_TRUE(probePath(nullptr, path, sizeof path));
  EXPECT_EQ(folder, path);
}

// A module loaded under the component's file name is the component, wherever the asking code
// lives.
TEST(ModulePathTest, ModuleUnderTheComponentNameIsPreferred) {
  // This has to be asked before the named DLL is loaded: until then the asking code's own module,
  // here the test program, is the answer.
  EXPECT_EQ(GetModuleHandleW(nullptr), base::GetComponentModule());
  const std::string folder = ProgramFolder() + "named_probe\\";
  LoadedModule named(folder + "BaitwardThunderbirdExtension.dll");
  ASSERT_NE(nullptr, named.get()) << "named probe not built";

  EXPECT_EQ(named.get(), base::GetComponentModule());
  Path path;
  ASSERT_TRUE(base::ModuleFilePath(&path.text, "Quorvane.dll"));
  EXPECT_EQ(folder + "Quorvane.dll", path.text);

  LoadedModule probe(ProgramFolder() + "module_probe\\module_probe.dll");
  ASSERT_NE(nullptr, probe.get());
  // The probe's own code lives in another DLL, yet it too must report the named module. Both stay
  // loaded until the test ends.
  EXPECT_EQ(named.get(), probe.Entry<ProbeModuleFn>("ProbeComponentModule")());
}

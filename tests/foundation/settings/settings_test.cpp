/*
 * Checks what Settings reads from its registry key on Load and writes there on Save. The fixture
 * stores and reads raw values through the registry functions, so the bytes in the key are checked
 * apart from the class under test. Much of it concerns what Save must leave alone: a value that
 * could not be read stays as stored until a setter gives a new one, and the fallback language is
 * not written at all. The cases share one key that is deleted around each of them, so they must
 * not run at the same time.
 */
#include "foundation/settings/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/exception.h"
#include "foundation/base/win32_error.h"
#include "foundation/settings/proxy_value.h"

using base::RefStringW;
using base::Settings;

namespace {

// Lies below HKEY_CURRENT_USER. The fixture deletes it with all its subkeys, so whatever it held
// before a run is lost.
const wchar_t kKey[] = L"Software\\Kessmoor\\Baitward\\Thunderbird";

std::wstring Text(const RefStringW& s) { return std::wstring(s.GetString(), s.GetLength()); }
RefStringW W(const std::wstring& s) { return RefStringW(s.data(), static_cast<int>(s.size())); }

// Type 0 also stands for a value that could not be read. It is the number of REG_NONE, so such a
// value would look absent here.
struct Stored {
  DWORD type = 0;  // 0: absent
  std::vector<uint8_t> data;
  bool operator==(const Stored& o) const { return type == o.type && data == o.data; }
};

// The component's own key of the test prefix, removed around each case.
class SettingsTest : public ::testing::Test {
 protected:
  // The result is ignored: usually the key does not exist at this point, and that is fine.
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

  // Creates the key if it is missing, so a test can store values before any Save. A failed ASSERT
  // leaves only this helper, not the test that called it.
  static void Write(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0,
                                             KEY_SET_VALUE, nullptr, &key, nullptr));
    EXPECT_EQ(ERROR_SUCCESS,
              RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(key);
  }
  static void WriteDword(const wchar_t* name, uint32_t value) {
    Write(name, REG_DWORD, &value, 4);
  }
  // Stores the text in the form Save uses. The buffer has the largest size a proxy value may take,
  // and only the n bytes actually filled are written.
  static void WriteProxy(const std::wstring& text) {
    std::vector<uint8_t> data(8192);
    const uint32_t n = base::EncipherProxyText(W(text), data.data(), 8192);
    Write(L"Proxy", REG_BINARY, data.data(), n);
  }

  // Asks for the size first, then for the data. The type is set only after the second query
  // succeeds, so each failure is returned as type 0.
  static Stored Read(const wchar_t* name) {
    Stored s;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
      return s;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      s.data.resize(size);
      if (RegQueryValueExW(key, name, nullptr, &type, s.data.data(), &size) == ERROR_SUCCESS)
        s.type = type;
    }
    RegCloseKey(key);
    return s;
  }
  // Builds the bytes of a REG_DWORD from the value as it lies in memory, so that size and type are
  // compared along with the number.
  static Stored Dword(uint32_t value) {
    Stored s;
    s.type = REG_DWORD;
    s.data.assign(reinterpret_cast<uint8_t*>(&value), reinterpret_cast<uint8_t*>(&value) + 4);
    return s;
  }
  static std::wstring StoredProxyText() {
    const Stored proxy = Read(L"Proxy");
    return Text(base::DecipherProxyValue(proxy.data.data(),
                                         static_cast<uint32_t>(proxy.data.size())));
  }
};

}  // namespace

// Loading without a key throws the system's "file not found" code and leaves the defaults in
// place. The following Save then creates the key and must write the defaults, except for the
// folder id and the fallback language.
TEST_F(SettingsTest, FirstRunKeepsDefaultsAndSaveCreatesTheKey) {
  Settings settings;
  try {
    settings.Load();
    FAIL() << "no exception";
  } catch (const base::win32::Error& e) {
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND), e.GetCode());
  }
  EXPECT_EQ(base::DefaultLanguage(), settings.GetLanguage());
  EXPECT_FALSE(settings.GetLinkPanelDisplayAlways());
  // Preset to 7 to show that the getter clears the result when there is no id.
  uint32_t id = 7;
  EXPECT_FALSE(settings.GetOEPhishingFolderId(&id));
  EXPECT_EQ(0u, id);

  settings.Save();
  EXPECT_TRUE(Read(L"LinkPanelDisplayAlways") == Dword(0));
  const Stored proxy = Read(L"Proxy");
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), proxy.type);
  // 26 bytes are filled up to two blocks of 16.
  EXPECT_EQ(32u, proxy.data.size());  // "Baitward::0::": 13 characters, 26 bytes
  EXPECT_EQ(L"Baitward::0::", StoredProxyText());
  EXPECT_EQ(0u, Read(L"OEPhishingFolderId").type);
  // The default follows the locale of the user who runs the test, so both outcomes are allowed
  // for: index 0 is not written, 1 and 2 are.
  const int language = base::DefaultLanguage();
  if (language == 0)
    EXPECT_EQ(0u, Read(L"Language").type);
  else
    EXPECT_TRUE(Read(L"Language") == Dword(static_cast<uint32_t>(language)));

  Settings again;
  again.Load();
  EXPECT_EQ(0, again.GetProxyHost().GetLength());
  EXPECT_EQ(0, again.GetProxyPort());
  EXPECT_EQ(0, again.GetProxyUser().GetLength());
  EXPECT_EQ(0, again.GetProxyPassword().GetLength());
}

// Uses fields with ':' and ';' to take the escaping through the registry, and a folder id with its
// top bit set. A second object does the loading, so nothing can come from the memory of the first.
TEST_F(SettingsTest, RoundTripThroughTheKey) {
  {
    Settings settings;
    settings.SetLanguage(2);
    settings.SetLinkPanelDisplayAlways(true);
    settings.SetProxyHost(W(L"proxy:host"));
    settings.SetProxyPort(8080);
    settings.SetProxyUser(W(L"user;name"));
    settings.SetProxyPassword(W(L"p:a;s"));
    settings.SetOEPhishingFolderId(0x90000000u);
    settings.Save();
  }
  EXPECT_TRUE(Read(L"Language") == Dword(2));
  EXPECT_TRUE(Read(L"LinkPanelDisplayAlways") == Dword(1));
  EXPECT_EQ(L"Baitward:proxy;host:8080:user;;name:p;a;;s", StoredProxyText());
  // An id from 2^31 on is stored as its signed 64-bit widening.
  const Stored folder = Read(L"OEPhishingFolderId");
  EXPECT_EQ(static_cast<DWORD>(REG_QWORD), folder.type);
  // 0x90000000 taken as a signed number widens to 0xFFFFFFFF90000000, here with its lowest byte
  // first. Loading gives back the lower 32 bits.
  EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 0x90, 0xFF, 0xFF, 0xFF, 0xFF}), folder.data);

  Settings loaded;
  loaded.Load();
  EXPECT_EQ(2, loaded.GetLanguage());
  EXPECT_TRUE(loaded.GetLinkPanelDisplayAlways());
  EXPECT_EQ(L"proxy:host", Text(loaded.GetProxyHost()));
  EXPECT_EQ(8080, loaded.GetProxyPort());
  EXPECT_EQ(L"user;name", Text(loaded.GetProxyUser()));
  EXPECT_EQ(L"p:a;s", Text(loaded.GetProxyPassword()));
  uint32_t id = 0;
  EXPECT_TRUE(loaded.GetOEPhishingFolderId(&id));
  EXPECT_EQ(0x90000000u, id);

  // Saved again unchanged, every value stays as it was.
  const Stored proxyBefore = Read(L"Proxy");
  // Saving unchanged settings must give the same proxy bytes and must not turn the 64-bit folder
  // id into a REG_DWORD.
  loaded.Save();
  EXPECT_TRUE(Read(L"Proxy") == proxyBefore);
  EXPECT_EQ(static_cast<DWORD>(REG_QWORD), Read(L"OEPhishingFolderId").type);
}

// An index of -1 in a row means that the default is expected. The last row has 2 in its lower 32
// bits, so a reader that cut the value to 32 bits would wrongly accept it as index 2.
TEST_F(SettingsTest, LanguageValuesOutsideTheTableGiveTheDefault) {
  const struct {
    DWORD type;
    uint64_t value;
    int index;
  } cases[] = {
      {REG_DWORD, 1, 1},
      {REG_DWORD, 2, 2},
      {REG_DWORD, 0, -1},
      {REG_DWORD, 3, -1},
      {REG_DWORD, 0xFFFFFFFFu, -1},
      {REG_QWORD, 0x100000002ull, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // For a REG_DWORD only the first 4 bytes of the 64-bit number are written, which on Windows
    // are its lower half.
    Write(L"Language", c.type, &c.value, c.type == REG_DWORD ? 4 : 8);
    Settings settings;
    settings.SetLanguage(c.index == 1 ? 2 : 1);  // something else than the expected index
    settings.Load();
    EXPECT_EQ(c.index < 0 ? base::DefaultLanguage() : c.index, settings.GetLanguage());
  }
}

// Index 0 is never stored: with a value in the key that value stays, and without one none appears.
// As a result the 2 here would be loaded again next time.
TEST_F(SettingsTest, FallbackLanguageIsNotWrittenButAnEarlierValueIsKept) {
  WriteDword(L"Language", 2);
  Settings settings;
  settings.Load();
  settings.SetLanguage(0);
  settings.Save();
  EXPECT_TRUE(Read(L"Language") == Dword(2));  // the value loaded earlier, unchanged

  RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  Settings fresh;
  fresh.SetLanguage(0);
  fresh.Save();
  EXPECT_EQ(0u, Read(L"Language").type);
}

TEST_F(SettingsTest, FolderIdIsWrittenOnlyWhenPresent) {
  WriteDword(L"OEPhishingFolderId", 42);
  {
    Settings settings;
    settings.Load();
    uint32_t id = 0;
    EXPECT_TRUE(settings.GetOEPhishingFolderId(&id));
    EXPECT_EQ(42u, id);
    // Deleting the key between Load and Save proves that the id is written from the object and has
    // not merely been left in place.
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    settings.Save();
  }
  EXPECT_TRUE(Read(L"OEPhishingFolderId") == Dword(42));

  RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  // Some other value is stored so that the key exists; without a key Load would throw.
  WriteDword(L"LinkPanelDisplayAlways", 1);
  Settings without;
  without.Load();
  // The getter accepts a null pointer when only the presence of the id matters.
  EXPECT_FALSE(without.GetOEPhishingFolderId(nullptr));
  without.Save();
  EXPECT_EQ(0u, Read(L"OEPhishingFolderId").type);
}

TEST_F(SettingsTest, ProxyTextLongerThanTheValueAllowsIsRefused) {
  Settings settings;
  // "Baitward:" host ":0::" is 4096 characters, 8192 bytes: the largest that fits.
  settings.SetProxyHost(W(std::wstring(4083, L'h')));
  settings.Save();
  EXPECT_EQ(8192u, Read(L"Proxy").data.size());
  Settings loaded;
  loaded.Load();
  EXPECT_EQ(4083, loaded.GetProxyHost().GetLength());

  const Stored before = Read(L"Proxy");
  // Changes a second setting before the Save that fails. It must still be 0 in the key afterwards,
  // which shows that the proxy's size is found out before any value is written.
  settings.SetLinkPanelDisplayAlways(true);
  settings.SetProxyHost(W(std::wstring(4084, L'h')));
  EXPECT_THROW(settings.Save(), base::core::Exception);
  EXPECT_TRUE(Read(L"Proxy") == before);  // nothing was written
  EXPECT_TRUE(Read(L"LinkPanelDisplayAlways") == Dword(0));
}

// A load that fails part-way must not let the next save replace the stored values with the
// defaults it left in the fields.
TEST_F(SettingsTest, FailedLoadKeepsTheStoredValues) {
  const uint16_t shortWord = 1;
  WriteDword(L"Language", 2);
  // A REG_DWORD with only 2 bytes of data makes Load throw, although the language and the proxy
  // beside it are readable.
  Write(L"LinkPanelDisplayAlways", REG_DWORD, &shortWord, 2);
  WriteProxy(L"Baitward:proxy.example:3128:me:secret");
  const Stored language = Read(L"Language"), display = Read(L"LinkPanelDisplayAlways"),
               proxy = Read(L"Proxy");

  Settings settings;
  // Set before the load, so it counts as a change by the user and is saved, while the values the
  // failed load could not deliver stay in the key.
  settings.SetLanguage(1);
  EXPECT_THROW(settings.Load(), base::core::Exception);
  EXPECT_EQ(1, settings.GetLanguage());  // no field changed
  EXPECT_EQ(0, settings.GetProxyHost().GetLength());
  settings.Save();  // as at shut-down
  EXPECT_TRUE(Read(L"Language") == Dword(1));  // set before the load: the user's choice
  EXPECT_TRUE(Read(L"LinkPanelDisplayAlways") == display);
  EXPECT_TRUE(Read(L"Proxy") == proxy);

  // Values the user sets afterwards are saved.
  WriteDword(L"Language", 2);
  Settings later;
  // Nothing was set on this object, so its Save must leave the stored 2 and not write the default
  // language.
  EXPECT_THROW(later.Load(), base::core::Exception);
  later.Save();
  EXPECT_TRUE(Read(L"Language") == language);
  later.SetLinkPanelDisplayAlways(true);
  // Setting one proxy field replaces the whole stored text: port, user and password come from this
  // object's defaults, not from the old value.
  later.SetProxyHost(W(L"other.example"));
  later.Save();
  EXPECT_TRUE(Read(L"Language") == language);
  EXPECT_TRUE(Read(L"LinkPanelDisplayAlways") == Dword(1));
  EXPECT_EQ(L"Baitward:other.example:0::", StoredProxyText());
}

TEST_F(SettingsTest, UnreadableProxyIsKeptAsStored) {
  WriteDword(L"Language", 2);
  WriteDword(L"LinkPanelDisplayAlways", 1);
  // Enciphered under another key, or damaged: it deciphers to no proxy text.
  std::vector<uint8_t> foreign(32);
  // A fixed pattern of two whole blocks. The size is a valid one, so it is the deciphered content
  // that must be refused.
  for (size_t i = 0; i < foreign.size(); ++i) foreign[i] = static_cast<uint8_t>(i * 37 + 5);
  Write(L"Proxy", REG_BINARY, foreign.data(), 32);

  Settings settings;
  // Unlike a value of the wrong size, an unreadable proxy does not make Load throw; the other
  // settings are taken and the proxy fields stay empty.
  settings.Load();
  EXPECT_EQ(2, settings.GetLanguage());
  EXPECT_TRUE(settings.GetLinkPanelDisplayAlways());
  EXPECT_EQ(0, settings.GetProxyHost().GetLength());
  settings.SetLinkPanelDisplayAlways(false);
  settings.Save();
  EXPECT_EQ(foreign, Read(L"Proxy").data);
  EXPECT_TRUE(Read(L"LinkPanelDisplayAlways") == Dword(0));

  // Setting the port alone is enough for the proxy to be written again, now with an empty host,
  // user and password.
  settings.SetProxyPort(8080);  // a new proxy from the user replaces it
  settings.Save();
  EXPECT_EQ(L"Baitward::8080::", StoredProxyText());
}

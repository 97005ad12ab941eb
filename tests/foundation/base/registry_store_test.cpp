/*
 * Checks how a value set is saved to and loaded from a registry key. Raw registry calls in the
 * fixture write forms that saving would not produce, and read back the exact type and bytes that
 * it did. Saving and loading take either a list of names or null and 0 for all values. Unsuitable
 * values are skipped, while integers of the wrong size and a missing key throw.
 */
#include "foundation/base/registry_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/exception.h"
#include "foundation/base/value_set.h"
#include "foundation/base/win32_error.h"

using base::CountedPtr;
using base::RefStringW;
using base::RegistryStore;
using base::ValueRef;
using base::ValueSet;

namespace {

std::wstring Text(const RefStringW& s) { return std::wstring(s.GetString(), s.GetLength()); }

// A key of this test alone (test name and process), removed before and after it, so that
// the cases can run side by side in one prefix.
class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name goes into the path, so the fixture can only build it in SetUp, while a
    // test is running.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = info->name();
    path_ = L"Software\\BaitwardTests\\RegistryStore\\" + std::wstring(name.begin(), name.end()) +
            L"-" + std::to_wstring(GetCurrentProcessId());
    // Clears what an aborted run may have left. The result is ignored, since the key is normally
    // absent.
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    // Creating the store does not create the key; the key appears with the first save or with
    // Write.
    store_ = RegistryStore::Create(RefStringW(path_.c_str(), -1), HKEY_CURRENT_USER);
    set_ = ValueSet::Create();
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }

  // Creates the key when needed and stores type and size unchecked, so a test can place a value
  // whose size does not suit its type.
  void Write(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0,
                                             KEY_SET_VALUE, nullptr, &key, nullptr));
    EXPECT_EQ(ERROR_SUCCESS,
              RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(key);
  }

  // The stored type and bytes of a value; type 0 when it is absent.
  DWORD Read(const wchar_t* name, std::vector<uint8_t>* data) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
      return 0;
    DWORD type = 0, size = 0;
    // The first query passes no buffer and only learns the size; the second one fetches the bytes.
    // The final resize keeps just what was really returned.
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (rc == ERROR_SUCCESS) {
      data->resize(size);
      rc = RegQueryValueExW(key, name, nullptr, &type, data->data(), &size);
      data->resize(size);
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? type : 0;
  }

  bool KeyExists() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }

  std::wstring path_;
  CountedPtr<RegistryStore> store_;
  CountedPtr<ValueSet> set_;
};

}  // namespace

TEST_F(RegistryStoreTest, RoundTripOfEveryTypeChoosesTheRegistryForm) {
  const uint8_t blob[5] = {0, 1, 2, 0xFE, 0xFF};
  set_->SetBinary(L"blob", blob, 5);
  set_->SetString(L"text", RefStringW(L"line\0two", 8));
  set_->SetInt64(L"small", 300);
  // The form depends on the value, not on the setter: when the upper 32 bits are 0 it is stored as
  // REG_DWORD, otherwise as REG_QWORD. So 0xFFFFFFFF takes four bytes while -1 takes eight.
  set_->SetUInt64(L"dword", 0xFFFFFFFFu);
  set_->SetInt64(L"minus", -1);
  set_->SetUInt64(L"big", 4294967296ull);
  set_->SaveTo(store_.get(), nullptr, 0);

  // Bytes are in little-endian order: 300 is 0x012C and starts with 2C 01. The text has 8 units,
  // and saving adds a terminator, which makes 18 bytes.
  struct Stored {
    const wchar_t* name;
    DWORD type;
    std::vector<uint8_t> bytes;
  } expected[] = {
      {L"blob", REG_BINARY, {0, 1, 2, 0xFE, 0xFF}},
      {L"text", REG_SZ, {'l', 0, 'i', 0, 'n', 0, 'e', 0, 0, 0, 't', 0, 'w', 0, 'o', 0, 0, 0}},
      {L"small", REG_DWORD, {0x2C, 0x01, 0, 0}},
      {L"dword", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
      {L"minus", REG_QWORD, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {L"big", REG_QWORD, {0, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Stored& s : expected) {
    SCOPED_TRACE(std::string(s.name, s.name + wcslen(s.name)));
    std::vector<uint8_t> data;
    EXPECT_EQ(s.type, Read(s.name, &data));
    EXPECT_EQ(s.bytes, data);
  }

  // Every value back by enumeration; integers come back signed.
  CountedPtr<ValueSet> loaded = ValueSet::Create();
  loaded->LoadFrom(store_.get(), nullptr, 0);
  // The loaded text has 8 units again, so the stored terminator is not counted while the zero
  // inside is kept.
  EXPECT_EQ(6, loaded->GetCount());
  ValueRef b = loaded->Get(L"blob");
  ASSERT_EQ(base::kValueBinary, b.GetType());
  EXPECT_EQ(std::vector<uint8_t>(blob, blob + 5),
            std::vector<uint8_t>(b.GetBinaryData(), b.GetBinaryData() + b.GetBinarySize()));
  EXPECT_EQ(std::wstring(L"line\0two", 8), Text(loaded->GetString(L"text")));
  EXPECT_EQ(300, loaded->GetInt64(L"small"));
  EXPECT_EQ(4294967295ll, loaded->GetInt64(L"dword"));  // the high half stays 0
  EXPECT_EQ(-1, loaded->GetInt64(L"minus"));
  EXPECT_EQ(4294967296ll, loaded->GetInt64(L"big"));
  for (const wchar_t* name : {L"small", L"dword", L"minus", L"big"})
    EXPECT_EQ(base::kValueInt64, loaded->Get(name).GetType());
}

TEST_F(RegistryStoreTest, LoadByNameSkipsWhatItCannotTake) {
  const uint32_t number = 7;
  // The two sizes lie on either side of the limit: 8192 bytes are loaded, 8193 are skipped.
  std::vector<uint8_t> large(8193, 0x41), largest(8192, 0x42);
  const wchar_t multi[] = L"a\0b\0";
  Write(L"number", REG_DWORD, &number, 4);
  Write(L"expand", REG_EXPAND_SZ, L"%TEMP%", 14);
  Write(L"multi", REG_MULTI_SZ, multi, sizeof multi);
  Write(L"empty", REG_BINARY, nullptr, 0);
  Write(L"large", REG_BINARY, large.data(), static_cast<DWORD>(large.size()));
  Write(L"largest", REG_BINARY, largest.data(), static_cast<DWORD>(largest.size()));
  // 26 bytes are exactly the 13 characters, so loading must end the text by the stored size and
  // not search for a zero.
  Write(L"text", REG_SZ, L"no terminator", 26);

  const wchar_t* names[] = {L"missing", L"number", L"expand", L"multi",
                            L"empty",   L"large",  L"largest", L"text"};
  set_->LoadFrom(store_.get(), names, 8);
  // What remains is "number", "largest" and "text". The absent name, the two other text types, the
  // empty value and the oversized one are passed over without an exception.
  EXPECT_EQ(3, set_->GetCount());
  EXPECT_EQ(7, set_->GetInt64(L"number"));
  // A null buffer of size 0 asks GetBinary for the size alone.
  EXPECT_EQ(8192u, set_->GetBinary(L"largest", nullptr, 0));
  EXPECT_EQ(L"no terminator", Text(set_->GetString(L"text")));
  for (const wchar_t* skipped : {L"missing", L"expand", L"multi", L"empty", L"large"})
    EXPECT_FALSE(set_->Get(skipped));

  // Enumeration skips the same values and goes on past them.
  CountedPtr<ValueSet> all = ValueSet::Create();
  all->LoadFrom(store_.get(), nullptr, 0);
  EXPECT_EQ(3, all->GetCount());
  EXPECT_FALSE(all->Get(L"large"));
  EXPECT_TRUE(all->Get(L"text"));
}

TEST_F(RegistryStoreTest, EnumerationSkipsANameLongerThanItsBuffer) {
  const uint32_t one = 1, two = 2;
  // The registry accepts a value name of this length, so enumeration can really meet one. It must
  // step over it instead of stopping or repeating the same index.
  const std::wstring longName(9000, L'n');
  Write(L"before", REG_DWORD, &one, 4);
  Write(longName.c_str(), REG_DWORD, &two, 4);
  Write(L"after", REG_DWORD, &two, 4);
  set_->LoadFrom(store_.get(), nullptr, 0);
  EXPECT_EQ(2, set_->GetCount());
  EXPECT_EQ(1, set_->GetInt64(L"before"));
  EXPECT_EQ(2, set_->GetInt64(L"after"));
}

TEST_F(RegistryStoreTest, IntegersOfTheWrongSizeThrowAndKeepWhatWasRead) {
  const uint32_t first = 11;
  // The registry does not compare size and type, so a REG_DWORD of two bytes can be stored.
  const uint16_t shortWord = 5;
  const uint32_t shortQuad = 6;
  Write(L"first", REG_DWORD, &first, 4);
  Write(L"short", REG_DWORD, &shortWord, 2);
  Write(L"quad", REG_QWORD, &shortQuad, 4);
  Write(L"later", REG_DWORD, &first, 4);

  const wchar_t* shortFirst[] = {L"first", L"short", L"later"};
  // Names are loaded in list order straight into the set: "first" is already there when "short"
  // throws, and "later" is never reached.
  EXPECT_THROW(set_->LoadFrom(store_.get(), shortFirst, 3), base::core::Exception);
  EXPECT_EQ(11, set_->GetInt64(L"first"));
  EXPECT_FALSE(set_->Get(L"later"));

  const wchar_t* quad[] = {L"quad"};
  EXPECT_THROW(set_->LoadFrom(store_.get(), quad, 1), base::core::Exception);
  // The key was closed on the way out: the store works again.
  const wchar_t* later[] = {L"later"};
  set_->LoadFrom(store_.get(), later, 1);
  EXPECT_EQ(11, set_->GetInt64(L"later"));
}

TEST_F(RegistryStoreTest, MissingKeyFailsToLoadAndIsCreatedOnSave) {
  set_->SetInt64(L"kept", 4);
  try {
    set_->LoadFrom(store_.get(), nullptr, 0);
    FAIL() << "no exception";
  } catch (const base::win32::Error& e) {
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND), e.GetCode());
  }
  // The failed load neither clears the set nor creates the key. Only the save below creates it.
  EXPECT_EQ(1, set_->GetCount());
  EXPECT_EQ(4, set_->GetInt64(L"kept"));
  EXPECT_FALSE(KeyExists());

  const wchar_t* names[] = {L"kept", L"unset"};
  set_->SaveTo(store_.get(), names, 2);
  EXPECT_TRUE(KeyExists());
  std::vector<uint8_t> data;
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), Read(L"kept", &data));
  EXPECT_EQ(0u, Read(L"unset", &data));  // a name without a value is skipped
}

TEST_F(RegistryStoreTest, SaveByNameWritesOnlyThoseValues) {
  set_->SetInt64(L"a", 1);
  set_->SetInt64(L"b", 2);
  const wchar_t* names[] = {L"b"};
  set_->SaveTo(store_.get(), names, 1);
  std::vector<uint8_t> data;
  // The value "a" is in the set but not in the list, so it must not reach the registry.
  EXPECT_EQ(0u, Read(L"a", &data));
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), Read(L"b", &data));
}

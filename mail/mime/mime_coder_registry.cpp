/*
 * Maps names to factory functions in three lists and builds a new object from the factory it
 * finds, or a base-class object when there is none. The constructor fills the lists for transfer
 * and field coders; later changes also go through Replace, so a name has at most one entry.
 * Lookups and changes take the same mutex, while the two flags for replaced coders are atomics
 * that can be read without it. The free functions at the end forward to the one shared instance.
 */
#include "mail/mime/mime_coder_registry.h"

#include "mail/mime/mime_base64_coder.h"
#include "mail/mime/mime_body_part.h"
#include "mail/mime/mime_char.h"
#include "mail/mime/mime_folding_coder.h"
#include "mail/mime/mime_qp_coder.h"

namespace mail {

namespace {

template <typename Coder>
std::unique_ptr<MimeCoder> MakeTransferCoder() {
  return std::make_unique<Coder>();
}

template <typename Coder>
std::unique_ptr<MimeFieldCoder> MakeFieldCoder() {
  return std::make_unique<Coder>();
}

const char* const kTextFields[] = {"Subject", "Comments", "Content-Description"};
const char* const kAddressFields[] = {"From",      "To",         "Resent-To",
                                      "Cc",        "Resent-Cc",  "Bcc",
                                      "Resent-Bcc", "Reply-To",  "Resent-Reply-To"};
const char* const kParameterFields[] = {"Content-Type", "Content-Disposition"};

bool IsEmpty(const char* name) { return name == nullptr || name[0] == 0; }

}  // namespace

// No entry is made for "7bit" or "8bit", so CreateTransferCoder falls back to the copying
// MimeCoder for them until SetAutoFolding or a registration adds one.
MimeCoderRegistry::MimeCoderRegistry() {
  Replace(transfer_coders_, "quoted-printable", &MakeTransferCoder<MimeQpCoder>);
  Replace(transfer_coders_, "base64", &MakeTransferCoder<MimeBase64Coder>);
  for (const char* name : kTextFields) Replace(field_coders_, name, &MakeFieldCoder<MimeTextFieldCoder>);
  for (const char* name : kAddressFields) {
    Replace(field_coders_, name, &MakeFieldCoder<MimeAddressFieldCoder>);
  }
  for (const char* name : kParameterFields) {
    Replace(field_coders_, name, &MakeFieldCoder<MimeParameterFieldCoder>);
  }
}

MimeCoderRegistry& MimeCoderRegistry::Instance() {
  // A local static is built once even when several threads arrive together; the later ones wait
  // for it.
  static MimeCoderRegistry registry;
  return registry;
}

template <typename Factory>
Factory MimeCoderRegistry::Find(const std::vector<Entry<Factory>>& list, const char* name) {
  if (name == nullptr) return nullptr;
  for (const Entry<Factory>& entry : list) {
    if (MimeChar::EqualNoCase(entry.name, name)) return entry.factory;
  }
  return nullptr;
}

template <typename Factory>
void MimeCoderRegistry::Replace(std::vector<Entry<Factory>>& list, const char* name,
                                Factory factory) {
  if (name == nullptr) return;
  for (auto it = list.begin(); it != list.end();) {
    // erase returns the element behind the removed one, so the iterator is advanced by hand just
    // for entries that stay.
    it = MimeChar::EqualNoCase(it->name, name) ? list.erase(it) : it + 1;
  }
  // With a null factory the name stays removed, and lookups of it go back to the base-class
  // fallback.
  if (factory != nullptr) list.push_back({name, factory});
}

std::unique_ptr<MimeCoder> MimeCoderRegistry::CreateTransferCoder(const char* name) {
  MimeTransferCoderFactory factory;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // An absent encoding is looked up as "7bit" instead of going straight to the base class, so it
    // gets the folding coder too while automatic folding is on.
    factory = Find(transfer_coders_, IsEmpty(name) ? "7bit" : name);
  }
  // The pointer was copied under the lock and is called after its release, so a factory may use
  // the registry itself without blocking on the non-recursive mutex.
  return factory ? factory() : std::make_unique<MimeCoder>();
}

std::unique_ptr<MimeFieldCoder> MimeCoderRegistry::CreateFieldCoder(const char* fieldName) {
  MimeFieldCoderFactory factory;
  {
    std::lock_guard<std::mutex> hold(lock_);
    factory = Find(field_coders_, fieldName);
  }
  return factory ? factory() : std::make_unique<MimeFieldCoder>();
}

std::unique_ptr<MimeBodyPart> MimeCoderRegistry::CreatePart(const char* mainType) {
  MimePartFactory factory;
  {
    std::lock_guard<std::mutex> hold(lock_);
    factory = Find(part_factories_, IsEmpty(mainType) ? "text" : mainType);
  }
  return factory ? factory() : std::make_unique<MimeBodyPart>();
}

void MimeCoderRegistry::RegisterTransferCoder(const char* name, MimeTransferCoderFactory factory) {
  std::lock_guard<std::mutex> hold(lock_);
  Replace(transfer_coders_, name, factory);
  // Set even for a null factory, because removing an entry also changes what a name gives; nothing
  // here sets it back to false.
  transfer_coders_replaced_.store(true, std::memory_order_release);
}

void MimeCoderRegistry::RegisterFieldCoder(const char* name, MimeFieldCoderFactory factory) {
  std::lock_guard<std::mutex> hold(lock_);
  Replace(field_coders_, name, factory);
  field_coders_replaced_.store(true, std::memory_order_release);
}

void MimeCoderRegistry::RegisterPartFactory(const char* name, MimePartFactory factory) {
  std::lock_guard<std::mutex> hold(lock_);
  Replace(part_factories_, name, factory);
}

void MimeCoderRegistry::SetAutoFolding(bool on) {
  std::lock_guard<std::mutex> hold(lock_);
  auto_folding_ = on;
  // Folding off passes null to Replace, which then just erases. Either way a factory registered
  // earlier for "7bit" or "8bit" is dropped. The replaced flag is left alone, since the folding
  // coder counts as a built-in one.
  const MimeTransferCoderFactory folding = on ? &MakeTransferCoder<MimeFoldingCoder> : nullptr;
  Replace(transfer_coders_, "7bit", folding);
  Replace(transfer_coders_, "8bit", folding);
}

bool MimeCoderRegistry::GetAutoFolding() {
  std::lock_guard<std::mutex> hold(lock_);
  return auto_folding_;
}

std::string MimeCoderRegistry::GetDefaultCharset() {
  std::lock_guard<std::mutex> hold(lock_);
  return default_charset_;
}

std::unique_ptr<MimeCoder> CreateTransferCoder(const char* name) {
  return MimeCoderRegistry::Instance().CreateTransferCoder(name);
}

std::unique_ptr<MimeFieldCoder> CreateFieldCoder(const char* fieldName) {
  return MimeCoderRegistry::Instance().CreateFieldCoder(fieldName);
}

std::unique_ptr<MimeBodyPart> CreatePartByMediaType(const char* mainType) {
  return MimeCoderRegistry::Instance().CreatePart(mainType);
}

void RegisterTransferCoder(const char* name, MimeTransferCoderFactory factory) {
  MimeCoderRegistry::Instance().RegisterTransferCoder(name, factory);
}

void RegisterFieldCoder(const char* name, MimeFieldCoderFactory factory) {
  MimeCoderRegistry::Instance().RegisterFieldCoder(name, factory);
}

void RegisterPartFactory(const char* name, MimePartFactory factory) {
  MimeCoderRegistry::Instance().RegisterPartFactory(name, factory);
}

void SetAutoFolding(bool on) { MimeCoderRegistry::Instance().SetAutoFolding(on); }
bool GetAutoFolding() { return MimeCoderRegistry::Instance().GetAutoFolding(); }
std::string GetDefaultCharset() { return MimeCoderRegistry::Instance().GetDefaultCharset(); }
bool FieldCodersAreBuiltIn() { return MimeCoderRegistry::Instance().FieldCodersAreBuiltIn(); }
bool TransferCodersAreBuiltIn() { return MimeCoderRegistry::Instance().TransferCodersAreBuiltIn(); }

}  // namespace mail

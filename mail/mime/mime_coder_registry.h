// The process-wide registries that choose coders and part classes by name, and the global
// coder settings. The registries are built on first use, so no order of static
// initialisation matters; lookups and changes may come from any thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mail/mime/mime_coder.h"
#include "mail/mime/mime_field_coder.h"

namespace mail {

class MimeBodyPart;

using MimeTransferCoderFactory = std::unique_ptr<MimeCoder> (*)();
using MimeFieldCoderFactory = std::unique_ptr<MimeFieldCoder> (*)();
using MimePartFactory = std::unique_ptr<MimeBodyPart> (*)();

class MimeCoderRegistry {
 public:
  // Makes the built-in entries: "quoted-printable" and "base64" transfer coders, the text,
  // address and parameter coders of the well-known header fields, no part factories.
  MimeCoderRegistry();
  MimeCoderRegistry(const MimeCoderRegistry&) = delete;
  MimeCoderRegistry& operator=(const MimeCoderRegistry&) = delete;

  static MimeCoderRegistry& Instance();

  // Names are compared without regard to case; the first entry of a name counts.
  std::unique_ptr<MimeCoder> CreateTransferCoder(const char* name);
  std::unique_ptr<MimeFieldCoder> CreateFieldCoder(const char* fieldName);
  std::unique_ptr<MimeBodyPart> CreatePart(const char* mainType);

  // Removes every entry of the name, then adds the factory unless it is null.
  void RegisterTransferCoder(const char* name, MimeTransferCoderFactory factory);
  void RegisterFieldCoder(const char* name, MimeFieldCoderFactory factory);
  void RegisterPartFactory(const char* name, MimePartFactory factory);

  void SetAutoFolding(bool on);
  bool GetAutoFolding();
  std::string GetDefaultCharset();
  // Whether every field coder is still a built-in one (no field coder was registered since).
  bool FieldCodersAreBuiltIn() const { return !field_coders_replaced_.load(std::memory_order_acquire); }
  // Whether every transfer coder is still a built-in one, none of which can fail to decode.
  bool TransferCodersAreBuiltIn() const {
    return !transfer_coders_replaced_.load(std::memory_order_acquire);
  }

 private:
  template <typename Factory>
  struct Entry {
    std::string name;
    Factory factory;
  };
  template <typename Factory>
  static Factory Find(const std::vector<Entry<Factory>>& list, const char* name);
  template <typename Factory>
  static void Replace(std::vector<Entry<Factory>>& list, const char* name, Factory factory);

  std::mutex lock_;
  std::vector<Entry<MimeTransferCoderFactory>> transfer_coders_;
  std::vector<Entry<MimeFieldCoderFactory>> field_coders_;
  std::vector<Entry<MimePartFactory>> part_factories_;
  bool auto_folding_ = false;
  std::atomic<bool> field_coders_replaced_{false};
  std::atomic<bool> transfer_coders_replaced_{false};
  std::string default_charset_;
};

// A new transfer coder for a "Content-Transfer-Encoding" value; an unknown name (also "7bit",
// "8bit", "binary") gives a copying coder, a null or empty one counts as "7bit".
std::unique_ptr<MimeCoder> CreateTransferCoder(const char* name);
// A new field coder for a header field name; an unknown name gives the base field coder.
std::unique_ptr<MimeFieldCoder> CreateFieldCoder(const char* fieldName);
// A new part for a main media type name; a null or empty name counts as "text", an unknown
// one gives a plain MimeBodyPart.
std::unique_ptr<MimeBodyPart> CreatePartByMediaType(const char* mainType);

void RegisterTransferCoder(const char* name, MimeTransferCoderFactory factory);
void RegisterFieldCoder(const char* name, MimeFieldCoderFactory factory);
void RegisterPartFactory(const char* name, MimePartFactory factory);

// Automatic folding (off by default): on, it registers the line-folding coder for "7bit" and
// "8bit" and makes header values fold and unfold; off removes those entries again.
void SetAutoFolding(bool on);
bool GetAutoFolding();
// The charset for encoding header values that carry none of their own (empty).
std::string GetDefaultCharset();
// Whether the field coders are the built-in ones (none was registered).
bool FieldCodersAreBuiltIn();
// Whether the transfer coders are the built-in ones (none was registered).
bool TransferCodersAreBuiltIn();

}  // namespace mail

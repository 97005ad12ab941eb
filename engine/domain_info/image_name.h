// The name of an IMAGE resource as the display records keep it: either an owned copy of a
// resource name (a country code such as "DE") or a resource id of at most 65535 kept in the
// pointer's place, never freed. Get() is what FindResourceW takes.
#pragma once

#include <cstdint>

#include "engine/domain_info/owned_text.h"
#include "foundation/base/platform.h"
#include "resources/image_ids.h"

namespace engine {

// The flag of countries without an image of their own.
constexpr uint16_t kNoFlagImageId = IDB_UNKNOWN_COUNTRY;

class ImageName {
 public:
  ImageName() = default;  // no image at all (null)
  explicit ImageName(uint16_t id) : id_(id) {}
  explicit ImageName(const wchar_t* name) : name_(CopyText(name)) {}

  ImageName(ImageName&&) noexcept = default;
  ImageName& operator=(ImageName&&) noexcept = default;

  // The name, MAKEINTRESOURCEW(id), or null when empty.
  const wchar_t* Get() const {
    if (name_) return name_.get();
    return id_ != 0 ? MAKEINTRESOURCEW(id_) : nullptr;
  }
  bool IsId() const { return !name_ && id_ != 0; }
  uint16_t GetId() const { return name_ ? 0 : id_; }
  bool IsEmpty() const { return Get() == nullptr; }

 private:
  OwnedText name_;
  uint16_t id_ = 0;
};

// The one rule for the flag of a country code, used for the owner's and the host's country:
// when the component's module has a resource of type "IMAGE" named by the code (resource
// names ignore case), an owned copy of the code; otherwise (also for a null or empty code, and
// one starting with "#", which would name a resource id) image 304.
ImageName FlagImageName(const wchar_t* countryCode);

}  // namespace engine

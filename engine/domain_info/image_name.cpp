#include "engine/domain_info/image_name.h"

#include "foundation/base/module_path.h"

namespace engine {

ImageName FlagImageName(const wchar_t* countryCode) {
  if (countryCode == nullptr || countryCode[0] == L'\0') return ImageName(kNoFlagImageId);
  if (FindResourceW(base::GetComponentModule(), countryCode, L"IMAGE") == nullptr) {
    return ImageName(kNoFlagImageId);
  }
  return ImageName(countryCode);
}

}  // namespace engine

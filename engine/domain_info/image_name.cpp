#include "engine/domain_info/image_name.h"

#include "foundation/base/module_path.h"

namespace engine {

ImageName FlagImageName(const wchar_t* countryCode) {
  // FindResourceW takes a name of "#" and digits for a resource id: a code from outside (the
  // WHOIS owner's country) must not name another image that way.
  if (countryCode == nullptr || countryCode[0] == L'\0' || countryCode[0] == L'#') {
    return ImageName(kNoFlagImageId);
  }
  if (FindResourceW(base::GetComponentModule(), countryCode, L"IMAGE") == nullptr) {
    return ImageName(kNoFlagImageId);
  }
  return ImageName(countryCode);
}

}  // namespace engine

// base::ResourceModule::LoadImage lives in the toolkit, so that the base library needs no
// libpng: only modules that link the toolkit can load images.
#include "foundation/base/resource_module.h"
#include "ui/image.h"

namespace base {

ui::Image ResourceModule::LoadImage(uint16_t id) const {
  const void* data = nullptr;
  uint32_t size = 0;
  FindResourceData(MAKEINTRESOURCEW(id), L"IMAGE", &data, &size);  // throws when missing
  ui::Image image;
  if (size != 0) image.LoadPng(data, size);
  return image;
}

}  // namespace base

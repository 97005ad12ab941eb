// A file location of the platform, handed through registration untouched. The component never
// calls it, so its slots are not declared.
#pragma once

#include "host/xpcom/ns_isupports.h"

namespace host {

class nsIFile : public nsISupports {
 protected:
  ~nsIFile() = default;
};

}  // namespace host

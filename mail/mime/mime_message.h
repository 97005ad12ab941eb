// A whole mail: the top of a tree of body parts.
#pragma once

#include "mail/mime/mime_body_part.h"

namespace mail {

class MimeMessage : public MimeBodyPart {
 public:
  MimeMessage();
  ~MimeMessage() override;
};

}  // namespace mail

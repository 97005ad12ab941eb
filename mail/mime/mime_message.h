// A whole mail: the top of a tree of body parts.
#pragma once

#include "mail/mime/mime_body_part.h"

class MimeMessage : public MimeBodyPart {
 public:
  MimeMessage();
  ~MimeMessage() override;
};

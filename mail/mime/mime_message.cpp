/*
 * Defines the defaulted constructor and destructor, which add nothing to MimeBodyPart's.
 */
#include "mail/mime/mime_message.h"

namespace mail {

MimeMessage::MimeMessage() = default;
MimeMessage::~MimeMessage() = default;

}  // namespace mail

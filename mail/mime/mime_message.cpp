#include "mail/mime/mime_message.h"

MimeMessage::MimeMessage() = default;
MimeMessage::~MimeMessage() = default;

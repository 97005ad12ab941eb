// The four signed request bodies of the web service (see signed_body.h for the form):
//
//   request     pairs                                   key
//   mail check  email = the mail's text                 A
//   version     action = "get.version", version = own   A
//   domain      domain = the value                      B
//   WHOIS       whois = the value                       B
//
// Nothing in the system sends the domain and WHOIS requests; they are built for the service's
// protocol. Every builder empties *body first; a NULL value gives kServiceBadValue with the
// body left empty. Any thread.
#pragma once

#include "engine/service/service_result.h"
#include "foundation/base/ref_string.h"
#include "mail/mail_item/mail_item.h"

namespace engine {

[[nodiscard]] ServiceResult BuildMailCheckBody(const char* mailText, base::RefStringA* body);
// The version is the component's own product version text ("" when it cannot be read).
[[nodiscard]] ServiceResult BuildVersionBody(base::RefStringA* body);
[[nodiscard]] ServiceResult BuildDomainBody(const char* domain, base::RefStringA* body);
[[nodiscard]] ServiceResult BuildWhoisBody(const char* whois, base::RefStringA* body);

// The mail-check body of a mail's text (header block, "\r\n\r\n", body text); a mail without
// text, or no mail, gives kServiceBadValue.
[[nodiscard]] ServiceResult BuildMailCheckRequest(const mail::MailItem* mail,
                                                  base::RefStringA* body);

}  // namespace engine

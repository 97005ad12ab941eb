// The bits that describe one link of a mail. The link evaluation gives the bits that only the
// mail's markup can tell; the collection adds those that the target itself tells.
#pragma once

#include <cstdint>

namespace mail {

using LinkFlags = uint32_t;

// Given by the caller of LinkCollection::AddLink.
constexpr LinkFlags kLinkOwnText = 0x1;           // the link has its own text
constexpr LinkFlags kLinkImageText = 0x2;         // its text is an image's alt or title text
constexpr LinkFlags kLinkFromJavascript = 0x4;    // "http:" address taken out of "javascript:"
constexpr LinkFlags kLinkForm = 0x8;              // the target of a form
constexpr LinkFlags kLinkArea = 0x40;             // the target of an image-map area
constexpr LinkFlags kLinkAnchor = 0x80;           // the target of an anchor
constexpr LinkFlags kLinkInPage = 0x400;          // an in-page reference ("#" target)
constexpr LinkFlags kLinkUsemapImage = 0x800;     // an image inside the anchor has a usemap
constexpr LinkFlags kLinkFormInAnchor = 0x1000;   // the anchor contains a form

// Added by the collection.
constexpr LinkFlags kLinkDottedIp = 0x10;               // the host is a dotted IPv4 address
constexpr LinkFlags kLinkTextNamesOtherDomain = 0x20;   // the text is a URL of another domain
constexpr LinkFlags kLinkNonStandardPort = 0x100;       // a port other than 80, 8080 and 443
constexpr LinkFlags kLinkNoDomain = 0x200;              // the target has no registrable domain

// Each of these bits marks a link by itself.
constexpr LinkFlags kLinkMarkingBits = kLinkFromJavascript | kLinkForm | kLinkDottedIp |
                                       kLinkTextNamesOtherDomain | kLinkNonStandardPort |
                                       kLinkUsemapImage | kLinkFormInAnchor;
static_assert(kLinkMarkingBits == 0x193C, "marking bits");

// The flags of a new domain record, before its links narrow them down.
constexpr LinkFlags kLinkDomainInitialFlags = 0xFFFF;

}  // namespace mail

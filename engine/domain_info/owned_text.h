// Texts owned by a display record or handed to a caller who keeps them: a terminated UTF-16
// array, or null for "no text". The record frees what it owns with itself.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

using OwnedText = std::unique_ptr<wchar_t[]>;

// A new terminated copy of length units of text (which need not be terminated).
OwnedText CopyText(const wchar_t* text, size_t length);
inline OwnedText CopyText(const std::wstring& text) { return CopyText(text.data(), text.size()); }
// Null for a null text.
OwnedText CopyText(const wchar_t* text);

}  // namespace engine

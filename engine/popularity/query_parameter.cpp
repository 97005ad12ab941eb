/*
 * Holds a name with either a pointer to another object's text or a copy of its own.
 */
#include "engine/popularity/query_parameter.h"

namespace engine {

QueryParameter::QueryParameter(const wchar_t* name, const std::wstring* value)
    : name_(name), held_value_(value) {}

QueryParameter::QueryParameter(const wchar_t* name, const wchar_t* value)
    : name_(name), own_value_(value) {}

QueryParameter::~QueryParameter() = default;

std::wstring QueryParameter::GetName() const { return name_; }

std::wstring QueryParameter::GetValue() const {
  // The pointer decides, not the text: an empty held value is returned as empty.
  return held_value_ != nullptr ? *held_value_ : own_value_;
}

}  // namespace engine

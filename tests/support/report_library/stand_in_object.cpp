#include "tests/support/report_library/stand_in_object.h"

#include <exception>
#include <stdexcept>

#include "tests/support/report_library/stand_in_state.h"

namespace quorvane_stand_in {

// The returned reference lasts only until another new key is appended, because the vector may then
// move its elements.
ContentFields::Field& ContentFields::Slot(const std::string& key) {
  for (Field& field : fields_) {
    if (field.key == key) return field;
  }
  fields_.push_back(Field{key, std::string(), std::wstring()});
  return fields_.back();
}

void ContentFields::SetText(const std::string& key, const wchar_t* text) {
  Field& field = Slot(key);
  field.formatted = Quote(text);
  field.text = CopyText(text);
}

void ContentFields::SetValue(const std::string& key, const std::string& value) {
  Field& field = Slot(key);
  field.formatted = value;
  // A key set earlier through SetText must not keep its old drawing text: Text now reads empty
  // while Has stays true.
  field.text.clear();
}

std::wstring ContentFields::Text(const std::string& key) const {
  for (const Field& field : fields_) {
    if (field.key == key) return field.text;
  }
  return std::wstring();
}

bool ContentFields::Has(const std::string& key) const {
  for (const Field& field : fields_) {
    if (field.key == key) return true;
  }
  return false;
}

std::string ContentFields::Lines() const {
  std::string lines;
  for (const Field& field : fields_) lines += field.key + ": " + field.formatted + "\n";
  return lines;
}

Fault StandInObject::Call(const char* operation, const std::function<std::string()>& arguments,
                          const std::function<void()>& body) {
  StandInState& state = StandInState::Get();
  const std::string key = kind_ + "." + operation;
  Fault fault = Fault::kNone;
  try {
    std::string line = operation;
    const std::string args = arguments ? arguments() : std::string();
    if (!args.empty()) line += " " + args;
    fault = state.FaultOf(key);
    if (fault == Fault::kThrow) line += " -> throws";
    if (fault == Fault::kNull) line += " -> null";
    state.Log(name_, line);
    // Release is left out because ReleaseCall reports a second one itself; otherwise it would be
    // recorded twice.
    if (released_ && key != kind_ + ".Release") {
      state.Breach("call after Release: " + name_ + "." + operation);
    }
  } catch (...) {
    state.Breach("stand-in failed to log " + key);
  }
  // Thrown outside both try blocks, since their catch-all handlers would turn the requested fault
  // into a breach.
  if (fault == Fault::kThrow) throw std::runtime_error("stand-in fault: " + key);
  if (fault == Fault::kNull || released_) return fault;
  try {
    if (body) body();
  } catch (const std::exception& e) {
    state.Breach("stand-in failed in " + key + ": " + e.what());
  } catch (...) {
    state.Breach("stand-in failed in " + key);
  }
  return fault;
}

void StandInObject::ReleaseCall(const std::function<void()>& release) {
  const bool second = released_;
  Call("Release", nullptr, nullptr);
  if (second) {
    Breach("second Release: " + name_);
    return;
  }
  // Set after Call, so the first Release is not taken for a late call. If a fault makes Call
  // throw, this line is not reached and the object still counts as live.
  released_ = true;
  try {
    if (release) release();
  } catch (...) {
    Breach("stand-in failed in " + name_ + ".Release");
  }
}

void StandInObject::Placeholder(int slot) {
  const std::string operation = "Reserved" + std::to_string(slot);
  Call(operation.c_str(), nullptr, nullptr);
  Breach("placeholder slot called: " + name_ + "." + operation);
}

void StandInObject::CheckText(const char* operation, const wchar_t* text, const char* what) {
  if (text == nullptr) Breach("null " + std::string(what) + ": " + name_ + "." + operation);
}

void StandInObject::Note(const std::string& line) {
  try {
    StandInState::Get().Log(name_, line);
  } catch (...) {
  }
}

void StandInObject::Breach(const std::string& text) {
  try {
    StandInState::Get().Breach(text);
  } catch (...) {
  }
}

}  // namespace quorvane_stand_in

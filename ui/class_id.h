// Run-time type tests of the window toolkit without the language's type information: every
// class owns one static byte, and the address of that byte is the class's identity. A class
// answers IsKindOf for its own id and asks its base for any other.
#pragma once

namespace ui {

using ClassId = const void*;

}  // namespace ui

// Declares the identity of a toolkit class (in the class body) and defines it (in one .cpp).
#define UI_DECLARE_CLASS_ID() static ::ui::ClassId StaticClassId()
#define UI_DEFINE_CLASS_ID(Class)           \
  ::ui::ClassId Class::StaticClassId() {    \
    static const unsigned char kTag = 0;    \
    return &kTag;                           \
  }

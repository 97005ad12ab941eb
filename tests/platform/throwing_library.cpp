// A library that throws across its boundary, loaded at run time by cross_module_test.
#include <stdexcept>
#include <string>

extern "C" __declspec(dllexport) void ThrowAcross(const std::string& text) {
  throw std::runtime_error("thrown in the library: " + text);
}

extern "C" __declspec(dllexport) void FillString(std::string& out) { out.assign(300, 'x'); }

// Readable, stable names for the cases of parameterised tests: a case is
// named after its label, never after its bytes, so `ctest -R` can pick one.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace dv::testing {

// A test name from a case's label: letters and digits kept, every other
// character '_'.
inline std::string case_name(std::string_view label) {
  std::string name;
  for (char c : label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace dv::testing

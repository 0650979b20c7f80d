// What every fuzz target shares: the input as text and the outcomes a reader
// may end in. The targets' files are in memory (testing::FakeFiles), so a run
// writes nothing to the disk but its findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace dv::fuzz {

// The fuzzer's input as text.
inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Runs `step`; a run-time error or a program end is a normal outcome of a
// damaged file. Anything else escapes and is a finding.
template <typename Step>
void expecting_errors(Step step) {
  try {
    step();
  } catch (const platform::RuntimeError&) {
  } catch (const platform::ProgramEnd&) {
  }
}

}  // namespace dv::fuzz

// What every fuzz target shares: a private scratch directory that is the
// current directory for the whole run, and the outcomes a reader may end in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace dv::fuzz {

// Makes a fresh directory under the system's temporary directory the current
// directory, once per process; it is removed when the process exits.
void enter_scratch_dir();

// Writes `bytes` to `name` in the current directory, replacing it.
void put_file(const std::string& name, std::string_view bytes);

// Removes every entry of the current directory (the scratch directory).
void clear_scratch_dir();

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

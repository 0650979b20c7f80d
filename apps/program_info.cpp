/*
 * Answers the command line questions the programs share and finds the sysop's guide. A program
 * calls answer_standard_option() first and ends with the code it gets, or goes on when it gets
 * none; refuse_command_line() serves the words it cannot take. Both write through put(), which
 * flushes so that a failed write is noticed.
 */
#include "apps/program_info.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef DV_RELEASE_VERSION
#error "the build sets DV_RELEASE_VERSION"
#endif

namespace dv::apps {

namespace {

// Writes `text` to `out` and flushes it; false when it did not all arrive
// (a closed pipe, a full disk), so the caller can say so in its exit code.
bool put(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

}  // namespace

const char* release_version() { return DV_RELEASE_VERSION; }

std::optional<int> answer_standard_option(int argc, char** argv, const char* program,
                                          const std::string& usage) {
  if (argc < 2) return std::nullopt;
  std::string text;
  if (std::strcmp(argv[1], "--help") == 0)
    text = usage;
  else if (std::strcmp(argv[1], "--version") == 0)
    text = std::string(program) + " (Deivarra) " + release_version() + "\n";
  else
    return std::nullopt;
  if (put(stdout, text)) return 0;
  // errno still holds the reason left by the failed write or flush in put(), so nothing may be
  // called in between.
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
               std::strerror(errno));
  return 1;
}

int refuse_command_line(const char* program, const char* word, const std::string& usage) {
  // The result of put() is dropped, since the exit code is 2 whether or not the text arrives.
  put(stderr, std::string(program) + ": unknown argument '" + word + "'\n" + usage);
  return 2;
}

std::string guide_path() {
  constexpr const char* kGuide = "share/doc/deivarra/README.md";
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Two steps up from the executable: /opt/dv/games/dvgame leads to /opt/dv, then to
    // /opt/dv/share/doc/deivarra/README.md.
    std::filesystem::path guide = exe.parent_path().parent_path() / kGuide;
    if (std::filesystem::is_regular_file(guide, ec)) return guide.string();
  }
  return std::string(kGuide) + " where Deivarra is installed";
}

}  // namespace dv::apps

// What every Deivarra program answers the same way: its release version, and
// "--help" and "--version" as the first word of its command line, answered
// before the program opens a terminal, a line or a file.
#pragma once

#include <optional>
#include <string>

namespace dv::apps {

// This release's version ("1.22"), set once in the build.
const char* release_version();

// When argv[1] is exactly "--help" or "--version": prints `usage`, or the
// program's name and the release version, to standard output and returns the
// exit code (0; 1 when standard output cannot be written). Otherwise returns
// nothing and the program goes on with its own command line.
std::optional<int> answer_standard_option(int argc, char** argv, const char* program,
                                          const std::string& usage);

// For a command line the program does not take: a line naming the first
// word it does not know, then `usage`, to standard error; the exit code 2.
int refuse_command_line(const char* program, const char* word, const std::string& usage);

// Where the sysop's guide lies beside the running program (an installed
// tree of games/ or sbin/ and share/doc/deivarra/README.md), or where it goes
// in any install when this program was not started from one.
std::string guide_path();

}  // namespace dv::apps

// What the real files ask of the disk when they write, seen through a shim:
// this binary's own fsync() and rename() note each call (the descriptor's file
// by its path) and hand it on to the C library's. A rewrite that skipped a
// flush still reads back right; only the order of these calls shows it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix/posix_files.h"
#include "tests/testing/tempdir.h"

namespace {

bool g_noting = false;
std::vector<std::string> g_calls;

std::string path_of(int fd) {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  return ec ? "?" : p.string();
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  if (g_noting) g_calls.push_back("fsync " + path_of(fd));
  static auto real = next<int (*)(int)>("fsync");
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  if (g_noting) g_calls.push_back("fsync " + path_of(fd));
  static auto real = next<int (*)(int)>("fdatasync");
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
  if (g_noting) g_calls.push_back(std::string("rename ") + from + " " + to);
  static auto real = next<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}

namespace dv::platform {
namespace {

class FileFlush : public ::testing::Test {
 protected:
  // The calls `write` makes, the scratch directory's path spelt "DIR".
  std::vector<std::string> calls_of(void (*write)(posix::PosixFiles&)) {
    g_calls.clear();
    g_noting = true;
    write(files);
    g_noting = false;
    std::vector<std::string> out;
    const std::string root = std::filesystem::canonical(scratch.path()).string();
    for (std::string c : g_calls) {
      for (size_t at; (at = c.find(root)) != std::string::npos;) c.replace(at, root.size(), "DIR");
      out.push_back(c);
    }
    return out;
  }

  dv::testing::TempDir scratch;
  posix::PosixFiles files{std::filesystem::canonical(scratch.path())};
};

// A file replaced whole: the new bytes reach the disk before the rename makes
// them the file, and the directory after it, so that a power cut leaves the
// old file or the new one.
TEST_F(FileFlush, AReplacedFileIsFlushedBeforeTheRenameAndItsDirectoryAfter) {
  for (bool existing : {false, true}) {
    if (existing) scratch.put("USERS.DAT", "old\r\n");
    auto calls = calls_of([](posix::PosixFiles& f) { f.replace("USERS.DAT", "new\r\n"); });
    ASSERT_EQ(calls.size(), 3u) << ::testing::PrintToString(calls);
    const std::string temp = calls[0].substr(std::string("fsync ").size());
    EXPECT_EQ(calls[0].rfind("fsync DIR/", 0), 0u) << calls[0];
    EXPECT_NE(temp, "DIR/USERS.DAT");
    EXPECT_EQ(calls[1], "rename " + temp + " DIR/USERS.DAT");
    EXPECT_EQ(calls[2], "fsync DIR");
    EXPECT_EQ(scratch.get("USERS.DAT"), "new\r\n");
  }
}

// A board's file rewritten in place, and a record written into one: flushed
// once the bytes are there; nothing is renamed.
TEST_F(FileFlush, FilesWrittenInPlaceAreFlushed) {
  scratch.put("DOOR.SYS", "COM1:\r\n");
  EXPECT_EQ(calls_of([](posix::PosixFiles& f) { f.rewrite("DOOR.SYS", "COM2:\r\n"); }),
            std::vector<std::string>{"fsync DIR/DOOR.SYS"});
  EXPECT_EQ(calls_of([](posix::PosixFiles& f) { f.write_at("DOOR.SYS", 3, "3"); }),
            std::vector<std::string>{"fsync DIR/DOOR.SYS"});
  EXPECT_EQ(scratch.get("DOOR.SYS"), "COM3:\r\n");
}

// An append (a letter, an error record) is on the disk before it says it
// was written: "Message Sent!" comes only after the letter is flushed.
TEST_F(FileFlush, AnAppendIsFlushedBeforeItReturns) {
  for (bool existing : {false, true}) {
    if (existing) scratch.put("MESSAGES.DAT", "Zeus\r\n");
    EXPECT_EQ(calls_of([](posix::PosixFiles& f) { f.append("MESSAGES.DAT", "Hermes\r\n"); }),
              std::vector<std::string>{"fsync DIR/MESSAGES.DAT"});
  }
  EXPECT_EQ(scratch.get("MESSAGES.DAT"), "Zeus\r\nHermes\r\n");
}

}  // namespace
}  // namespace dv::platform

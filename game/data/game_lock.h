// The lock of the game directory. Every read-modify-write of a file that
// several nodes and the sysop's utility share (USERS.DAT, MESSAGES.DAT, the
// top-ten list and its bulletins, MIRACLE.DAT, DV.CFG) holds it from the
// fresh read to the atomic replace, and never while waiting for a person.
#pragma once

#include <chrono>

#include "game/data/file_names.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace dv::game {

// How long a rewrite waits for another node to finish with the files.
inline constexpr std::chrono::seconds kLockWait{30};

// Takes the lock of the game directory of `files`, waiting through `clock` for at most
// kLockWait; throws platform::LockBusy when it stays taken. With the lock
// held no other writer can be replacing a file, so any temporary file of a
// replace is a killed writer's left-over: it is swept away.
inline platform::FileLock lock_game_files(platform::Files& files, platform::Clock& clock) {
  platform::FileLock lock = files.lock(kLockFile, clock, kLockWait);
  files.sweep_temporary_files("");
  return lock;
}

}  // namespace dv::game

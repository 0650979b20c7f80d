// dvconfig, the sysop's utility: its start-up, main menu and exit. Every file
// it touches lives in the game directory of the files it is given.
#pragma once

#include "game/data/random.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"

namespace dv::config {

// Runs the utility until the sysop quits (exit code 0) or the input ends
// (exit code 1). Every save waits through `clock` for the game directory's
// lock, which the game's sessions take too.
int run(platform::Console& console, game::Random& random, platform::Clock& clock,
        platform::Files& files);

}  // namespace dv::config

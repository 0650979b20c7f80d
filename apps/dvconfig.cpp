// dvconfig: the sysop's console utility for the game files.
#include <chrono>
#include <ctime>

#include "config/menu.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/terminal_console.h"

int main() {
  dv::platform::TerminalConsole console;
  dv::game::SeededRandom random;
  // Seeded from the seconds of the day, as the game's generator is.
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  double fraction =
      std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
  random.seed(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + fraction);
  dv::platform::posix::PosixClock clock;
  return dv::config::run(console, random, clock);
}

// dvconfig: the sysop's console utility for the game files.
#include <chrono>
#include <random>

#include "config/utility.h"
#include "platform/posix/terminal_console.h"

namespace {

// Draws seeded from the time of day.
class TimeSeededRandom : public dv::game::Random {
 public:
  TimeSeededRandom()
      : engine_(static_cast<unsigned>(
            std::chrono::system_clock::now().time_since_epoch().count())) {}
  float rnd() override {
    float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
    return r < 1.0f ? r : 0.0f;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace

int main() {
  dv::platform::TerminalConsole console;
  TimeSeededRandom random;
  return dv::config::run(console, random);
}

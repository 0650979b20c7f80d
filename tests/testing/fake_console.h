// An in-memory console for the sysop utility: scripted answers, everything
// shown recorded.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"

namespace dv::testing {

class FakeConsole : public platform::Console {
 public:
  explicit FakeConsole(std::vector<std::string> answers = {})
      : answers_(answers.begin(), answers.end()) {}
  void print(int colour, std::string_view text) override;
  void clear() override {
    text += '\f';
    coloured += '\f';
  }
  // The next scripted answer, echoed after its prompt as a terminal would;
  // false once the script has run out.
  bool read_line(std::string& line) override;

  std::string text;      // everything shown, "\f" for each clear
  std::string coloured;  // the same with "{c}" where the colour changes to c
  size_t answers_left() const { return answers_.size(); }

 private:
  std::deque<std::string> answers_;
  int colour_ = -1;
};

}  // namespace dv::testing

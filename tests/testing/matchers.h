// Matchers for texts and byte streams, whose failures say what was looked
// for with its control bytes visible:
//   EXPECT_THAT(fp.line.sent, HasText("Thanks for calling"));
//   EXPECT_THAT(fp.line.sent, Not(HasText("Top Ten Scores")));
#pragma once

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "tests/testing/fakes.h"

namespace dv::testing {

class HasTextMatcher {
 public:
  using is_gtest_matcher = void;
  explicit HasTextMatcher(std::string text) : text_(std::move(text)) {}
  bool MatchAndExplain(std::string_view s, std::ostream* why) const {
    size_t at = s.find(text_);
    if (at == std::string_view::npos) return false;
    if (why) *why << "found at byte " << at;
    return true;
  }
  void DescribeTo(std::ostream* os) const { *os << "contains \"" << visible(text_) << '"'; }
  void DescribeNegationTo(std::ostream* os) const {
    *os << "does not contain \"" << visible(text_) << '"';
  }

 private:
  std::string text_;
};

// Matches a string (or string view) in which `text` appears.
inline HasTextMatcher HasText(std::string text) { return HasTextMatcher(std::move(text)); }

using ::testing::Not;

}  // namespace dv::testing

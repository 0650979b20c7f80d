/*
 * Checks how number text becomes a double and how doubles become integers. Text goes through val,
 * which takes the number at the start and ignores the rest, and round_int16 and round_int32 then
 * bring a value into range. One test runs the whole path, from an integer through str and val back
 * to the same integer.
 */
#include "platform/basic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace dv::platform {
namespace {

// The value of every form of number text the files and the caller give,
// exponents of both signs and both letters included.
TEST(Val, ReadsTheLeadingNumber) {
  // An exponent without digits is dropped, so "5E-" is 5, and D serves as an exponent letter like
  // E. Text with no number gives 0, and an overflow gives the largest finite double with its sign,
  // not infinity.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {" 53", 53},         {"-1", -1},          {"+7", 7},          {"  .25 ", 0.25},
      {"-.5", -0.5},       {"12.", 12},         {"1E+03", 1000},    {"1E03", 1000},
      {" 1E-03", 0.001},   {"-1.25E-03", -0.00125}, {"2.5e-1", 0.25}, {"1D-02", 0.01},
      {"5E", 5},           {"5E-", 5},          {"12abc", 12},      {"3 4", 3},
      {"\t9", 9},          {"abc", 0},          {"", 0},            {"-", 0},
      {".", 0},            {"E5", 0},
      {"1E+999", std::numeric_limits<double>::max()},
      {"-1E+999", -std::numeric_limits<double>::max()},
      {"1E-999", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(val(c.text), c.value) << '"' << c.text << '"';
}

// Integer text read back gives the number written.
TEST(Val, ReadsBackIntegerText) {
  // The two ends of the 32-bit range are exact in a double, so they must come back without being
  // clamped.
  const int64_t cases[] = {0, 1, -1, 53, -32768, 32767, 1000000, INT32_MIN, INT32_MAX};
  for (int64_t n : cases) {
    const std::string text = str(n);
    EXPECT_EQ(val(text), static_cast<double>(n)) << '"' << text << '"';
    EXPECT_EQ(round_int32(val(text)), static_cast<int32_t>(n)) << '"' << text << '"';
  }
}

// 2.5 goes down to 2 and 3.5 up to 4, both even. 40000 fits 32 bits but not 16, so only the narrow
// result is clamped.
TEST(Rounding, HalvesGoToEvenAndTheEndsSaturate) {
  const struct {
    double value;
    int16_t r16;
    int32_t r32;
  } cases[] = {{2.5, 2, 2},         {3.5, 4, 4},       {-2.5, -2, -2},
               {0.49, 0, 0},        {40000, INT16_MAX, 40000},
               {-40000, INT16_MIN, -40000}, {1e12, INT16_MAX, INT32_MAX},
               {-1e12, INT16_MIN, INT32_MIN}};
  for (const auto& c : cases) {
    EXPECT_EQ(round_int16(c.value), c.r16) << c.value;
    EXPECT_EQ(round_int32(c.value), c.r32) << c.value;
  }
  // Converting a NaN to an integer is undefined in C++, so it has to be caught before the cast.
  EXPECT_EQ(round_int32(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace dv::platform

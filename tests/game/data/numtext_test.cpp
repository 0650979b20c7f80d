#include "game/data/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace dv::game {
namespace {

TEST(NumberText, Integers) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {{1000, " 1000"}, {-1, "-1"}, {0, " 0"}, {1000000, " 1000000"},
               {INT32_MIN, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(integer_text(c.value), c.text) << c.value;
}

// At most seven significant digits are written: 9999999 stays in fixed form, while 12345678 rounds
// to 1.234568E+07. Infinity comes out as the largest float, and negative zero loses its sign.
TEST(NumberText, Singles) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {5, " 5"},
      {1.5f, " 1.5"},
      {0.25f, " .25"},
      {-0.5f, "-.5"},
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {0.1f, " .1"},
      {1.0f / 3, " .3333333"},
      {0, " 0"},
      {-0.0f, " 0"},
      {9999999, " 9999999"},
      {-12, "-12"},
      {100, " 100"},
      {123.456f, " 123.456"},
      {0.01f, " .01"},  // the smallest value still in fixed form
      {0.001f, " 1E-03"},
      {-0.00125f, "-1.25E-03"},
      {99999999.0f, " 1E+08"},  // rounding to 7 digits carries into the exponent
      {std::numeric_limits<float>::infinity(), " 3.402823E+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(single_text(c.value), c.text) << c.value;
}

// Reading stops at the first character that can't continue the number, so "12,5" gives 12, and
// text without a leading number gives 0. D marks an exponent as E does.
TEST(NumberText, ReadersTakeEveryFormTheFilesHold) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {" 5", 5},        {"5", 5},          {" 5 ", 5},       {" 1E+07", 1e7f},
      {"1.234568E+07", 12345680.0f}, {"-.5", -0.5f}, {" .25 ", 0.25f}, {"1D+02", 100},
      {"12abc", 12},    {"abc", 0},        {"", 0},          {"12,5", 12},
      {"1E+99", std::numeric_limits<float>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(read_single(c.text), c.value) << '"' << c.text << '"';
}

// What the writer puts in a file the reader gives back: the same single for
// every form, exponents of both signs included.
TEST(NumberText, SinglesReadBackAsWritten) {
  const float cases[] = {5,      1.5f,     0.25f,       -0.5f,       1e7f,      12345678.0f,
                         0.1f,   1.0f / 3, 9999999,     -12,         123.456f,  0.01f,
                         0.001f, -0.00125f, 0.00999f,   1.5e-20f,    -3.25e30f, 99999999.0f,
                         std::numeric_limits<float>::max(), std::numeric_limits<float>::min()};
  for (float v : cases) {
    const std::string text = single_text(v);
    // Seven significant digits: the value read back is the value written to
    // within the last of them.
    EXPECT_NEAR(read_single(text), v, std::fabs(v) * 1e-6f) << '"' << text << '"';
    EXPECT_EQ(single_text(read_single(text)), text) << '"' << text << '"';
  }
}

// A half goes to the even neighbour, so 12.5 gives 12 but 13.5 gives 14.
TEST(NumberText, IntegerReadingRoundsHalvesToEvenAndSaturates) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{" 1000 ", 1000}, {"-1", -1},         {"12.5", 12},
               {"13.5", 14},     {"-2.5", -2},       {"9999999999", INT32_MAX},
               {"-9E+20", INT32_MIN}, {"x", 0}};
  for (const auto& c : cases) EXPECT_EQ(read_integer(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace dv::game

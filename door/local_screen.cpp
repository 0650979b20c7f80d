/*
 * Puts cells, cursor moves and console text straight on the local screen, without itself sending
 * to the caller or updating CUR_ROW and CUR_COL; the clear and both text writers flush at once, so
 * their work shows before local_wait holds it.
 */
#include "door/local_screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "door/blocks.h"
#include "door/clock.h"
#include "door/output.h"

namespace dv::door {

void clear_local(Door& d) {
  d.p.screen.clear_rows(1, platform::kScreenRows, 0x07);
  d.p.screen.set_cursor(1, 1);
  d.p.screen.flush();
}

void local_text(Door& d, int row, int col, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i)
    d.p.screen.put_cell(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
  d.p.screen.set_cursor(row, col + static_cast<int>(text.size()));
  d.p.screen.flush();
}

void local_lines(Door& d, const std::string& lines) {
  d.p.screen.set_attr(0x07);
  d.p.screen.write_console(lines);
  // The same attribute DIS_PLAY leaves behind, so later console writes start from it.
  d.p.screen.set_attr(0x0F);
  d.p.screen.flush();
}

void error_banner(Door& d) {
  clear_local(d);
  d.p.screen.bell();
  BIGPRINT(d, "ERROR!", "#", 8, 20, CALCATTR(31, 4));
}

void local_wait(Door& d, int seconds, bool key_ends) {
  if (!key_ends) {
    DE_LAY(d, seconds);
    return;
  }
  // Watch the keyboard once a clock tick; the line is not waited on, since a
  // caller's typing would end every wait at once.
  using std::chrono::milliseconds;
  // A second counts as 18 clock ticks of 65536/1193182 s, slightly less than real time: 10 seconds
  // give 180 ticks, 9887 ms.
  const milliseconds length(std::llround(seconds * 18 * 1000.0 * 65536.0 / 1193182.0));
  const milliseconds until = d.p.clock.monotonic() + length;
  while (d.p.clock.monotonic() < until) {
    if (!d.p.keyboard.read_key().empty()) return;
    d.p.clock.sleep(std::min(milliseconds(55), until - d.p.clock.monotonic()));
  }
}

}  // namespace dv::door

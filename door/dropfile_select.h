// Which drop-file reader a configured drop-file path selects.
#pragma once

#include <string>

namespace dv::door {

enum class DropReader {
  kNone,
  kPcboardSys,
  kUsersSys,
  kDoorSys,
  kCallinfo,
  kChain,
  kDorinfo,
  kSfdoors,
  kUserinfo,  // the DOOR.SYS beside it first, then USERINFO.DAT
  kGtuser,    // configuration lines 5 and 6 first
  kTribbs,
  kDoor32,
};

// The reader for `sysloc` by its end, tested in the door's fixed order; the
// comparison ignores letter case.
DropReader select_reader(const std::string& sysloc);

}  // namespace dv::door

/*
 * Maps a drop-file path to its reader by comparing the upper-cased end of the path with known
 * names; a path that matches none gives kNone.
 */
#include "door/dropfile_select.h"

#include "platform/basic.h"

namespace dv::door {

DropReader select_reader(const std::string& sysloc) {
  const std::string path = platform::upper(sysloc);
  auto ends = [&](const std::string& name) {
    return path.size() >= name.size() &&
           path.compare(path.size() - name.size(), name.size(), name) == 0;
  };
  if (ends("PCBOARD.SYS")) return DropReader::kPcboardSys;
  if (ends("USERS.SYS")) return DropReader::kUsersSys;
  if (ends("DOOR32.SYS")) return DropReader::kDoor32;
  if (ends("DOOR.SYS")) return DropReader::kDoorSys;
  if (ends("CALLINFO.BBS")) return DropReader::kCallinfo;
  if (ends("CHAIN.TXT")) return DropReader::kChain;
  // DORINFO files carry a varying number, so the name is searched for within the last 12
  // characters, the length of "DORINFO1.DEF". A directory named DORINFO further left does not
  // count.
  const size_t last12 = path.size() > 12 ? path.size() - 12 : 0;
  if (path.find("DORINFO", last12) != std::string::npos) return DropReader::kDorinfo;
  if (ends("SFDOORS.DAT")) return DropReader::kSfdoors;
  if (ends("USERINFO.DAT")) return DropReader::kUserinfo;
  if (ends("GTUSER.BBS")) return DropReader::kGtuser;
  if (ends("TRIBBS.SYS")) return DropReader::kTribbs;
  return DropReader::kNone;
}

}  // namespace dv::door

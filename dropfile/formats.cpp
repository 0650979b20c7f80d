/*
 * Ties each drop-file format to its reader, writer and traits in one constant table, and searches
 * that table by path or by code. A path is upper-cased and tested row by row, while a code is
 * compared directly. The two lookups report a miss differently: one gives a null pointer, the
 * other an inert row. What they return lives in static storage, so callers may keep it and must
 * not free it.
 */
#include "dropfile/formats.h"

#include "dropfile/dropfiles.h"
#include "platform/basic.h"

namespace dv::dropfile {

namespace {

constexpr int kLogOff = 1;  // the WildCat! boards' log-off level

// In the order the door tests a configured path: the first row that names it
// is the format.
constexpr DropFormat kFormats[] = {
    {.code = kPcboardSys,
     .name = "PCBOARD.SYS",
     .read = GETPCBSYS,
     .write = PUTPCBSYS,
     .menu_answer = 5,
     .menu_label = "PCBOARD.SYS   --->  PCBoard systems using PCBOARD.SYS",
     .sysop_next_flag = true},
    {.code = kUsersSys,
     .name = "USERS.SYS",
     .read = GETUSERSYS,
     .write = PUTUSERSYS,
     .menu_answer = 9,
     .menu_label = "USERS.SYS     --->  PCBoard systems using USERS.SYS",
     .sysop_next_flag = true},
    {.code = kDoor32,
     .name = "DOOR32.SYS",
     .read = GETDOOR32,
     .write = nullptr,
     .menu_answer = 10,
     .menu_label = "DOOR32.SYS   --->  All systems supporting DOOR32.SYS",
     .hands_over_line = true},
    {.code = kDoorSys,
     .name = "DOOR.SYS",
     .read = GETDOORSYS,
     .write = PUTDOORSYS,
     .menu_answer = 2,
     .menu_label = "DOOR.SYS      --->  All systems supporting DOOR.SYS"},
    {.code = kCallinfo,
     .name = "CALLINFO.BBS",
     .read = GETCALLINFO,
     .write = PUTCALLINFO,
     .menu_answer = 0,
     .menu_label = "CALLINFO.BBS  --->  WildCat! systems prior to 3.0",
     .hangup_exit_code = kLogOff},
    {.code = kChain,
     .name = "CHAIN.TXT",
     .read = GETCHAIN,
     .write = nullptr,
     .menu_answer = 1,
     .menu_label = "CHAIN.TXT     --->  WWIV systems"},
    {.code = kDorinfo,
     .name = "DORINFO",
     .node_in_name = true,
     .read = GETDORINFO,
     .write = PUTDORINFO,
     .menu_answer = 3,
     .menu_label = "DORINFOx.DEF  --->  QBBS, RBBS, & RA (prior to 2.00)"},
    {.code = kSfdoors,
     .name = "SFDOORS.DAT",
     .read = GETSFDOORS,
     .write = PUTSFDOORS,
     .menu_answer = 6,
     .menu_label = "SFDOORS.DAT   --->  SpitFire systems"},
    // The reader takes the DOOR.SYS beside the file first.
    {.code = kUserinfo,
     .name = "USERINFO.DAT",
     .read = GETUSERINFO,
     .write = PUTUSERINFO,
     .menu_answer = 8,
     .menu_label = "USERINFO.DAT  --->  WildCat! 3.x+ systems",
     .hangup_exit_code = kLogOff},
    {.code = kGtuser,
     .name = "GTUSER.BBS",
     .read = GETGTUSER,
     .write = nullptr,
     .menu_answer = 4,
     .menu_label = "GTUSER.BBS    --->  GT Power systems",
     .port_from_configuration = true},
    {.code = kTribbs,
     .name = "TRIBBS.SYS",
     .read = GETTRIBBS,
     .write = PUTTRIBBS,
     .menu_answer = 7,
     .menu_label = "TRIBBS.SYS    --->  TriBBS systems"},
};

// Stands in for a missing format so that callers of format_coded can read traits without a null
// check. The answer is -1 because 0 is a real menu answer, that of CALLINFO.BBS.
constexpr DropFormat kNoFormat = {.code = Format{0},
                                  .name = "",
                                  .read = nullptr,
                                  .write = nullptr,
                                  .menu_answer = -1,
                                  .menu_label = ""};

// Expects the path in upper case already, since the comparison is exact and the table's names are
// upper case.
bool names(const DropFormat& f, std::string_view path) {
  const std::string_view name = f.name;
  if (f.node_in_name) {
    // C:\BBS\DORINFO1.DEF has 19 characters, so the search starts at 7 and finds DORINFO there. A
    // path of twelve characters or fewer is searched from 0, which keeps the unsigned subtraction
    // from wrapping.
    const size_t last12 = path.size() > 12 ? path.size() - 12 : 0;
    return path.find(name, last12) != std::string_view::npos;
  }
  return path.ends_with(name);
}

}  // namespace

std::span<const DropFormat> drop_formats() { return kFormats; }

const DropFormat* format_for_path(std::string_view sysloc) {
  const std::string path = platform::upper(sysloc);
  for (const DropFormat& f : kFormats)
    if (names(f, path)) return &f;
  return nullptr;
}

// Takes a plain int, so a session that holds no valid code, such as 0, can be looked up too and
// gets kNoFormat.
const DropFormat& format_coded(int code) {
  for (const DropFormat& f : kFormats)
    if (f.code == code) return f;
  return kNoFormat;
}

std::string menu_line(const DropFormat& f) {
  return " (" + std::to_string(f.menu_answer) + ") " + f.menu_label;
}

}  // namespace dv::dropfile

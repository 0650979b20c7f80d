// The drop-file formats, one row each (formats.cpp): the code a reader stores
// in SYSTEM_FILE, the file name a configured path is recognised by, the
// reader and the writer, the utility's list entry and the traits the door
// asks of the format in use. The door's start-up, its exit and the utility
// look a format up here; a new format is a new code and a new row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dv::platform {
struct Platform;
}

namespace dv::dropfile {

struct DoorSession;

// Format codes of SYSTEM_FILE.
enum Format : int16_t {
  kPcboardSys = 1,
  kUsersSys = 2,
  kDoorSys = 3,
  kCallinfo = 4,
  kChain = 5,
  kDorinfo = 6,
  kSfdoors = 7,
  kUserinfo = 8,
  kGtuser = 9,
  kTribbs = 10,
  kDoor32 = 11,
};

using DropFileCall = void (*)(DoorSession&, platform::Platform&);

// One format. The traits default to what most formats are.
struct DropFormat {
  Format code;
  // The file name a configured path ends in. With `node_in_name`, the
  // beginning of a name that holds the node: the path names the format when
  // this text stands anywhere in its last twelve characters, and the utility
  // asks for the node digit.
  const char* name;
  bool node_in_name = false;
  // Reads the drop file SYSLOC (and the files beside it it needs).
  DropFileCall read;
  // Writes the session back at exit; nullptr where the board's file is left
  // as the board wrote it.
  DropFileCall write;
  // The utility's list: the answer that chooses the format and the text shown
  // after " (answer) ".
  int menu_answer;
  const char* menu_label;
  // The serial port and node come from lines 5 and 6 of DV.CFG, read before
  // the drop file; the utility asks for them with the file.
  bool port_from_configuration = false;
  // The board reads the sysop-next flag back: the status line shows it, the
  // help line names Alt-N and Alt-X, and those keys set it.
  bool sysop_next_flag = false;
  // The drop file hands the caller's line over (COMMTYPE and COMMHANDLE).
  bool hands_over_line = false;
  // The program's exit code when the door ends the call itself: 62, or the
  // level at which the board logs the caller off.
  int hangup_exit_code = 62;

  // True for a format the door knows (false for the row of no format).
  bool known() const { return read != nullptr; }
};

// The formats in the order a configured path is tested against them.
std::span<const DropFormat> drop_formats();

// The format the drop-file path `sysloc` names, letter case aside, the first
// in the order above that matches; nullptr when it names none.
const DropFormat* format_for_path(std::string_view sysloc);

// The format of code `code`; for a code no format has, a row that is not
// known(): no reader, no writer, none of the traits.
const DropFormat& format_coded(int code);

// The utility's list line of `f`: " (answer) label".
std::string menu_line(const DropFormat& f);

}  // namespace dv::dropfile

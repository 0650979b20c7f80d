// The top-ten list (EXENAME.BUL) and the plain and colour bulletins made from
// it. The list's first line names the plain bulletin; the colour one lives
// beside it with a "G" worked into its name.
#include "door/bulletin.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "door/input.h"
#include "door/output.h"
#include "dropfile/dropfiles.h"
#include "platform/basic.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text_lines.h"

namespace dv::door {

namespace {

// A list file with fewer bytes than this counts as damaged: CHECKBLT writes a fresh list in its
// place, while SHOW_BLT removes it.
constexpr size_t kDamagedBelow = 10;
// The column, counted from 1, where the score field starts in the plain bulletin; the colour
// bulletin has it at column 61.
constexpr int kScoreColumn = 57;

std::string list_name(const Door& d) { return platform::trim(d.st.EXENAME) + ".BUL"; }

std::string fresh_list(const Door& d) {
  std::string s = platform::trim(d.st.EXENAME) + ".BLT\r\n";
  for (int k = 1; k <= 10; ++k) s += "0,NO NAME\r\n";
  return s;
}

// A list entry: the value of the text before the first comma (blanks
// ignored), and everything after it. A line without a comma is no entry.
void read_entry(const std::string& line, int32_t& score, std::string& name) {
  size_t comma = line.find(',');
  if (comma == std::string::npos) return;
  std::string digits;
  for (char c : line.substr(0, comma))
    if (c != ' ') digits += c;
  score = platform::round_int32(platform::val(digits));
  // A name another caller's session stored is shown to everyone: no control
  // of his reaches their screens.
  name = dropfile::caller_name(line.substr(comma + 1));
}

// The first entry whose name is the caller's, letter case aside; 0 if none.
int find_player(const Door& d, const BltNames& names) {
  std::string me = platform::upper(d.s.NAME);
  for (int k = 1; k <= 10; ++k)
    if (platform::upper(names[k]) == me) return k;
  return 0;
}

// A negative count gives an empty string; cast to size_t unchecked, it would ask for an enormous
// one.
std::string blanks(int n) { return std::string(n > 0 ? static_cast<size_t>(n) : 0, ' '); }

int centre_blanks(const std::string& text) {
  int n = (80 - static_cast<int>(text.size())) / 2;
  return n > 0 ? n : 0;
}

std::string date_line(const platform::DateTime& t) {
  using platform::two_digits;
  return "Last updated on " + two_digits(t.month) + "-" + two_digits(t.day) + "-" +
         std::to_string(t.year) + " at " + two_digits(t.hour) + ":" + two_digits(t.minute);
}

// Right-aligns the score in ten columns: 120 becomes seven blanks and "120".
std::string score_field(int32_t score) {
  std::string s = platform::trim(platform::str(score));
  return blanks(10 - static_cast<int>(s.size())) + s;
}

// " k. name", cut so that the score field still starts at its column.
std::string place_text(int k, const std::string& name) {
  std::string r = platform::str(k) + ". " + name;
  // The plain line must end by column 56. Ten leading blanks leave 46 characters for places 1 to
  // 9; nine leave 47 for place 10, whose number is one digit longer.
  size_t room = static_cast<size_t>(kScoreColumn - (k < 10 ? 11 : 10));
  return r.size() > room ? r.substr(0, room) : r;
}

struct Paths {
  std::string plain;
  std::string colour;
};

}  // namespace

// The colour twin's file name: "G" before the dot, or in place of the eighth
// character of a full-length base name.
std::string colour_name(const std::string& file) {
  size_t dot = file.find('.');
  std::string base = dot == std::string::npos ? file : file.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : file.substr(dot);
  // With a dot, only a base of exactly eight characters is overwritten, so LONGNAME.BLT gives
  // LONGNAMG.BLT and other lengths grow by one. Without a dot, a base of eight or more has its
  // eighth character replaced.
  bool full = dot == std::string::npos ? base.size() > 7 : base.size() == 8;
  if (full) {
    base[7] = 'G';
  } else {
    base += 'G';
  }
  return base + ext;
}

namespace {

// An existing file under its own spelling, else the path as given with "/"
// for "\".
std::string resolve(platform::Files& files, const std::string& path) {
  std::string found = platform::find_file(files, path);
  if (!found.empty()) return found;
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// Splits the bulletin path at its last separator; the directory is found
// without regard to letter case.
Paths bulletin_paths(platform::Files& files, const std::string& bltpath) {
  std::string path = platform::trim(bltpath);
  size_t cut = path.find_last_of("\\/");
  std::string dir = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
  if (!dir.empty()) {
    // The lookup is made without the trailing separator, which is put back as "/". A one-character
    // directory is just a separator and goes through resolve instead.
    std::string found =
        dir.size() > 1 ? platform::find_file(files, dir.substr(0, dir.size() - 1)) : "";
    dir = found.empty() ? resolve(files, dir) : found + "/";
  }
  return {resolve(files, dir + file), resolve(files, dir + colour_name(file))};
}

}  // namespace

std::string plain_bulletin(const std::string& title, const platform::DateTime& when,
                           const BltScores& scores, const BltNames& names) {
  std::string date = date_line(when);
  std::string rule(79, '=');
  std::string s = blanks(centre_blanks(title)) + title + "\r\n" + blanks(centre_blanks(date)) +
                  date + "\r\n" + rule + "\r\n";
  for (int k = 1; k <= 10; ++k) {
    // One blank fewer before place 10 keeps the dots after the numbers in one column.
    std::string line = blanks(k < 10 ? 10 : 9) + place_text(k, names[k]);
    s += line + blanks(kScoreColumn - 1 - static_cast<int>(line.size())) +
         score_field(scores[k]) + "\r\n";
  }
  return s + rule + "\r\n";
}

std::string colour_bulletin(const std::string& title, const platform::DateTime& when,
                            const BltScores& scores, const BltNames& names) {
  const std::string esc = "\x1b";
  std::string date = date_line(when);
  std::string rule = esc + "[1;33;40m" + std::string(79, '\xCD') + "\r\n";
  // Centring uses the ANSI cursor-right sequence, ESC [ n C, where the plain bulletin writes
  // blanks.
  std::string s = esc + "[1;37;40m" + esc + "[" + std::to_string(centre_blanks(title)) + "C" +
                  title + "\r\n" + esc + "[1;32;40m" + esc + "[" +
                  std::to_string(centre_blanks(date)) + "C" + date + "\r\n" + rule;
  for (int k = 1; k <= 10; ++k) {
    std::string colour = esc + (k == 1 ? "[1;31;40m" : "[1;36;40m");
    std::string r = place_text(k, names[k]);
    // The cursor-right count that brings each score to column 61. For an 8-character r in places 1
    // to 9, 11 + 8 + 41 passes 60 columns. The cut in place_text keeps the count at 3 or more.
    int m = (k < 10 ? 49 : 50) - static_cast<int>(r.size());
    s += colour + esc + (k < 10 ? "[11C" : "[10C") + r + colour + esc + "[" +
         std::to_string(m) + "C" + score_field(scores[k]) + "\r\n";
  }
  return s + rule;
}

namespace {

std::string list_file(const std::string& bltpath, const BltScores& scores,
                      const BltNames& names) {
  std::string s = bltpath + "\r\n";
  for (int k = 1; k <= 10; ++k) s += platform::str(scores[k]) + " ," + names[k] + "\r\n";
  return s;
}

}  // namespace

TopTen CHECKBLT(Door& d, bool write_fresh) {
  TopTen list;
  list.file = list_name(d);
  std::string bytes;
  // Only a missing or damaged list starts afresh: one that is there but
  // cannot be read holds every score still, and is left alone.
  if (platform::FileResult read = d.p.files.read(list.file, bytes); !read) {
    if (d.p.files.exists(list.file))
      throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0, list.file,
                                   read.reason());
    bytes.clear();
  }
  if (bytes.size() < kDamagedBelow) {
    bytes = fresh_list(d);
    if (write_fresh) d.p.files.replace(list.file, bytes);
  }
  std::vector<std::string> lines = platform::text_lines(bytes);
  list.bltpath = lines.empty() ? "" : lines[0];
  for (int k = 1; k <= 10; ++k) {
    if (static_cast<size_t>(k) < lines.size())
      read_entry(lines[k], list.scores[k], list.names[k]);
  }
  return list;
}

void WRITEBLT(Door& d, const std::string& file, const std::string& bltpath,
              const BltScores& scores, const BltNames& names) {
  Paths paths = bulletin_paths(d.p.files, bltpath);
  const std::string title = d.s.PROGNAME + " Top Ten Scores";
  // The clock is read once so that both bulletins carry the same date and minute.
  const platform::DateTime when = d.p.clock.now();
  d.p.files.replace(paths.plain, plain_bulletin(title, when, scores, names));
  // The list keeps bltpath as it was given, not the resolved path, so each run resolves it again.
  d.p.files.replace(file, list_file(bltpath, scores, names));
  d.p.files.replace(paths.colour, colour_bulletin(title, when, scores, names));
}

void MAKE_BLT(Door& d, int32_t score) {
  TopTen list = CHECKBLT(d, false);  // WRITEBLT below writes the list whole
  auto& [file, bltpath, scores, names] = list;
  d.st.BLTPATH = bltpath;
  int found = find_player(d, names);
  if (found == 0 || scores[found] < score) {
    int p = found == 0 ? 10 : found;
    int g = 1;
    while (g <= 10 && scores[g] >= score) ++g;
    if (g <= 10) {
      for (int k = p; k > g; --k) {
        scores[k] = scores[k - 1];
        names[k] = names[k - 1];
      }
      scores[g] = score;
      names[g] = dropfile::NAMECASE2(d.s.NAME);
    }
  }
  WRITEBLT(d, file, d.st.BLTPATH, scores, names);
}

void MAKE_BLT_CURRENT(Door& d, int32_t score) {
  TopTen list = CHECKBLT(d, false);  // WRITEBLT below writes the list whole
  auto& [file, bltpath, scores, names] = list;
  d.st.BLTPATH = bltpath;
  int found = find_player(d, names);
  if (found != 0) {
    scores[found] = score;
  } else if (scores[10] < score) {
    scores[10] = score;
    names[10] = dropfile::NAMECASE2(d.s.NAME);
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int k = 1; k < 10; ++k) {
      if (scores[k] < scores[k + 1]) {
        std::swap(scores[k], scores[k + 1]);
        std::swap(names[k], names[k + 1]);
        swapped = true;
      }
    }
  }
  WRITEBLT(d, file, d.st.BLTPATH, scores, names);
}

void SHOW_BLT(Door& d, const std::string& ask) {
  CLRSCRN(d, 0);
  if (platform::upper(ask) == "Y") {
    DIS_PLAY(d, "                Would you like to see the Top Ten List? [Y/n] > ",
             {.fg = 14, .row = 11, .col = 1});
    std::string answer = IN_PUT(d, {.maxlen = 1, .echofg = 10, .autoenter = 1, .promptfg = 11});
    if (platform::upper(answer) == "N") return;
  }
  std::string file = list_name(d);
  std::string bytes;
  if (d.p.files.read(file, bytes)) {
    if (bytes.size() < kDamagedBelow) {
      d.p.files.remove(file);
      OUT_PUT(d, 2);
      DIS_PLAY(d, "Sorry, couldn't find the Top Ten List!",
               {.fg = 12, .beep = 1, .newline = 1, .centre = 1});
      ENTER(d);
      return;
    }
    std::vector<std::string> lines = platform::text_lines(bytes);
    d.st.BLTPATH = lines.empty() ? std::string() : lines[0];
  }
  std::string bulletin;
  if (!d.p.files.read(bulletin_paths(d.p.files, d.st.BLTPATH).plain, bulletin))
    throw platform::RuntimeError(platform::Error::kFileNotFound, 0);
  show_bulletin(d, bulletin);
}

void show_bulletin(Door& d, const std::string& bulletin) {
  CLRSCRN(d, 0);
  static const int kColour[15] = {0, 15, 10, 14, 12, 11, 11, 11, 11, 11, 11, 11, 11, 11, 14};
  std::vector<std::string> lines = platform::text_lines(bulletin);
  for (size_t i = 0; i < lines.size() && i < 14; ++i)
    DIS_PLAY(d, lines[i], {.fg = kColour[i + 1], .newline = 1});
  ENTER(d);
}

}  // namespace dv::door

/*
 * Turns settled acts, rosters and the score history into a plain bulletin, a coloured one and a
 * web page. news_line() makes one sentence of each act, and all three outputs draw on the same
 * news_lines(), so they tell the same story. The bulletins take names as they are; the page passes
 * each through html(), which converts and escapes it. Most functions here only build strings, and
 * write_world_pages() is the one that stores them.
 */
#include "league/news.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "door/bulletin.h"
#include "game/data/numtext.h"
#include "platform/cp437.h"

namespace dv::league {

namespace {

std::string two(int v) {
  char buf[8];
  // The remainder keeps the number to two digits, which the small buffer relies on: 7 gives "07".
  std::snprintf(buf, sizeof buf, "%02d", v % 100);
  return buf;
}

std::string date_line(const platform::DateTime& t) {
  return "Last updated on " + two(t.month) + "-" + two(t.day) + "-" + std::to_string(t.year) +
         " at " + two(t.hour) + ":" + two(t.minute);
}

int centre(const std::string& text) {
  // The size is made an int before the subtraction, as an unsigned result would wrap for a text
  // over 80 long. A 30-character title gets (80 - 30) / 2 = 25 columns. The floor of 0 matters
  // because plain_news() uses the result as a count of blanks.
  int n = (80 - static_cast<int>(text.size())) / 2;
  return n > 0 ? n : 0;
}

const char* const kNoNews = "No god has yet acted against a god of another board.";

std::vector<std::string> news_lines(const std::vector<SettledAct>& news) {
  std::vector<std::string> lines;
  for (const SettledAct& a : news) lines.push_back(news_line(a));
  // The result is never empty, so the callers need no case of their own for a league without acts.
  if (lines.empty()) lines.push_back(kNoNews);
  return lines;
}

std::string title_of(const std::string& league) { return "League News - " + league; }

// Text for the page: CP437 shown as Unicode, HTML's own characters escaped.
std::string html(const std::string& cp437) {
  std::string out;
  // Converting before escaping is sound because every byte of a multi-byte UTF-8 character is 0x80
  // or more, so none of them can match a case below.
  for (char c : platform::cp437_to_utf8(cp437)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The chart's line colours, one per god of the five, found nowhere else on
// the page.
const char* const kLineColours[5] = {"#ff5555", "#55ff55", "#5555ff", "#ffaa00", "#ff55ff"};

// Draws the scores of up to five gods as an SVG with a legend. The gods are those leading `top`
// now; their past scores are looked up in the history by "God@BOARD", so the history entries must
// be written in that same form.
std::string chart(const std::vector<Placed>& top, const World& w) {
  const size_t gods = std::min<size_t>(top.size(), 5);
  const size_t points = w.history.size();
  constexpr int kWidth = 720, kHeight = 300, kLeft = 70, kRight = 20, kTop = 20, kBottom = 30;
  std::vector<std::vector<std::pair<size_t, int32_t>>> series(gods);
  // Starts at 1 and not 0 because y() divides by it, also when there is no history or no score
  // above 0.
  int32_t most = 1;
  for (size_t g = 0; g < gods; ++g) {
    const std::string who = top[g].god.name + "@" + top[g].board;
    // A god missing from a history entry gets no point there, and the line joins the neighbouring
    // points directly. The index i is kept with the score so that the points still stand at their
    // proper place.
    for (size_t i = 0; i < points; ++i)
      for (const ScorePoint::Entry& e : w.history[i].top)
        if (e.god == who) {
          series[g].push_back({i, e.score});
          most = std::max(most, e.score);
        }
  }
  // Spreads the points over 720 - 70 - 20 = 630 pixels: with ten points, number 3 stands at 70 +
  // 630 * 3 / 9 = 280 and number 9 at 700. A single point goes to the middle, 385, which also
  // avoids dividing by 0.
  auto x = [&](size_t i) {
    const int span = kWidth - kLeft - kRight;
    return kLeft + (points > 1 ? static_cast<int>(span * i / (points - 1)) : span / 2);
  };
  // SVG counts y downwards, so a higher score gives a smaller y. With `most` 400, a score of 100
  // lies at 20 + 187 = 207, 400 at 20 and 0 at 270, on the axis. Negative scores are drawn on the
  // axis too. The double keeps the product from overflowing.
  auto y = [&](int32_t score) {
    const double span = kHeight - kTop - kBottom;
    return kTop + static_cast<int>(span - span * std::max(0, score) / most);
  };
  std::string s = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                  std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
                  "\" role=\"img\" aria-label=\"Scores of the five best gods\">\n";
  s += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
       std::to_string(kHeight) + "\" fill=\"#000033\"/>\n";
  s += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(kHeight - kBottom) +
       "\" x2=\"" + std::to_string(kWidth - kRight) + "\" y2=\"" +
       std::to_string(kHeight - kBottom) + "\" stroke=\"#aaaaaa\"/>\n";
  s += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(kTop) + "\" x2=\"" +
       std::to_string(kLeft) + "\" y2=\"" + std::to_string(kHeight - kBottom) +
       "\" stroke=\"#aaaaaa\"/>\n";
  s += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + std::to_string(kTop + 10) +
       "\" text-anchor=\"end\" fill=\"#aaaaaa\" font-size=\"12\">" + std::to_string(most) +
       "</text>\n";
  s += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" +
       std::to_string(kHeight - kBottom) +
       "\" text-anchor=\"end\" fill=\"#aaaaaa\" font-size=\"12\">0</text>\n";
  s += "<text x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kHeight - 8) +
       "\" fill=\"#aaaaaa\" font-size=\"12\">the last " + std::to_string(points) +
       (points == 1 ? " packet" : " packets") + ", oldest first</text>\n";
  for (size_t g = 0; g < gods; ++g) {
    // Such a god has no line but still appears in the legend.
    if (series[g].empty()) continue;
    std::string pts;
    for (const auto& [i, score] : series[g])
      pts += (pts.empty() ? "" : " ") + std::to_string(x(i)) + "," + std::to_string(y(score));
    if (series[g].size() == 1)  // one point: a short level line, so it shows
      pts = std::to_string(x(series[g][0].first) - 6) + "," +
            std::to_string(y(series[g][0].second)) + " " +
            std::to_string(x(series[g][0].first) + 6) + "," +
            std::to_string(y(series[g][0].second));
    s += "<polyline fill=\"none\" stroke=\"" + std::string(kLineColours[g]) +
         "\" stroke-width=\"3\" points=\"" + pts + "\"/>\n";
  }
  s += "</svg>\n<ul class=\"legend\">\n";
  // The same index picks the colour as for the lines above, which ties each name to its line;
  // `gods` is at most 5, the length of the colour table.
  for (size_t g = 0; g < gods; ++g)
    s += "<li><span class=\"swatch\" style=\"background:" + std::string(kLineColours[g]) +
         "\"></span>" + html(top[g].god.name + "@" + top[g].board) + "</li>\n";
  return s + "</ul>\n";
}

std::string god_rows(const std::vector<RosterGod>& gods) {
  std::string s;
  // Only the name and faith need html(); the numbers and the fixed standing words hold no
  // character that HTML treats as its own.
  for (const RosterGod& g : gods)
    s += "<tr><td>" + html(g.name) + "</td><td>" + html(g.faith) + "</td><td class=\"n\">" +
         std::to_string(g.followers) + "</td><td class=\"n\">" + std::to_string(g.score) +
         "</td><td>" + standing_word(g.standing) + "</td></tr>\n";
  return s;
}

const char* const kStyle =
    "body{background:#000000;color:#aaaaaa;font-family:monospace;margin:2em;}\n"
    "h1{color:#ffff55;font-size:2em;margin:0 0 .2em 0;}\n"
    "h2{color:#55ffff;font-size:1.2em;margin:1.5em 0 .5em 0;}\n"
    "p.date{color:#00aa00;margin:0;}\n"
    "table{border-collapse:collapse;}\n"
    "td,th{padding:.1em .8em;text-align:left;}\n"
    "th{color:#ffffff;border-bottom:1px solid #aaaaaa;}\n"
    "td.n{text-align:right;}\n"
    "ul.legend{list-style:none;padding:0;}\n"
    ".swatch{display:inline-block;width:2em;height:.6em;margin-right:.6em;}\n";

}  // namespace

std::string news_line(const SettledAct& a) {
  const game::FarNotice& n = a.settled;
  const std::string by = n.act.by + "@" + a.by_board;
  const std::string to = n.act.to.god + "@" + n.act.to.board;
  // Work and respect are told in full here; only a miracle goes on to the lines below, where
  // `took`, `lost` and the outcome come in.
  switch (n.act.kind) {
    case game::ActKind::kWork:
      return by + " worked with " + to + ":" + game::integer_text(n.act.followers) +
             " followers for him";
    case game::ActKind::kRespect:
      return by + " showed " + to + " respect";
    case game::ActKind::kMiracle:
      break;
  }
  if (!n.took) return by + "'s miracle found " + to + " already dead";
  // No blank is put before integer_text() because the number brings its own, as the example in
  // news.h shows.
  std::string line = by + "'s miracle cost " + to + game::integer_text(n.lost) + " followers";
  // The outcome only adds to the sentence: a kill gives "Athena@ALPHA's miracle cost Hermes@BETA
  // 312 followers, and killed him".
  switch (n.act.outcome) {
    case game::Outcome::kNone:
      break;
    case game::Outcome::kKilled:
      line += ", and killed him";
      break;
    case game::Outcome::kBanished:
      line += ", and banished him";
      break;
    case game::Outcome::kEluded:
      line += "; he eluded the kill";
      break;
    case game::Outcome::kSpared:
      line += "; the banishment failed";
      break;
  }
  return line;
}

std::string plain_news(const std::string& league, const std::vector<SettledAct>& news,
                       const platform::DateTime& when) {
  // The rule is one short of the 80 columns that centre() reckons with.
  const std::string title = title_of(league), date = date_line(when), rule(79, '=');
  std::string s = std::string(centre(title), ' ') + title + "\r\n" +
                  std::string(centre(date), ' ') + date + "\r\n" + rule + "\r\n";
  for (const std::string& line : news_lines(news)) s += " " + line + "\r\n";
  return s + rule + "\r\n";
}

std::string colour_news(const std::string& league, const std::vector<SettledAct>& news,
                        const platform::DateTime& when) {
  const std::string esc = "\x1b", title = title_of(league), date = date_line(when);
  const std::string rule = esc + "[1;33;40m" + std::string(79, '\xCD') + "\r\n";
  // ANSI sequences take the place of the plain twin's blanks: "[1;37;40m" sets bright white on
  // black, and "[nC" moves the cursor n columns right. The byte 0xCD in the rule is CP437's double
  // horizontal line.
  std::string s = esc + "[1;37;40m" + esc + "[" + std::to_string(centre(title)) + "C" + title +
                  "\r\n" + esc + "[1;32;40m" + esc + "[" + std::to_string(centre(date)) + "C" +
                  date + "\r\n" + rule;
  bool first = true;
  for (const std::string& line : news_lines(news)) {
    // The first line, the newest act, is bright red and the others bright cyan. The move by one
    // column matches the leading blank of the plain bulletin.
    s += esc + (first ? "[1;31;40m" : "[1;36;40m") + esc + "[1C" + line + "\r\n";
    first = false;
  }
  return s + rule;
}

std::string standings_page(const LeagueConfig& c, const LeagueState& s,
                           const std::vector<RosterGod>& own, const World& w,
                           const platform::DateTime& when) {
  // One ranking serves both the table and the chart, so the chart's five gods are the table's
  // first five.
  const std::vector<Placed> top = league_top_ten(c, s, own);
  const std::string name = html(c.name);
  std::string p =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      name + " - League Standings</title>\n<style>\n" + kStyle +
      "</style>\n</head>\n<body>\n<h1>" + name + "</h1>\n<p class=\"date\">" +
      html(date_line(when)) + " by board " + html(c.board) + "</p>\n";
  p +=
      "<h2>League Top Ten</h2>\n<table class=\"top\">\n<tr><th>#</th><th>God</th><th>Board</th>"
      "<th>Score</th></tr>\n";
  for (size_t i = 0; i < top.size(); ++i)
    p += "<tr><td>" + std::to_string(i + 1) + "</td><td>" + html(top[i].god.name) +
         "</td><td>" + html(top[i].board) + "</td><td class=\"n\">" +
         std::to_string(top[i].god.score) + "</td></tr>\n";
  p += "</table>\n<h2>The five best gods' scores</h2>\n" + chart(top, w);
  p += "<h2>Recent acts between boards</h2>\n<ol class=\"news\">\n";
  for (const std::string& line : news_lines(w.news)) p += "<li>" + html(line) + "</li>\n";
  p += "</ol>\n<h2>Each board's gods</h2>\n";
  auto board = [&](const std::string& id, const std::vector<RosterGod>& gods) {
    p += "<h3>" + html(id) +
         "</h3>\n<table>\n<tr><th>God</th><th>Followers' name</th>"
         "<th>Followers</th><th>Score</th><th>Standing</th></tr>\n" +
         god_rows(gods) + "</table>\n";
  };
  // The caller's own gods come first, then the boards in the order the state holds them.
  board(c.board, own);
  for (const BoardState& b : s.boards) board(b.id, b.gods);
  return p + "</body>\n</html>\n";
}

void write_world_pages(platform::Files& files, const LeagueConfig& c, const LeagueState& s,
                       const std::vector<RosterGod>& own, const World& w,
                       const platform::DateTime& when) {
  // All three get the same `when`, so their dates agree. The plain bulletin is also the file that
  // GameLink::news() hands to the game.
  files.replace(kNewsFile, plain_news(c.name, w.news, when));
  files.replace(door::colour_name(kNewsFile), colour_news(c.name, w.news, when));
  files.replace(kPageFile, standings_page(c, s, own, w, when));
}

}  // namespace dv::league

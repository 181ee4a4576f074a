/*
 * Keeps game results as text, one tab-separated line a game: date, game number, dictionary, player
 * count, a name and score for each player, then the winners' names. append_fame builds such a line
 * with fame_line and adds it to kFameFile. read_fame goes through the file with parse_fame_line,
 * collecting the entries and the numbers of the lines that do not parse, so one bad line does not
 * cost the others.
 */
#include "store/hall_of_fame.h"

#include <charconv>
#include <cstdio>

#include "platform/clock.h"
#include "platform/files.h"
#include "store/text.h"

namespace {

// The file is a few hundred bytes a game; a larger one is read this far.
constexpr std::size_t kMaxFameBytes = 16 << 20;

// A field's text with the characters that would break the line made blanks.
std::string field(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // 0x1A is the DOS end-of-file mark, which can end a text file early for a reader that honours
    // it.
    if (c == '\t' || c == '\n' || c == '\r' || c == '\x1a') c = ' ';
  }
  return out;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    std::size_t tab = line.find('\t');
    // Without a further tab this takes the whole rest, so an empty line gives one empty field and
    // "a\t" gives two. The views point into the caller's text, which must outlive them.
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

std::optional<int> number(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character that does not fit, so "12x" is refused only by
  // the end check; a number too large for int sets the error.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

bool date_shape(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

std::string fame_date(const LocalTime& date) {
  char text[16];
  // The remainders hold each part to its width, giving the ten characters date_shape expects.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
  return text;
}

std::string fame_line(const FameEntry& entry) {
  std::string line = field(entry.date) + '\t' + std::to_string(entry.game) + '\t' + field(entry.dictionary) +
                     '\t' + std::to_string(entry.players.size());
  for (const FamePlayer& p : entry.players) line += '\t' + field(p.name) + '\t' + std::to_string(p.score);
  for (const std::string& w : entry.winners) line += '\t' + field(w);
  return line + '\n';
}

std::optional<FameEntry> parse_fame_line(std::string_view line) {
  const std::vector<std::string_view> f = split_tabs(line);
  if (f.size() < 4) return std::nullopt;
  FameEntry e;
  auto game = number(f[1]);
  auto count = number(f[3]);
  if (!date_shape(f[0]) || !game || *game < 1 || !count || *count < 1 || *count > 4) return std::nullopt;
  const std::size_t n = static_cast<std::size_t>(*count);
  // Up to n winners may follow the players: two players make 8 to 10 fields. This also keeps the
  // indexes below in range.
  if (f.size() < 4 + 2 * n || f.size() > 4 + 3 * n) return std::nullopt;
  e.date = f[0];
  e.game = *game;
  e.dictionary = f[2];
  for (std::size_t i = 0; i < n; ++i) {
    auto score = number(f[5 + 2 * i]);
    if (f[4 + 2 * i].empty() || !score) return std::nullopt;
    e.players.push_back({std::string(f[4 + 2 * i]), *score});
  }
  for (std::size_t i = 4 + 2 * n; i < f.size(); ++i) {
    bool played = false;
    // Exact comparison works because fame_line blanks players' and winners' names alike.
    for (const FamePlayer& p : e.players) played = played || p.name == f[i];
    if (!played) return std::nullopt;  // a winner who did not play
    e.winners.emplace_back(f[i]);
  }
  return e;
}

bool append_fame(const FameEntry& entry, std::string* why) {
  return files::append_text(kFameFile, fame_line(entry), why);
}

FameFile read_fame() {
  FameFile fame;
  auto text = files::read_text(kFameFile, kMaxFameBytes, &fame.problem);
  if (!text) return fame;
  std::string_view rest = *text;
  int line_number = 0;
  while (!rest.empty()) {
    std::string_view line = take_line(rest);
    // Counted before parsing, so bad_lines holds positions in the file, from 1.
    ++line_number;
    if (auto entry = parse_fame_line(line)) {
      fame.entries.push_back(std::move(*entry));
    } else {
      fame.bad_lines.push_back(line_number);
    }
  }
  return fame;
}

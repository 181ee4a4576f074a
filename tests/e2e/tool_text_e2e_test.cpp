// The sysop's tools on a door directory whose names, words and lines carry
// terminal sequences and code page 437 letters: under a UTF-8 locale the
// letters arrive as UTF-8 and nothing reaches the terminal as a control
// byte; under the C locale every control byte, C1 included, is a '?'; JSON
// escapes instead.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "e2e/door_games.h"

namespace {

// An OSC 52 clipboard write, a screen clear, a bell, and 0x9B, which the
// Linux console outside UTF-8 mode reads as CSI; 0x9B is also code page
// 437's cent sign.
constexpr const char* kHostileName = "\x1b]52;c;SGk=\x07Z\x9b" "2J\x1b[2J\x7f";
constexpr const char* kHostileHistory = "Pwned \x1b]52;c;SGk=\x07 \x9b" "31m Paid 5\x9b\r\n";

// What the tool shows under the locale, on the door's frozen clock.
std::string run_tool(const std::string& locale, const std::string& tool, const std::string& args) {
  return run_command("LC_ALL=" + locale + " LANG= TZ=UTC VORMELIN_CLOCK='" + kDoorMoment + "' " + tool + " " + args).out;
}

// The first byte a terminal would act on (C0 but line feed, DEL, and C1,
// raw or as a UTF-8 character from U+0080 to U+009F), as its offset;
// npos when there is none.
std::size_t first_control(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b < 0x20 && b != '\n') || b == 0x7F) return i;
    if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return i;
  }
  return std::string::npos;
}

bool valid_utf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

class ToolText : public ::testing::Test {
 protected:
  ToolText() {
    prepare_door(dir_, {"ALICE"});
    GameRecord g = planned_game({"ALICE", "BOB"});
    set_text(g.slots[1].name, kHostileName);
    store_game_file(dir_, 1, g, kHostileHistory);
    // A second word list with a screen clear in a line and in its
    // description, for both tools' checks.
    dir_.write("vormel.cfg", "n\r\n\r\n\r\n\r\nY\r\n2\r\nTEST.DIC\r\nTest Words\r\nBAD.DIC\r\nBad\x1b[5m\x9b\r\n");
    dir_.write("BAD.DIC", "CAT\r\nDO\x1b[2J\x9bG\r\n");
  }
  std::string sysop(const std::string& locale, const std::string& args) const {
    return run_tool(locale, VORMSYSOP_BINARY, "-d '" + dir_.path() + "' " + args);
  }
  std::string dict(const std::string& locale) const {
    return run_tool(locale, VORMDICT_BINARY, "check '" + dir_.file("BAD.DIC") + "'");
  }

  DoorDir dir_;
};

TEST_F(ToolText, UnderUtf8TheLettersShowAndNoControlByteGoesOut) {
  struct Case {
    const char* args;
    std::string shown;  // what of the name, list line or description it shows
  } cases[] = {
      // The short list cuts the name to its share of the line.
      {"list", "?]52;c;SGk=?Z\u00a2" "2J"},
      {"list --wide", "?]52;c;SGk=?Z\u00a2" "2J?[2J?"},
      {"show 1", "?]52;c;SGk=?Z\u00a2" "2J?[2J?"},
      {"check", "BAD.DIC:2: \"DO?[2J\u00a2G\""},
  };
  for (const Case& c : cases) {
    const std::string out = sysop("C.UTF-8", c.args);
    EXPECT_EQ(first_control(out), std::string::npos) << c.args << ":\n" << out;
    EXPECT_TRUE(valid_utf8(out)) << c.args << ":\n" << out;
    // A 0x9B is the cent sign.
    EXPECT_NE(out.find(c.shown), std::string::npos) << c.args << ":\n" << out;
  }
  const std::string shown = sysop("C.UTF-8", "show 1");
  EXPECT_NE(shown.find("Pwned ?]52;c;SGk=? \u00a2" "31m Paid 5\u00a2\n"), std::string::npos) << shown;
  const std::string checked = dict("C.UTF-8");
  EXPECT_EQ(first_control(checked), std::string::npos) << checked;
  EXPECT_NE(checked.find("\"DO?[2J\u00a2G\""), std::string::npos) << checked;
}

TEST_F(ToolText, OutsideUtf8EveryControlByteIsAQuestionMark) {
  struct Case {
    const char* args;
    std::string shown;
  } cases[] = {
      {"list", "?]52;c;SGk=?Z?2J"},
      {"list --wide", "?]52;c;SGk=?Z?2J?[2J?"},
      {"show 1", "?]52;c;SGk=?Z?2J?[2J?"},
      {"check", "BAD.DIC:2: \"DO?[2J?G\""},
  };
  for (const Case& c : cases) {
    const std::string out = sysop("C", c.args);
    EXPECT_EQ(first_control(out), std::string::npos) << c.args << ":\n" << out;
    for (char b : out) {
      EXPECT_FALSE(static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) < 0xA0) << c.args;
    }
    EXPECT_NE(out.find(c.shown), std::string::npos) << c.args << ":\n" << out;
  }
  const std::string checked = dict("C");
  EXPECT_EQ(first_control(checked), std::string::npos) << checked;
  EXPECT_NE(checked.find("\"DO?[2J?G\""), std::string::npos) << checked;
}

TEST_F(ToolText, JsonEscapesTheNameAndKeepsItsLetters) {
  for (const char* locale : {"C", "C.UTF-8"}) {
    const std::string out = sysop(locale, "list --json");
    EXPECT_EQ(first_control(out), std::string::npos) << out;
    const nlohmann::json doc = nlohmann::json::parse(out);
    EXPECT_EQ(doc["games"][0]["players"][1]["name"], "\x1b]52;c;SGk=\x07Z\u00a2" "2J\x1b[2J\x7f") << locale;
  }
}

TEST_F(ToolText, ShowAnsiSendsTheScreenButNoSequenceFromTheFiles) {
  const std::string out = sysop("C.UTF-8", "show 1 --ansi");
  EXPECT_NE(out.find("\x1b["), std::string::npos);  // the caller's screen itself
  EXPECT_EQ(out.find("\x1b]52"), std::string::npos);
  EXPECT_EQ(out.find('\x07'), std::string::npos);
  // The history as a code page 437 terminal shows it: letters as they are.
  EXPECT_NE(out.find("Pwned ?]52;c;SGk=? \x9b" "31m Paid 5\x9b\n"), std::string::npos);
}

}  // namespace

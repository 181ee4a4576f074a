// vormel.cfg as any file a sysop (or a damaged disk) may leave: read it, then
// create a game with the dictionaries it offers, so every field the reader
// fills is also used the way the door uses it.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "lobby/create.h"
#include "startup/config.h"
#include "store/game_store.h"
#include "store/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzDoor door;
  Visit& v = door.v;
  fuzz::write_file("vormel.cfg", std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    read_config(v);
  } catch (const EndVisit&) {
    fuzz::fail("a configuration file that exists was refused as missing");
  }
  for (const DictionaryEntry& d : v.config.dictionaries) {
    fuzz::check_terminated(d.file_name, "dictionary file name lost its terminator");
    fuzz::check_terminated(d.description, "dictionary description lost its terminator");
  }

  set_text(v.caller.name, "FUZZ");
  v.today = 34000;
  // Create: yes, 2 to 4 players, the first dictionary, wait for players.
  door.term.push_keys("y2412345n");
  try {
    create_game(v);
  } catch (const EndVisit&) {
    // The scripted caller runs out of keys at the last "press a key".
  }
  GameRecord g{};
  const std::string bytes = fuzz::read_file("GAME001.DAT");
  fuzz::check(decode_record(bytes, g), "the created game file is not a valid record");
  fuzz::check(g.dictionary >= 1 && g.dictionary <= 5, "the game got a dictionary that does not exist");
  const std::string history = fuzz::read_file("GAME001.HIS");
  const std::string_view description = text_of(v.config.dictionaries[g.dictionary - 1].description);
  fuzz::check(history.find(std::string("Dictionary to Use : \r\n")) != std::string::npos,
              "the history lacks its dictionary line");
  fuzz::check(history.find(std::string(description)) != std::string::npos,
              "the history lacks the dictionary's description");
  return 0;
}

// vormelin.ini as any file a sysop (or a damaged disk) may leave: whatever it
// holds, every setting ends up inside its range (a bad value keeps the
// default), the robot names are one to three terminated names that are safe
// to show, and every note is text that is safe to show on the console.
#include <string>

#include "fuzz_support.h"
#include "startup/settings.h"
#include "store/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzDoor door;
  fuzz::write_file("vormelin.ini", std::string_view(reinterpret_cast<const char*>(data), size));
  const SettingsRead got = read_settings();
  const Settings& s = got.settings;
  fuzz::check(s.door.idle_ms >= 0 && s.door.idle_ms <= 1440 * 60000, "idle limit out of range");
  fuzz::check(s.robot.name_count >= 1 && s.robot.name_count <= kMaxRobotNames, "robot name count out of range");
  for (int i = 0; i < kMaxRobotNames; ++i) {
    fuzz::check_terminated(s.robot.names[i], "robot name lost its terminator");
    const std::string_view name = text_of(s.robot.names[i]);
    fuzz::check((i < s.robot.name_count) == !name.empty(), "robot names and their count disagree");
    for (char c : name) {
      auto b = static_cast<unsigned char>(c);
      fuzz::check(b >= 0x20 && b != 0x7F && b != 0xFF, "robot name holds a byte that is not safe to show");
    }
  }
  fuzz::check(s.robot.strength == RobotStrength::weak || s.robot.strength == RobotStrength::medium ||
                  s.robot.strength == RobotStrength::strong,
              "strength out of range");
  fuzz::check(s.robot.join_after_days >= 0, "negative join_after_days");
  for (const std::string& note : got.notes) {
    fuzz::check(!note.empty(), "an empty note");
    for (char c : note) {
      auto b = static_cast<unsigned char>(c);
      fuzz::check(b >= 0x20 && b != 0x7F && b != 0xFF, "a note holds a byte that is not safe to show");
    }
  }
  return 0;
}

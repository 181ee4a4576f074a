// The soak's command-line helper for tests/soak/run.sh:
//
//   soak_check check DOOR_DIR JOURNAL_DIR "ROBOT,ROBOT"
//       the invariants of soak_checker.h over the door directory and every
//       journal file in JOURNAL_DIR; prints the run's figures and every
//       finding; exit status 1 when there is any
//   soak_check json FILE...
//       each file holds one JSON document; exit status 1 names those that do not
//   soak_check moment
//       the door's moment now, "YYYY-MM-DD hh:mm:ss", for VORMELIN_CLOCK
//       (SOAK_T0_MS and SOAK_DAY_MS as the callers read them)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "soak/soak_checker.h"
#include "soak/soak_clock.h"

namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int usage() {
  std::cerr << "usage: soak_check check DOOR_DIR JOURNAL_DIR ROBOTS | json FILE... | moment\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  if (command == "moment" && argc == 2) {
    const char* t0 = std::getenv("SOAK_T0_MS");
    const char* day = std::getenv("SOAK_DAY_MS");
    if (t0 == nullptr || day == nullptr || std::atoll(day) <= 0) return usage();
    std::cout << soak_moment(real_ms(), std::atoll(t0), std::atoll(day)).clock << "\n";
    return 0;
  }
  if (command == "json" && argc >= 3) {
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
      std::string why;
      if (!valid_json(read_text(argv[i]), &why)) {
        std::cout << argv[i] << ": not JSON: " << why << "\n";
        ++bad;
      }
    }
    return bad == 0 ? 0 : 1;
  }
  if (command == "check" && argc == 5) {
    std::string journal;
    std::vector<fs::path> parts;
    for (const auto& e : fs::directory_iterator(argv[3])) parts.push_back(e.path());
    std::sort(parts.begin(), parts.end());
    for (const fs::path& p : parts) journal += read_text(p);
    std::vector<std::string> robots;
    std::stringstream names(argv[4]);
    for (std::string name; std::getline(names, name, ',');) robots.push_back(name);
    const SoakCheck result = check_soak(argv[2], journal, robots);
    for (const auto& [name, value] : result.figures) std::cout << "  " << name << ": " << value << "\n";
    for (const std::string& f : result.findings) std::cout << "FINDING: " << f << "\n";
    std::cout << (result.findings.empty() ? "every invariant holds\n"
                                          : std::to_string(result.findings.size()) + " findings\n");
    return result.findings.empty() ? 0 : 1;
  }
  return usage();
}

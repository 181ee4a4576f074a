// League boards for tests: each a scratch door directory with its own key,
// outbound and secure inbound, and a mailer stand-in that carries what one
// board's outbound lists for another into that board's inbound, as binkd
// does with a '^' file list (the file is sent, then deleted).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "league/exchange.h"
#include "league/keys.h"
#include "store/settings.h"
#include "support/door_dir.h"

struct LeagueBoard {
  LeagueBoard(const char* tag, const char* address);
  DoorDir dir{false};
  LeagueSettings league;
  SigningKey key;
  std::string inbound() const { return dir.path() + "/in"; }
  std::string outbound() const { return dir.path() + "/outb"; }
  // This board's entry for another board's [peers].
  PeerSettings as_peer() const;
  // Lines the last run logged.
  std::vector<std::string> log;
  // The messages its runs applied, as "FROM:kind:body".
  std::vector<std::string> applied;
};

// Makes every board a peer of every other.
void make_peers(const std::vector<LeagueBoard*>& boards);

// One `vormsysop league` run on the board, in its directory, with `apply`
// (by default: record the message in `applied` and take it), its local
// date and time `clock` in the packets' form (0: none).
LeagueRunReport run_board(LeagueBoard& board, std::uint16_t today, std::int64_t now,
                          std::function<ApplyResult(const PeerSettings&, const LeagueMessage&)> apply = {},
                          std::uint64_t clock = 0);

// The packet files `from` has listed for `to` in its outbound (paths), in
// the order listed.
std::vector<std::string> listed_packets(const LeagueBoard& from, const LeagueBoard& to);
// Carries them into `to`'s inbound and deletes them and the list, as the
// mailer does; returns how many. Each is kept in `carried` when given.
int carry(const LeagueBoard& from, const LeagueBoard& to, std::vector<std::string>* carried = nullptr);
// Puts packet bytes into the board's inbound under `name`.
void drop_in_inbound(const LeagueBoard& board, const std::string& name, const std::string& bytes);
// Runs `f` with the board's directory as the current one.
void in_board(const LeagueBoard& board, const std::function<void()>& f);

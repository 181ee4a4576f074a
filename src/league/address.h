// FTN addresses (zone:net/node.point) and where a BinkleyTerm-style outbound
// keeps the files for one: the mailer's own rules, so that binkd (or any
// mailer of that kind) finds what the door attaches for a peer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct FtnAddress {
  int zone = 0;   // 1 to 32767
  int net = 0;    // 0 to 32767
  int node = 0;   // 0 to 32767
  int point = 0;  // 0 to 32767; 0 is the node itself
};

// "99:1/2" or "99:1/2.3"; nothing for any other text.
std::optional<FtnAddress> parse_ftn_address(std::string_view text);
std::string ftn_address_text(const FtnAddress& a);

// The outbound path of the peer's file list without its extension, given the
// outbound of this board's own zone: outb/0001000a for 99:1/10 in our zone,
// outb.02a/0001000a in zone 42, and outb/0001000a.pnt/00000003 for its point
// 3. The mailer's busy flag is the same name with .bsy, the file list .flo.
std::string bso_base(std::string_view outbound, int own_zone, const FtnAddress& peer);

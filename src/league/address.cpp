/*
 * Reads FTN address text into numbers, writes it back, and builds a peer's outbound path from it;
 * the parsing helpers each cut what they match off the front of one view, so their order is the
 * grammar.
 */
#include "league/address.h"

#include <cstdio>

namespace {

// A decimal number of 1 to 5 digits, at most 32767, taken from the front.
bool take_number(std::string_view& text, int& out) {
  std::size_t n = 0;
  int value = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') {
    // A sixth digit is refused before it is added, so the value cannot overflow; leading zeros
    // count, so 000001 fails.
    if (n == 5) return false;
    value = value * 10 + (text[n] - '0');
    ++n;
  }
  if (n == 0 || value > 32767) return false;
  text.remove_prefix(n);
  out = value;
  return true;
}

bool take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<FtnAddress> parse_ftn_address(std::string_view text) {
  FtnAddress a;
  if (!take_number(text, a.zone) || a.zone == 0 || !take(text, ':') || !take_number(text, a.net) ||
      !take(text, '/') || !take_number(text, a.node)) {
    return std::nullopt;
  }
  // A dot needs a number after it: 99:1/2. is refused, while 99:1/2.0 reads the same as 99:1/2.
  if (take(text, '.') && !take_number(text, a.point)) return std::nullopt;
  if (!text.empty()) return std::nullopt;
  return a;
}

std::string ftn_address_text(const FtnAddress& a) {
  char text[32];
  if (a.point != 0) {
    std::snprintf(text, sizeof text, "%d:%d/%d.%d", a.zone, a.net, a.node, a.point);
  } else {
    std::snprintf(text, sizeof text, "%d:%d/%d", a.zone, a.net, a.node);
  }
  return text;
}

std::string bso_base(std::string_view outbound, int own_zone, const FtnAddress& peer) {
  // Trailing slashes go first so that a zone suffix joins the folder's name: outb/ gives outb.02a,
  // not outb/.02a.
  std::string base(outbound);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  char part[32];
  if (peer.zone != own_zone) {
    // Three hex digits are the least, not the most: zone 4096 gives .1000.
    std::snprintf(part, sizeof part, ".%03x", peer.zone);
    base += part;
  }
  std::snprintf(part, sizeof part, "/%04x%04x", peer.net, peer.node);
  base += part;
  if (peer.point != 0) {
    std::snprintf(part, sizeof part, ".pnt/%08x", peer.point);
    base += part;
  }
  return base;
}

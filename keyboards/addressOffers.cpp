// The offers of an address field: '@', common domains and domain endings.
#include "keyboards/addressOffers.h"

#include <algorithm>

namespace {

// Chat and mail providers whose addresses are common, most used first.
constexpr std::string_view domains[] = {"gmail.com", "jabber.org", "outlook.com", "yahoo.com", "hotmail.com",
                                        "xmpp.jp",   "jabber.de",  "disroot.org", "icloud.com", "web.de"};
constexpr std::string_view endings[] = {".com", ".org", ".net", ".de", ".fr", ".it", ".es", ".jp"};

// Only printable ASCII other than the blank counts. Any other character means no offers at all.
bool plainAddressCharacter(char32_t c) { return c > U' ' && c < 0x7F; }

// Skips duplicates and stops at limit, so the order of the calls decides which offers are kept.
void add(std::vector<std::string>& list, std::string_view offer, size_t limit) {
  if (list.size() < limit && std::find(list.begin(), list.end(), offer) == list.end()) list.emplace_back(offer);
}

}  // namespace

namespace addressOffers {

std::vector<std::string> offers(std::u32string_view before, size_t limit) {
  std::vector<std::string> found;
  if (before.empty() || !std::all_of(before.begin(), before.end(), plainAddressCharacter)) return found;
  const size_t at = before.rfind(U'@');
  if (at == std::u32string_view::npos) {
    add(found, "@", limit);
    return found;
  }
  // Two '@' in the text give no offers.
  if (before.find(U'@') != at) return found;
  // Each character was checked as ASCII, so each becomes one byte.
  const std::string domain(before.begin() + static_cast<std::ptrdiff_t>(at) + 1, before.end());
  const size_t dot = domain.rfind('.');
  if (dot == std::string::npos) {
    for (std::string_view name : domains) {
      // Only domains longer than the typed part are offered: "x@ja" gives "jabber.org" and
      // "jabber.de", while a finished "gmail" stays. An empty domain matches all of them.
      if (name.size() > domain.size() && name.substr(0, domain.size()) == domain) add(found, name, limit);
    }
    // Right after '@' only the domains are offered, not the endings.
    if (!domain.empty()) {
      for (std::string_view ending : endings) add(found, ending, limit);
    }
    return found;
  }
  // After a dot: the endings that begin with what follows it.
  const std::string_view typed = std::string_view(domain).substr(dot);
  for (std::string_view ending : endings) {
    if (ending.size() > typed.size() && ending.substr(0, typed.size()) == typed) add(found, ending, limit);
  }
  return found;
}

// Tries the longest overlap first. With before "x@gm" and offer "gmail.com", overlaps 4 and 3 fail
// and 2 matches "gm", so "ail.com" is inserted.
std::string insertion(std::u32string_view before, std::string_view offer) {
  for (size_t overlap = std::min(before.size(), offer.size()); overlap > 0; --overlap) {
    const std::u32string_view tail = before.substr(before.size() - overlap);
    if (std::equal(tail.begin(), tail.end(), offer.begin(), [](char32_t a, char b) { return a == static_cast<unsigned char>(b); })) {
      return std::string(offer.substr(overlap));
    }
  }
  // When no overlap is found, the whole offer is inserted.
  return std::string(offer);
}

}  // namespace addressOffers

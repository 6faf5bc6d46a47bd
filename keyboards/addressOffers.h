// What the completion strip offers in an address field (user@domain): the '@' while the user part
// is typed, then common domains and the common domain endings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace addressOffers {

// The offers for the text before the cursor, at most limit of them: "@" after a user part, then
// domains that begin with the letters after '@', and the endings (".com", ...) after a domain's
// name or after its dot. None for an empty text or one with a blank.
std::vector<std::string> offers(std::u32string_view before, size_t limit);
// What taking offer inserts: the offer without the longest start of it that the text already ends
// with (no blank after it: an address goes on).
std::string insertion(std::u32string_view before, std::string_view offer);

}  // namespace addressOffers

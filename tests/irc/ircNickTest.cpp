// The nick rule: what a server could send as a nick passes, what would make a wrong target does not.
#include <gtest/gtest.h>

#include <string>

#include "irc/ircNick.h"

// The rows draw the line at both ends: exactly longestNick bytes passes and one more fails, and
// UTF-8 must be well formed (overlong forms, surrogates and Latin-1 bytes fail).
TEST(ircNick, acceptsWhatServersSendAndRefusesWhatWouldRedirectAMessage) {
  struct row {
    const char* what;
    std::string nick;
    bool plausible;
  };
  // Some well-formed characters are refused too: C1 controls, the line separator, the
  // right-to-left override and U+FFFD sent as such; Greek letters pass.
  const row rows[] = {
      {"a plain nick", "bob", true},
      {"IRC's special characters", "[x]_`{|}^-\\", true},
      {"UTF-8 bytes", "jos\xC3\xA9", true},
      {"the longest allowed", std::string(longestNick, 'n'), true},
      {"one byte longer", std::string(longestNick + 1, 'n'), false},
      {"empty", "", false},
      {"a blank inside", "ev il", false},
      {"a comma makes a list of targets", "bob,carol", false},
      {"a channel", "&bitlbee", false},
      {"another channel", "#room", false},
      {"a leading colon", ":bob", false},
      {"a control byte", std::string("a\x01" "b"), false},
      {"a NUL", std::string("a\0b", 3), false},
      {"DEL", "a\x7f", false},
      {"Greek letters", "\xCE\xB5\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7", true},
      {"an overlong 'o' that would read as bob", "b\xC1\xAF" "b", false},
      {"an overlong line feed", "a\xC0\x8A" "b", false},
      {"Latin-1 bytes that are not UTF-8", "jos\xE9", false},
      {"a surrogate", "a\xED\xA0\x80", false},
      {"a C1 control", "a\xC2\x85" "b", false},
      {"a line separator", "a\xE2\x80\xA8" "b", false},
      {"a right-to-left override", "\xE2\x80\xAE" "bob", false},
      {"a replacement character sent as such", "b\xEF\xBF\xBD" "b", false},
  };
  for (const row& r : rows) EXPECT_EQ(isPlausibleNick(r.nick), r.plausible) << r.what;
}

// The nick rule: what a server could send as a nick passes, what would make a wrong target does not.
#include <gtest/gtest.h>

#include <string>

#include "irc/ircNick.h"

TEST(ircNick, acceptsWhatServersSendAndRefusesWhatWouldRedirectAMessage) {
  struct row {
    const char* what;
    std::string nick;
    bool plausible;
  };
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
  };
  for (const row& r : rows) EXPECT_EQ(isPlausibleNick(r.nick), r.plausible) << r.what;
}

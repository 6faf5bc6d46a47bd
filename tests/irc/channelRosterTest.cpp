// The member list with its index: every change keeps the list in the order the members came and
// the index pointing at exactly the members the list holds.
#include <gmock/gmock.h>

#include <algorithm>
#include <list>
#include <random>
#include <string>
#include <vector>

#include "irc/channelRoster.h"

using testing::ElementsAre;

namespace {

// Only the nick and host are set; tests that add a nick again give the new entry a different host
// so the kept entry can be told apart.
channelMember memberCalled(const std::string& nick, const std::string& host = "h") {
  channelMember member;
  member.nick = nick;
  member.host = host;
  return member;
}

std::vector<std::string> nicksOf(const channelRoster& roster) {
  std::vector<std::string> nicks;
  for (const channelMember& member : roster.members()) nicks.push_back(member.nick);
  return nicks;
}

// Adding a nick that is already listed replaces the entry rather than adding a second one. Here
// carol is re-added with host "new", ends last, is found with the new host, and the size stays
// three.
TEST(channelRoster, keepsTheOrderOfArrivalAndMovesAMemberWhoComesAgainToTheEnd) {
  channelRoster roster;
  roster.add(memberCalled("carol"));
  roster.add(memberCalled("alice"));
  roster.add(memberCalled("bob"));
  roster.add(memberCalled("carol", "new"));
  EXPECT_THAT(nicksOf(roster), ElementsAre("alice", "bob", "carol"));
  ASSERT_NE(roster.find("carol"), nullptr);
  EXPECT_EQ(roster.find("carol")->host, "new");
  EXPECT_EQ(roster.size(), 3u);
}

TEST(channelRoster, findsAndRemovesOnlyExactlyTheSameNick) {
  channelRoster roster;
  roster.add(memberCalled("a"));
  roster.add(memberCalled("ab"));
  roster.add(memberCalled("Ab"));
  EXPECT_EQ(roster.find("AB"), nullptr);
  EXPECT_EQ(roster.find(""), nullptr);
  // "b" is a suffix of "ab" and "AB" differs from "Ab" only in case; neither removal may change
  // the list, so matching is exact and case-sensitive.
  roster.remove("b");
  roster.remove("AB");
  EXPECT_THAT(nicksOf(roster), ElementsAre("a", "ab", "Ab"));
  roster.remove("ab");
  EXPECT_THAT(nicksOf(roster), ElementsAre("a", "Ab"));
  EXPECT_EQ(roster.find("ab"), nullptr);
  ASSERT_NE(roster.find("Ab"), nullptr);
  // "Ab" is last in the list, so the change made through the pointer shows up in members().back().
  roster.find("Ab")->voice = true;
  EXPECT_TRUE(roster.members().back().voice) << "find gives the listed member itself, not a copy";
}

// Random joins, departures and mode changes over a few nicks, against a plain list walked from the
// front, as the parser kept its members before the index.
TEST(channelRoster, aLongRandomRunMatchesAPlainListWalkedFromTheFront) {
  channelRoster roster;
  std::list<channelMember> plain;
  // The fixed seed makes the run repeatable; 41 nicks over 20000 steps means each nick is added,
  // removed and toggled many times.
  std::mt19937 random(34);
  std::uniform_int_distribution<int> nickNumber(0, 40);
  std::uniform_int_distribution<int> action(0, 2);
  for (int step = 0; step < 20000; ++step) {
    const std::string nick = "n" + std::to_string(nickNumber(random));
    const auto inPlain = std::find_if(plain.begin(), plain.end(), [&](const channelMember& m) { return m.nick == nick; });
    switch (action(random)) {
      case 0:
        roster.add(memberCalled(nick, std::to_string(step)));
        // The plain list mirrors add: the old entry goes, and the new one is pushed at the back.
        if (inPlain != plain.end()) plain.erase(inPlain);
        plain.push_back(memberCalled(nick, std::to_string(step)));
        break;
      case 1:
        roster.remove(nick);
        if (inPlain != plain.end()) plain.erase(inPlain);
        break;
      default: {
        channelMember* found = roster.find(nick);
        ASSERT_EQ(found != nullptr, inPlain != plain.end()) << "step " << step;
        // Both copies get the same toggled value, so the final voice comparison also checks that
        // find reached the listed member.
        if (found != nullptr) found->voice = inPlain->voice = !inPlain->voice;
        break;
      }
    }
  }
  ASSERT_EQ(roster.size(), plain.size());
  auto expected = plain.begin();
  for (const channelMember& member : roster.members()) {
    EXPECT_EQ(member.nick, expected->nick);
    EXPECT_EQ(member.host, expected->host);
    EXPECT_EQ(member.voice, expected->voice);
    ++expected;
  }
}

}  // namespace

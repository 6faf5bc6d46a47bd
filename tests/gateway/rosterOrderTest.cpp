// The roster order and the splitting of rename texts, without a connection.
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "gateway/renameText.h"
#include "gateway/rosterIndex.h"
#include "gateway/rosterOrder.h"

namespace {

// A roster kept in order by its index, as the gateway keeps it.
struct indexedRoster {
  // Records are a std::list, whose iterators stay valid while other records are inserted; each new
  // record's iterator is handed to the index.
  std::list<contactRecord> records;
  rosterIndex index;

  // Gives the record before which nick belongs, with records.end() passed along as the position
  // past the last record.
  rosterIndex::position insertPoint(const std::u32string& nick) { return index.insertPoint(nick, records.end()); }
  void add(const std::u32string& nick) {
    // The id is the count before adding plus one, so ids start at 1 and differ; the third field is
    // left empty.
    const auto record = records.emplace(insertPoint(nick), static_cast<uint32_t>(records.size() + 1), nick, "");
    index.add(record);
  }
};

// Adds the nicks in the given order and returns them as the list then holds them.
std::vector<std::u32string> insertInTurn(const std::vector<std::u32string>& nicks) {
  indexedRoster roster;
  for (const std::u32string& nick : nicks) roster.add(nick);
  std::vector<std::u32string> order;
  for (const contactRecord& record : roster.records) order.push_back(record.nick);
  return order;
}

}  // namespace

TEST(rosterOrder, nicks_compare_by_code_point_case_sensitively_with_the_shorter_first) {
  struct row {
    const char* what;
    std::u32string a, b;
    bool aAfterB;
  };
  // Nicks compare code point by code point: 'B' is 0x42 and 'a' is 0x61, so "alice" sorts after
  // "Bob". A prefix sorts first, and 0x80000000 compares as unsigned, after 'a'.
  const row rows[] = {
      {"lower case after upper case", U"alice", U"Bob", true},
      {"upper case before lower case", U"Bob", U"alice", false},
      {"a prefix sorts first", U"al", U"alice", false},
      {"the longer sorts after its prefix", U"alice", U"al", true},
      {"equal nicks are not after each other", U"bob", U"bob", false},
      {"code points above 0xFF compare as numbers", U"\u0100", U"\u00ff", true},
      {"a code point above 0x7FFFFFFF is not negative", std::u32string(1, char32_t(0x80000000u)), U"a", true},
  };
  for (const row& r : rows) EXPECT_EQ(nickSortsAfter(r.a, r.b), r.aAfterB) << r.what;
}

TEST(rosterOrder, joins_of_carol_alice_bob_and_al_end_up_sorted) {
  EXPECT_EQ(insertInTurn({U"carol", U"alice", U"Bob"}), (std::vector<std::u32string>{U"Bob", U"alice", U"carol"}));
  EXPECT_EQ(insertInTurn({U"carol", U"alice", U"Bob", U"al"}),
            (std::vector<std::u32string>{U"Bob", U"al", U"alice", U"carol"}));
}

// An entry whose nick is already listed goes after the one listed, so the insert point for "bob"
// is "carol".
TEST(rosterOrder, a_new_entry_with_a_nick_already_listed_goes_after_it) {
  indexedRoster roster;
  roster.add(U"bob");
  roster.add(U"carol");
  const auto at = roster.insertPoint(U"bob");
  ASSERT_NE(at, roster.records.end());
  EXPECT_EQ(at->nick, U"carol");
}

TEST(renameText, gives_the_first_two_words_and_nothing_for_fewer) {
  struct row {
    const char* text;
    bool found;
    const char* oldNick;
    const char* newNick;
  };
  // Two words are needed; extra blanks between them are skipped and a third word is ignored, while
  // a trailing blank gives no second word.
  const row rows[] = {
      {"bob rob", true, "bob", "rob"},
      {"bob  rob extra", true, "bob", "rob"},
      {"bob ", false, "", ""},
      {"bob", false, "", ""},
      {" ", false, "", ""},
      {"", false, "", ""},
  };
  for (const row& r : rows) {
    std::optional<renameText> parsed = parseRenameText(r.text);
    ASSERT_EQ(parsed.has_value(), r.found) << "'" << r.text << "'";
    if (!parsed) continue;
    EXPECT_EQ(parsed->oldNick, r.oldNick);
    EXPECT_EQ(parsed->newNick, r.newNick);
  }
}

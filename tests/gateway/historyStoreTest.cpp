// The bounded keeping of history: the store of departed contacts' conversations and the
// memory budget over all layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gateway/departedConversations.h"
#include "gateway/historyBudget.h"
#include "text/textConversions.h"

namespace {

textLayout conversationSaying(const std::string& text) {
  textLayout layout(62, historyBudget::lineLimit);
  layout.addText(fromUtf8(text + "\n"), 0x000000FF);
  return layout;
}

std::string firstLine(const textLayout& layout) {
  const textLine& line = layout.lines.front();
  return line.runs.empty() ? std::string() : toNarrow(line.runs.front().text);
}

std::vector<std::string> nicks(departedConversations& store) {
  std::vector<std::string> out;
  for (const departedConversation& entry : store.conversations()) out.push_back(toNarrow(entry.nick));
  return out;
}

size_t sumOf(const std::vector<std::unique_ptr<textLayout>>& layouts) {
  size_t total = 0;
  for (const auto& layout : layouts) total += layout->storedBytes();
  return total;
}

// A number of conversation layouts, and the list of them that a trim of all of them takes.
struct conversationSet {
  std::vector<std::unique_ptr<textLayout>> layouts;
  std::vector<textLayout*> all;

  explicit conversationSet(int count) {
    for (int i = 0; i < count; ++i) {
      layouts.push_back(std::make_unique<textLayout>(62, historyBudget::lineLimit));
      all.push_back(layouts.back().get());
    }
  }
};

}  // namespace

TEST(departedConversations, gives_a_conversation_back_once_under_its_nick) {
  departedConversations store;
  store.keep(U"bob", {}, conversationSaying("bob: hello"));
  EXPECT_FALSE(store.take(U"Bob", {}).has_value()) << "nicks compare exactly";
  std::optional<textLayout> back = store.take(U"bob", {});
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(firstLine(*back), "bob: hello ");
  EXPECT_FALSE(store.take(U"bob", {}).has_value()) << "taken means forgotten";
  EXPECT_EQ(store.size(), 0u);
}

TEST(departedConversations, holds_at_most_its_capacity_and_lets_the_longest_kept_go_first) {
  departedConversations store(3);
  for (const char* nick : {"a", "b", "c", "d"}) store.keep(fromUtf8(nick), {}, conversationSaying(nick));
  EXPECT_EQ(nicks(store), (std::vector<std::string>{"b", "c", "d"}));
  // Keeping a nick again replaces its older conversation and counts as the newest.
  store.keep(U"b", {}, conversationSaying("b again"));
  EXPECT_EQ(nicks(store), (std::vector<std::string>{"c", "d", "b"}));
  EXPECT_EQ(firstLine(*store.take(U"b", {})), "b again ");
  departedConversations none(0);
  none.keep(U"a", {}, conversationSaying("a"));
  EXPECT_EQ(none.size(), 0u);
  departedConversations many;
  for (int i = 0; i < 1000; ++i) many.keep(fromUtf8("n" + std::to_string(i)), {}, conversationSaying("x"));
  EXPECT_EQ(many.size(), departedConversations::defaultCapacity);
}

TEST(departedConversations, a_rename_while_gone_takes_the_conversation_along) {
  departedConversations store;
  store.keep(U"bob", {}, conversationSaying("from bob"));
  store.keep(U"robert", {}, conversationSaying("an older robert"));
  store.rename(U"bob", U"robert");
  EXPECT_EQ(nicks(store), (std::vector<std::string>{"robert"}));
  EXPECT_EQ(firstLine(*store.take(U"robert", {})), "from bob ");
  store.rename(U"nobody", U"somebody");
  EXPECT_EQ(store.size(), 0u);
}

// Two people may hold the same nick one after the other: the address decides whose it is.
TEST(departedConversations, a_conversation_kept_with_an_address_goes_back_only_to_that_address) {
  departedConversations store;
  store.keep(U"alice", "alice@one.test", conversationSaying("from the first alice"));
  EXPECT_FALSE(store.take(U"alice", "alice@two.test").has_value()) << "another person with that nick";
  EXPECT_FALSE(store.take(U"alice", {}).has_value()) << "a nick alone does not claim an addressed conversation";
  store.rename(U"alice", U"alice_");
  std::optional<textLayout> back = store.take(U"alice_", "alice@one.test");
  ASSERT_TRUE(back.has_value()) << "the same person under a new nick";
  EXPECT_EQ(firstLine(*back), "from the first alice ");
}

TEST(historyBudget, a_conversation_keeps_256_lines) {
  textLayout layout(62, historyBudget::lineLimit);
  for (int i = 0; i < 300; ++i) layout.addText(fromUtf8("line " + std::to_string(i) + "\n"), 0x000000FF);
  historyBudget::trimLayout(layout);
  ASSERT_EQ(layout.lines.size(), 256u) << "255 lines of text and the empty line being filled";
  EXPECT_EQ(firstLine(layout), "line 45 ");
  EXPECT_LE(layout.storedBytes(), historyBudget::conversationBytes) << "ordinary lines stay within the bytes";
}

TEST(historyBudget, lines_heavy_with_marks_are_trimmed_to_the_conversation_bytes) {
  textLayout layout(62, historyBudget::lineLimit);
  // The IRC client passes lines of up to 8192 bytes. Long words are cut into lines of the
  // layout's width, but marks take no cell: a letter under 7999 accents is one line of 32 KB.
  const std::u32string word = U"x" + std::u32string(7999, U'\u0301');
  for (int i = 0; i < 100; ++i) layout.addText(word + U"\n", 0x000000FF);
  ASSERT_GT(layout.storedBytes(), historyBudget::conversationBytes);
  historyBudget::trimLayout(layout);
  EXPECT_LE(layout.storedBytes(), historyBudget::conversationBytes);
  EXPECT_GT(layout.lines.size(), 2u) << "only as many lines go as needed";
  EXPECT_EQ(layout.lines.back().runs.size(), 0u) << "the line being filled stays";
}

TEST(historyBudget, layouts_together_lose_their_oldest_lines_first_down_to_one_batch_under_the_limit) {
  conversationSet set(4);
  auto& layouts = set.layouts;
  auto& all = set.all;
  // An old talk in the first layout, then newer lines taking turns in the other three.
  for (int n = 0; n < 100; ++n) layouts[0]->addText(fromUtf8("old words " + std::to_string(n) + "\n"), 1);
  for (int n = 0; n < 30; ++n) layouts[1 + n % 3]->addText(fromUtf8("new words " + std::to_string(n) + "\n"), 1);
  const size_t total = sumOf(layouts);
  EXPECT_EQ(historyBudget::trimTogether(all, total), total) << "within the limit nothing goes";

  const size_t newer = sumOf(layouts) - layouts[0]->storedBytes();
  size_t after = historyBudget::trimTogether(all, total - total / 4);
  EXPECT_EQ(after, sumOf(layouts));
  EXPECT_LE(after, (total - total / 4) - historyBudget::trimBatch(total - total / 4));
  EXPECT_EQ(sumOf(layouts) - layouts[0]->storedBytes(), newer) << "the newer lines elsewhere are untouched";
  EXPECT_GT(layouts[0]->lines.size(), 2u) << "no more than needed";

  // Past the old talk, the newer lines go in the order they came, whichever layout holds them:
  // what is kept is the newest run, 29 back to some k, without gaps.
  historyBudget::trimTogether(all, newer);
  EXPECT_EQ(layouts[0]->lines.size(), 1u);
  std::vector<int> kept;
  for (int i = 1; i < 4; ++i) {
    for (const textLine& line : layouts[i]->lines) {
      if (!line.runs.empty()) kept.push_back(std::stoi(toNarrow(line.runs.front().text).substr(10)));
    }
  }
  std::sort(kept.begin(), kept.end());
  ASSERT_FALSE(kept.empty());
  ASSERT_LT(kept.size(), 30u);
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], 30 - static_cast<int>(kept.size()) + static_cast<int>(i));
}

TEST(historyBudget, a_flood_over_the_total_is_trimmed_a_batch_at_a_time) {
  // Fifty conversations filled in turns, as the gateway does: once over the total, each trim
  // leaves them one batch under it, not less, so that no trim frees much at once.
  conversationSet set(50);
  auto& layouts = set.layouts;
  auto& all = set.all;
  const size_t limit = 1024 * 1024;  // within what fifty capped conversations of these lines hold
  const size_t target = limit - historyBudget::trimBatch(limit);
  int trims = 0;
  size_t biggestLine = 0;
  for (int n = 0; n < 40000 && trims < 5; ++n) {
    textLayout& layout = *layouts[n % layouts.size()];
    const size_t before = layout.storedBytes();
    layout.addText(fromUtf8("message " + std::to_string(n) + " " + std::string(40 + n % 80, 'w') + "\n"), 1);
    biggestLine = std::max(biggestLine, layout.storedBytes() - std::min(layout.storedBytes(), before));
    if (sumOf(layouts) <= limit) continue;
    const size_t after = historyBudget::trimTogether(all, limit);
    ++trims;
    EXPECT_LE(after, target) << "trim " << trims;
    EXPECT_GT(after + 2 * biggestLine, target) << "trim " << trims << " dropped more than a batch";
  }
  EXPECT_EQ(trims, 5) << "the flood reached the total";
}

TEST(historyBudget, a_flood_over_ten_thousand_conversations_stays_within_the_total) {
  conversationSet set(10000);
  auto& layouts = set.layouts;
  auto& all = set.all;
  const size_t limit = 1024 * 1024;
  for (int round = 0; round < 5; ++round) {
    for (auto& layout : layouts) layout->addText(std::u32string(200, U'y') + U"\n", 1);
    EXPECT_LE(historyBudget::trimTogether(all, limit), limit);
  }
  EXPECT_LE(sumOf(layouts), limit);
  // Even empty layouts cost their line being filled; those can never go.
  historyBudget::trimTogether(all, 1);
  for (const auto& layout : layouts) EXPECT_EQ(layout->lines.size(), 1u);
}

// The outbox: order per contact, confirmation by the PING after the lines, and a second sending
// of what a lost link left unconfirmed.
#include "gateway/outbox.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Only the contact and the text are set; every other field of the line keeps its default.
outgoingLine lineFor(uint32_t contact, const std::string& text) {
  outgoingLine line;
  line.contactId = contact;
  line.text = text;
  return line;
}

// Sends what may go to the contacts in reachable and returns the texts that went, in order.
std::vector<std::string> sendTo(outbox& box, const std::set<uint32_t>& reachable) {
  std::vector<std::string> sent;
  // The first callback reports whether a line went: returning false for a contact outside
  // reachable leaves that line waiting for a later call. The second callback gets a no-op here.
  box.sendWaiting(
      [&](const outgoingLine& line) {
        if (reachable.count(line.contactId) == 0) return false;
        sent.push_back(line.text);
        return true;
      },
      [](const outgoingLine&) {});
  return sent;
}

}  // namespace

// With only contact 2 reachable, b1 goes alone while a1 and a2 wait. The next call sends a1 then
// a2 in typed order, and a third sends nothing. Contact 1 still holds lines because sending alone
// does not confirm them.
TEST(outbox, aContactsLinesGoInTheOrderTypedAndOthersAreNotHeldUp) {
  outbox box;
  box.add(lineFor(1, "a1"));
  box.add(lineFor(2, "b1"));
  box.add(lineFor(1, "a2"));
  EXPECT_EQ(sendTo(box, {2}), (std::vector<std::string>{"b1"}));
  EXPECT_EQ(sendTo(box, {1, 2}), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(sendTo(box, {1, 2}), (std::vector<std::string>{})) << "each line goes once";
  EXPECT_TRUE(box.holdsFor(1)) << "sent is not yet confirmed";
}

TEST(outbox, aPingConfirmsTheLinesSentBeforeItAndALostLinkSendsTheRestAgain) {
  outbox box;
  box.add(lineFor(1, "one"));
  sendTo(box, {1});
  // coverSent is true only while some sent line is not yet covered by a ping; "two" is sent after
  // ping 7, so confirming 7 reports "one" alone.
  ASSERT_TRUE(box.coverSent(7));
  EXPECT_FALSE(box.coverSent(8)) << "nothing new to cover";
  box.add(lineFor(1, "two"));
  sendTo(box, {1});
  std::vector<std::string> confirmed;
  box.confirm(7, [&](const outgoingLine& line) { confirmed.push_back(line.text); });
  EXPECT_EQ(confirmed, (std::vector<std::string>{"one"}));
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(deliveryMark(box.all().front()), U'\u203A') << "sent, not confirmed";

  // A lost link puts the sent but unconfirmed line back to waiting, and its next sending gets its
  // own mark.
  box.linkLost([](const outgoingLine&) {});
  EXPECT_EQ(deliveryMark(box.all().front()), U'\u2026') << "waiting again";
  EXPECT_EQ(sendTo(box, {1}), (std::vector<std::string>{"two"}));
  EXPECT_EQ(deliveryMark(box.all().front()), U'\u00BB') << "marked as sent a second time";
}

TEST(outbox, isBoundedInLinesAndBytes) {
  outbox box;
  size_t kept = 0;
  for (size_t i = 0; i < outbox::lineLimit + 10; ++i) kept += box.add(lineFor(1, "x")) ? 1 : 0;
  EXPECT_EQ(kept, outbox::lineLimit);
  outbox big;
  const std::string long_text(1000, 'y');
  kept = 0;
  for (int i = 0; i < 100; ++i) kept += big.add(lineFor(1, long_text)) ? 1 : 0;
  // With 1000-byte texts the count kept is byteLimit divided by 1000, rounded down, well under
  // lineLimit.
  EXPECT_EQ(kept, outbox::byteLimit / long_text.size());
}

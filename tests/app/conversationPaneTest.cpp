// The conversation pane: where its area and icon sit, and how they follow what the gateway
// object reports.
#include <gtest/gtest.h>

#include <string>

#include "graphics/renderList.h"
#include "text/textConversions.h"
#include "tests/support/screenFixture.h"
#include "ui/conversationPane.h"

namespace {

// Constructing the pane appends exactly three entries to the render list, in the order area, icon,
// sign. Leaving the inner scope must remove them again. Sizes are measured from the count taken
// before construction, so entries the fixture added do not matter.
TEST(conversationPane, the_area_the_icon_and_the_sign_are_in_the_render_list_while_the_pane_lives) {
  screenFixture screen;  // the plug-in folder with the icon's image
  // The later size checks are relative to this count.
  const size_t before = renderList.size();
  {
    conversationPane pane;
    ASSERT_EQ(renderList.size(), before + 3);
    EXPECT_EQ(renderList[before], &pane.area());
    EXPECT_EQ(renderList[before + 1], &pane.newMessageIcon());
    EXPECT_EQ(renderList[before + 2], &pane.sign());
    EXPECT_EQ(pane.sign().destination.y, 220) << "in the strip between the area and the chat line";
    EXPECT_EQ(pane.area().destination.x, 2);
    EXPECT_EQ(pane.area().destination.y, 6);
    EXPECT_EQ(pane.newMessageIcon().destination.x, 384);
    EXPECT_EQ(pane.newMessageIcon().destination.y, 216);
  }
  // The pane was destroyed at the end of the block above, so its three entries must be gone here.
  EXPECT_EQ(renderList.size(), before);
}

// The icon is visible whenever the reported total is nonzero. A negative total such as -1 also
// shows it, and each return to 0 hides it again.
TEST(conversationPane, the_area_shows_the_reported_conversation_and_the_icon_follows_the_unread_total) {
  screenFixture screen;
  conversationPane pane;
  textLayout conversation{62, 21};
  pane.showConversation(&conversation);
  EXPECT_EQ(pane.area().getLayout(), &conversation);
  // Drawing first clears the redraw flag, so the check below proves that lineAdded set it rather
  // than construction.
  pane.area().draw();
  ASSERT_FALSE(pane.area().needsRedraw());
  conversation.addText(U"bob: hi\n", 0x000000FF);
  pane.lineAdded();
  EXPECT_TRUE(pane.area().needsRedraw()) << "an added line is drawn on the next turn";

  struct {
    int32_t total;
    bool visible;
  } const steps[] = {{1, true}, {0, false}, {-1, true}, {0, false}, {3, true}};
  for (const auto& step : steps) {
    pane.unreadTotalChanged(step.total);
    EXPECT_EQ(pane.newMessageIcon().visible, step.visible) << "total " << step.total;
  }
}

}  // namespace

namespace {

// Returns the text of the first run on the sign's first line, narrowed, or an empty string when
// that line has no runs, which is how an absent sign reads here.
std::string signOf(const conversationPane& pane) {
  const textLine& line = pane.signText().lines.front();
  return line.runs.empty() ? std::string() : toNarrow(line.runs.front().text);
}

// Worked path with 50 lines: pageBack moves scroll from 0 to 20, an arriving line bumps it to 21,
// pageForward takes it to 21 - 20 = 1, and the next pageForward stops at 0 instead of going below.
TEST(conversationPane, pages_back_and_forward_holds_the_place_as_lines_arrive_and_starts_another_text_at_the_newest) {
  screenFixture screen;
  conversationPane pane;
  textLayout conversation{62, 128};
  for (int i = 1; i <= 50; ++i) conversation.addText(fromUtf8("line " + std::to_string(i) + "\n"), 0x000000FF);
  pane.showConversation(&conversation);
  EXPECT_EQ(pane.area().scroll(), 0);
  EXPECT_EQ(signOf(pane), "");

  pane.pageBack();
  EXPECT_EQ(pane.area().scroll(), 20) << "a page is the area's 21 rows less one";
  EXPECT_EQ(signOf(pane), "\xBC 20 newer lines below (R) ") << "the sign's arrow is U+25BC, narrowed to its low byte";
  conversation.addText(U"line 51\n", 0x000000FF);
  pane.lineAdded();
  EXPECT_EQ(pane.area().scroll(), 21) << "the reader's lines stay in view";
  EXPECT_EQ(signOf(pane), "\xBC 21 newer lines below (R) ");
  pane.pageForward();
  EXPECT_EQ(pane.area().scroll(), 1);
  // At a count of 1 the sign uses the singular "line".
  EXPECT_EQ(signOf(pane), "\xBC 1 newer line below (R) ");
  pane.pageForward();
  EXPECT_EQ(pane.area().scroll(), 0);
  EXPECT_EQ(signOf(pane), "") << "no sign at the newest line";

  // Paging back before switching texts shows that showConversation resets the scroll rather than
  // carrying it over.
  pane.pageBack();
  textLayout other{62, 128};
  other.addText(U"another text\n", 0x000000FF);
  pane.showConversation(&other);
  EXPECT_EQ(pane.area().scroll(), 0);
  EXPECT_EQ(signOf(pane), "");
  pane.pageBack();
  // The other text holds a single line, so it fits in the area.
  EXPECT_EQ(pane.area().scroll(), 0) << "a text that fits has nothing to page";
}

TEST(conversationPane, a_reader_paged_back_to_the_oldest_line_kept_is_told_when_older_lines_were_given_up) {
  screenFixture screen;
  conversationPane pane;
  textLayout cleared{62, 128};
  for (int i = 1; i <= 30; ++i) cleared.addText(fromUtf8("line " + std::to_string(i) + "\n"), 0x000000FF);
  cleared.clear();
  cleared.addText(U"after a clear\n", 0x000000FF);
  pane.showConversation(&cleared);
  EXPECT_EQ(signOf(pane), "") << "lines cleared away are not lines the history gave up";

  textLayout full{62, 20};  // keeps at most 40 lines
  for (int i = 1; i <= 60; ++i) full.addText(fromUtf8("line " + std::to_string(i) + "\n"), 0x000000FF);
  ASSERT_GT(full.trimmedLines(), 0u);
  pane.showConversation(&full);
  EXPECT_EQ(signOf(pane), "") << "at the newest line, older lines are not in question";
  pane.pageBack();
  EXPECT_EQ(signOf(pane), "\xBC 18 newer lines below (R) \xB7 older lines dropped ") << "39 lines kept, 21 on screen";
}

}  // namespace

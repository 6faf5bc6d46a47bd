// The accounts status panel: nothing for no accounts, icons found ignoring case in colour or black
// and white, an account without an icon leaving no gap, and the numbers that tell apart several
// accounts of one network.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/font.h"
#include "graphics/renderList.h"
#include "tests/graphics/textSurfaces.h"
#include "tests/support/screenKit.h"
#include "tests/support/traceCapture.h"
#include "ui/accountsStatus.h"
#include "platform/clock.h"

namespace {

// The colours of the solid test icons and of the cleared screen; each icon colour differs from the
// others and from black, so a single pixel read tells which icon, if any, covers it.
constexpr uint32_t black = 0x000000, red = 0xFF0000, grey = 0x808080, blue = 0x0000FF;
// The point handed to setPosition; every expected pixel below is an offset from it, so moving it
// moves all checks together.
constexpr int anchorX = 200, anchorY = 100;

// A plug-in folder whose icons/ holds toc (10 x 12 red), toc_bw (10 x 12 grey) and msn (8 x 12
// blue); the other icons are missing.
class iconFolder {
 public:
  // The previous working directory is kept so the destructor can return to it; the pid in the
  // folder name keeps concurrently running test processes from sharing one folder.
  iconFolder() : previous(std::filesystem::current_path()) {
    folder = std::filesystem::temp_directory_path() / ("wembo-icons-" + std::to_string(getpid()));
    // A folder left by an earlier run with the same pid is removed first, because copy_file with
    // default options fails when its target already exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "icons");
    copyIcon("toc", 10, red);
    copyIcon("toc_bw", 10, grey);
    copyIcon("msn", 8, blue);
    // The panel is built after this in every test that makes one; the missing-icon test shows icon
    // loading, and its trace, happening while the panel is constructed.
    std::filesystem::current_path(folder);
  }
  ~iconFolder() {
    // The error_code overloads keep the destructor from throwing, so a failed restore or removal
    // cannot terminate the run during unwinding.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(folder, ignored);
  }

 private:
  // Every icon is 12 pixels tall, which the checks rely on: anchorY + 11 is inside an icon and
  // anchorY + 12 is below it.
  void copyIcon(const std::string& name, int width, uint32_t rgb) {
    const std::string made = writeSolidPng(name + ".png", width, 12, rgb);
    std::filesystem::copy_file(made, folder / "icons" / (name + ".png"));
  }
  std::filesystem::path previous;
  std::filesystem::path folder;
};

class accountsStatusTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test draws without a screen.
    ASSERT_TRUE(startTestScreen());
    clearTestScreen();
  }
  // The screen is cleared before each draw so pixels left from an earlier case cannot satisfy a
  // check; the list is notified before draw so the frame shows it.
  void show(accountsStatus& panel, std::vector<accountRecord> accounts) {
    clearTestScreen();
    panel.setPosition(anchorX, anchorY);
    panel.notifyAccountChange(accounts);
    panel.draw();
  }
  // One row of the screen at the icons' top edge, from 40 pixels left of the anchor to 10 right.
  static std::vector<uint32_t> iconRow() {
    std::vector<uint32_t> row;
    // 50 pixels, x 160 to 209, matching the 50-entry all-black vector of the empty-list test.
    for (int x = anchorX - 40; x < anchorX + 10; ++x) row.push_back(pixelRgb(x, anchorY));
    return row;
  }
};

TEST_F(accountsStatusTest, an_empty_account_list_draws_nothing) {
  iconFolder icons;
  accountsStatus panel;
  // A new panel that has never been notified does not ask to be drawn.
  EXPECT_FALSE(panel.needsRedraw());
  show(panel, {});
  EXPECT_FALSE(panel.needsRedraw()) << "drawing clears the change";
  EXPECT_EQ(iconRow(), std::vector<uint32_t>(50, black));
}

TEST_F(accountsStatusTest, a_notification_asks_for_a_redraw_and_replaces_the_whole_list) {
  iconFolder icons;
  accountsStatus panel;
  std::vector<accountRecord> first = {{accountStatus::loggedIn, "MSN", "mary"}, {accountStatus::known, "TOC", "tom"}};
  panel.notifyAccountChange(first);
  EXPECT_TRUE(panel.needsRedraw());
  std::vector<accountRecord> second = {{accountStatus::known, "TOC", "tom"}};
  panel.notifyAccountChange(second);
  // The second list replaces the first rather than merging with it, so mary's MSN account is no
  // longer shown.
  EXPECT_EQ(panel.shownAccounts(), second);
}

TEST_F(accountsStatusTest, the_tag_finds_its_icon_ignoring_case_in_colour_only_when_logged_in) {
  struct iconCase {
    const char* tag;
    accountStatus status;
    uint32_t colour;
  };
  // Only loggedIn shows the colour icon (red toc); known and switchingOn show toc_bw (grey),
  // whatever the case of the tag.
  const std::vector<iconCase> cases = {
      {"TOC", accountStatus::loggedIn, red}, {"TOC", accountStatus::known, grey},
      {"TOC", accountStatus::switchingOn, grey}, {"toc", accountStatus::loggedIn, red},
      {"Toc", accountStatus::known, grey},
  };
  iconFolder icons;
  accountsStatus panel;
  // One panel serves every case, so each show must fully replace the previous account.
  for (const iconCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " status " + std::to_string(static_cast<int>(c.status)));
    show(panel, {{c.status, c.tag, "tom"}});
    // The first icon's right edge is 8 pixels right of the anchor: x 198 to 207 for 10 pixels.
    EXPECT_EQ(pixelRgb(anchorX - 3, anchorY), black);
    // Worked: a 10-wide icon ending at 207 starts at 198, anchorX - 2; 197 is black, and the
    // bottom-right pixel is (207, 111).
    EXPECT_EQ(pixelRgb(anchorX - 2, anchorY), c.colour);
    EXPECT_EQ(pixelRgb(anchorX + 7, anchorY + 11), c.colour);
    EXPECT_EQ(pixelRgb(anchorX + 8, anchorY), black);
    EXPECT_EQ(pixelRgb(anchorX, anchorY + 12), black);
  }
}

TEST_F(accountsStatusTest, an_account_without_an_icon_is_traced_and_leaves_no_gap) {
  iconFolder icons;
  traceCapture trace;
  accountsStatus panel;
  // The traceCapture is made before the panel because this message is traced during construction.
  EXPECT_TRUE(trace.contains("Unable to load image! icq_bw"));
  // Twelve entries remain even though the icq_bw image failed to load.
  EXPECT_EQ(panel.iconEntries().size(), 12u) << "a missing icon keeps its entry";

  show(panel, {{accountStatus::loggedIn, "MSN", "mary"}, {accountStatus::loggedIn, "TOC", "tom"}});
  const std::vector<uint32_t> withoutIcq = iconRow();
  // MSN (8 wide) ends at 207; the next icon ends 6 pixels right of MSN's left edge, at 205.
  EXPECT_EQ(pixelRgb(anchorX + 7, anchorY), blue);
  // Worked: TOC, 10 wide, ends at 205 and so spans 196 to 205; anchorX - 4 is 196 and 195 is
  // black.
  EXPECT_EQ(pixelRgb(anchorX + 5, anchorY), red);
  EXPECT_EQ(pixelRgb(anchorX - 4, anchorY), red);
  EXPECT_EQ(pixelRgb(anchorX - 5, anchorY), black);

  trace.clear();
  // ICQ, not logged in, needs the missing ICQ_bw image, and NOSUCH has no entry; both are skipped
  // without leaving space, so the row equals the two-account row.
  show(panel, {{accountStatus::loggedIn, "MSN", "mary"}, {accountStatus::known, "ICQ", "777"}, {accountStatus::loggedIn, "TOC", "tom"}, {accountStatus::loggedIn, "NOSUCH", "x"}});
  EXPECT_EQ(iconRow(), withoutIcq);
  // The looked-up key is the tag with _bw added for an account not logged in, kept in the tag's
  // own case.
  EXPECT_TRUE(trace.contains("CANT FIND ACCOUNT TYPE :ICQ_bw:"));
  EXPECT_TRUE(trace.contains("CANT FIND ACCOUNT TYPE :NOSUCH:"));
}

TEST(accountNumbers, several_accounts_of_one_network_are_numbered_in_list_order_and_a_lone_one_is_not) {
  struct numberCase {
    const char* what;
    std::vector<std::string> tags;
    std::vector<int> numbers;
  };
  // 0 means no number; within one network, tags compared ignoring case, accounts are numbered from
  // 1 in list order. Worked: TOC, MSN, TOC, TOC gives 1, 0, 2, 3.
  const std::vector<numberCase> cases = {
      {"no accounts", {}, {}},
      {"one account", {"JABBER"}, {0}},
      {"two networks, one account each", {"JABBER", "MSN"}, {0, 0}},
      {"two of one network", {"JABBER", "JABBER"}, {1, 2}},
      {"the tag ignoring case", {"jabber", "MSN", "Jabber"}, {1, 0, 2}},
      {"three of one, interleaved with a lone one", {"TOC", "MSN", "TOC", "TOC"}, {1, 0, 2, 3}},
  };
  for (const numberCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<accountRecord> list;
    for (const std::string& tag : c.tags) list.emplace_back(accountStatus::loggedIn, tag, "someone");
    EXPECT_EQ(accountsStatus::accountNumbers(list), c.numbers);
  }
}

TEST_F(accountsStatusTest, two_accounts_of_one_network_each_show_their_number_and_push_the_row_left) {
  iconFolder icons;
  accountsStatus panel;
  // The digits need the font; ASSERT stops the test when it cannot be loaded.
  ASSERT_TRUE(loadFont(productFont()));
  show(panel, {{accountStatus::loggedIn, "TOC", "tom"}, {accountStatus::known, "TOC", "tim"}});
  // Each icon moves left by one digit cell (6 pixels): the first spans 192 to 201, the second
  // 182 to 191, and each number is drawn from its icon's x + width - 8, in its bottom 10 rows.
  EXPECT_EQ(pixelRgb(anchorX + 1, anchorY), red) << "the first icon's right edge";
  // Worked: the first icon spans 192 to 201, so anchorX + 1 is red and anchorX + 2 black; the
  // second spans 182 to 191, so 191 is grey and 181 black.
  EXPECT_EQ(pixelRgb(anchorX + 2, anchorY), black);
  EXPECT_EQ(pixelRgb(anchorX - 8, anchorY), red);
  EXPECT_EQ(pixelRgb(anchorX - 9, anchorY), grey) << "the second, not logged in";
  EXPECT_EQ(pixelRgb(anchorX - 18, anchorY), grey);
  EXPECT_EQ(pixelRgb(anchorX - 19, anchorY), black);
  // The digits are ink over the icons: the two cells differ, "1" on the first and "2" on the second.
  auto cell = [](int x) {
    std::vector<uint32_t> pixels;
    for (int y = anchorY + 2; y < anchorY + 12; ++y) {
      for (int dx = 0; dx < 6; ++dx) pixels.push_back(pixelRgb(x + dx, y) == red || pixelRgb(x + dx, y) == grey ? 0 : 1);
    }
    return pixels;
  };
  // Worked: x + width - 8 gives 192 + 2 = 194 (anchorX - 6) for the first number and 182 + 2 = 184
  // (anchorX - 16) for the second.
  const std::vector<uint32_t> first = cell(anchorX - 6), second = cell(anchorX - 16);
  EXPECT_NE(first, std::vector<uint32_t>(60, 0)) << "the first number is drawn";
  EXPECT_NE(second, std::vector<uint32_t>(60, 0)) << "the second number is drawn";
  // The cells differ, so the two icons carry different digits rather than the same mark twice.
  EXPECT_NE(first, second);
}

TEST(accountNote, the_note_names_the_first_account_off_after_an_error_with_the_gateway_s_reason) {
  const auto record = [](accountStatus status, const char* name, const char* reason) {
    accountRecord made(status, "XMPP", name, "jabber");
    made.reason = reason;
    return made;
  };
  struct noteCase {
    const char* what;
    std::vector<accountRecord> accounts;
    std::string note;
  };
  // Only off and failed accounts give a note: off says it is coming back, failed points to menu
  // and R, and only the first such account in list order is named; the stale reason of switchingOn
  // is ignored.
  const std::vector<noteCase> cases = {
      {"no accounts", {}, ""},
      {"all logged in or being switched on",
       {record(accountStatus::loggedIn, "a@x", ""), record(accountStatus::switchingOn, "b@x", "old reason")}, ""},
      {"off on purpose says nothing", {record(accountStatus::known, "a@x", "")}, ""},
      {"off after an error, coming back", {record(accountStatus::off, "a@x", "Stream error: system-shutdown")},
       "a@x off, coming back: Stream error: system-shutdown"},
      {"failed: only the user can mend it", {record(accountStatus::failed, "b@x", "Authentication failure")},
       "b@x off (menu, R): Authentication failure"},
      {"the first of several in list order",
       {record(accountStatus::loggedIn, "a@x", ""), record(accountStatus::failed, "b@x", "Authentication failure"),
        record(accountStatus::off, "c@x", "Could not connect to server")},
       "b@x off (menu, R): Authentication failure"},
  };
  // noteFor is static, so these cases need neither panel nor screen.
  for (const noteCase& c : cases) EXPECT_EQ(accountsStatus::noteFor(c.accounts), c.note) << c.what;
}

TEST_F(accountsStatusTest, the_note_is_drawn_in_red_at_its_place_short_of_the_icons_and_goes_when_the_account_is_back) {
  iconFolder icons;
  accountsStatus panel;
  ASSERT_TRUE(loadFont(productFont()));
  // The note band starts at x 20, 14 rows below the anchor and below the 12-row icons; redInRow
  // scans 13 rows from there.
  panel.placeNote(20, anchorY + 14);
  accountRecord off(accountStatus::off, "TOC", "tom", "toc");
  off.reason = "Could not connect to server with a reason far too long for the room before the icons";
  show(panel, {off});
  const auto redInRow = [](int x0, int x1) {
    int count = 0;
    for (int y = anchorY + 14; y < anchorY + 27; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint32_t rgb = pixelRgb(x, y);
        // Counts strong red only: red above 0x80 with green and blue below 0x40, so grey icon
        // pixels (red exactly 0x80) and black never count.
        if ((rgb >> 16) > 0x80 && ((rgb >> 8) & 0xFF) < 0x40 && (rgb & 0xFF) < 0x40) ++count;
      }
    }
    return count;
  };
  EXPECT_GT(redInRow(20, 180), 50) << "the note is drawn";
  EXPECT_EQ(redInRow(0, 20), 0) << "nothing left of its place";
  // An off account keeps its icon, drawn from toc_bw.
  EXPECT_EQ(pixelRgb(anchorX - 2, anchorY), grey) << "the icon is still drawn, in black and white";
  EXPECT_FALSE(panel.shownNote().empty());
  off.status = accountStatus::loggedIn;
  off.reason.clear();
  show(panel, {off});
  EXPECT_EQ(panel.shownNote(), "");
  // Once the account is logged in with no reason, the note is empty and no red remains in x 0 to
  // 199 of the band.
  EXPECT_EQ(redInRow(0, 200), 0);
}

TEST_F(accountsStatusTest, an_account_logged_in_as_asked_is_named_for_a_while_unless_another_is_off) {
  iconFolder icons;
  accountsStatus panel;
  // A fixed clock makes the expiry exact; the last line returns to the real clock for later tests.
  platform::setFixedClock(1000);
  std::vector<accountRecord> list{{accountStatus::loggedIn, "TOC", "tom", "toc"}};
  panel.notifyAccountChange(list);
  panel.accountLoggedInAsAsked(list[0]);
  EXPECT_EQ(panel.shownNote(), "tom is logged in");
  // draw clears the redraw request, so the following results come from the note's timer alone.
  panel.draw();
  // Worked: one millisecond before loggedInNoteMs nothing changes; at exactly loggedInNoteMs the
  // note goes and a redraw is asked.
  platform::advanceFixedClock(accountsStatus::loggedInNoteMs - 1);
  EXPECT_FALSE(panel.needsRedraw());
  platform::advanceFixedClock(1);
  EXPECT_TRUE(panel.needsRedraw()) << "the note goes";
  EXPECT_EQ(panel.shownNote(), "");
  list.emplace_back(accountStatus::failed, "TOC", "tim", "toc2");
  list.back().reason = "Authentication failure";
  panel.notifyAccountChange(list);
  // With a failed account in the list, its note takes the place of the logged-in note.
  panel.accountLoggedInAsAsked(list[0]);
  EXPECT_EQ(panel.shownNote(), "tim off (menu, R): Authentication failure");
  platform::useRealClock();
}

}  // namespace

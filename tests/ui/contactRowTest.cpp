// The contact list's rows: colours by state and unread mark, and the marker of a contact that
// is not in the channel, all within the list's 15 columns.
#include "ui/contactRow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "text/textConversions.h"

namespace {

// "[colour:text]" per run, the line feed written as |.
std::string describe(const std::vector<textRun>& runs) {
  std::string out;
  for (const textRun& run : runs) {
    std::string text = toNarrow(run.text);
    if (!text.empty() && text.back() == '\n') text.back() = '|';
    char colour[16];
    std::snprintf(colour, sizeof colour, "%08X", run.colour);
    out += std::string("[") + colour + ":" + text + "]";
  }
  return out;
}

}  // namespace

TEST(contactRow, reads_state_unread_mark_and_absence_at_a_glance) {
  struct row {
    const char* what;
    const char32_t* nick;
    contactLook look;
    bool unread;
    const char* runs;
  };
  const row rows[] = {
      {"available", U"bob", contactLook::available, false, "[000000FF:bob|]"},
      {"away", U"bob", contactLook::away, false, "[595959FF:bob|]"},
      {"left", U"bob", contactLook::left, false, "[A21818FF:bob|]"},
      {"unread while available", U"bob", contactLook::available, true, "[5C0077FF:bob|]"},
      {"unread while away", U"bob", contactLook::away, true, "[5C0077FF:bob|]"},
      {"unread after leaving keeps a mark of the leaving", U"bob", contactLook::left, true,
       "[5C0077FF:bob][A21818FF: \xD7|]"},
      {"a stranger", U"carol", contactLook::stranger, false, "[0F6070FF:carol][0F6070FF: ?|]"},
      {"a stranger with unread messages", U"carol", contactLook::stranger, true, "[5C0077FF:carol][0F6070FF: ?|]"},
      {"a long nick is cut to 15", U"abcdefghijklmnopq", contactLook::available, false, "[000000FF:abcdefghijklmno|]"},
      {"a long nick with a marker is cut to 13", U"abcdefghijklmnopq", contactLook::left, true,
       "[5C0077FF:abcdefghijklm][A21818FF: \xD7|]"},
  };
  for (const row& r : rows) EXPECT_EQ(describe(contactRow(r.nick, r.look, r.unread, 15)), r.runs) << r.what;
}

TEST(contactRow, the_row_fits_the_list_once_laid_out) {
  // Through the list's own layout: the nick and the marker share one line of 15 cells.
  textLayout list(15, 1000);
  for (const textRun& run : contactRow(U"abcdefghijklmnopq", contactLook::stranger, true, 15)) {
    list.addText(run.text, run.colour);
  }
  ASSERT_EQ(list.lines.size(), 2u) << "one row and the empty line after it";
  EXPECT_EQ(list.lines.front().total, 15u);
}

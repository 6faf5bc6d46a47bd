// Formatting codes in received text are not drawn; everything else of the text is kept.
#include <gtest/gtest.h>

#include "gateway/ircFormatting.h"

TEST(ircFormatting, codes_are_removed_and_colour_codes_take_their_digits_with_them) {
  struct row {
    const char* what;
    std::string in;
    std::string out;
  };
  const row rows[] = {
      {"plain text stays", "hello world", "hello world"},
      {"bold around a word", "use \x02yes\x02/\x02no\x02", "use yes/no"},
      {"reset, reverse, italic, underline, strike, mono", "\x0F" "a\x16" "b\x1D" "c\x1F" "d\x1E" "e\x11" "f", "abcdef"},
      {"colour with foreground", "\x03" "4red", "red"},
      {"colour with two-digit foreground and background", "\x03" "04,12text", "text"},
      {"at most two digits belong to a colour", "\x03" "123", "3"},
      {"a comma without a background is text", "\x03" "4,x", ",x"},
      {"a bare colour code ends colouring", "a\x03 b", "a b"},
      {"hex colour", "\x04" "FF00aa,00ff00green", "green"},
      {"a code at the very end", "end\x03", "end"},
      {"UTF-8 bytes are untouched", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"CTCP markers are not formatting", "\x01" "ACTION waves\x01", "\x01" "ACTION waves\x01"},
  };
  for (const row& r : rows) EXPECT_EQ(withoutFormatting(r.in), r.out) << r.what;
  // Into a buffer that held a longer text before: the same text, nothing of the old one left.
  std::string plain = "a longer text left from the message before this one";
  for (const row& r : rows) {
    withoutFormatting(r.in, plain);
    EXPECT_EQ(plain, r.out) << r.what << ", into a used buffer";
  }
}

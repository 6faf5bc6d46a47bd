// The offers of an address field: '@' after the user part, then domains and their endings, and
// what taking each inserts.
#include "keyboards/addressOffers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/sentenceName.h"

namespace {

// before is the field's text as UTF-32; firstInsertion is only the part of the first offer not yet
// typed.
struct addressCase {
  const char* what;
  std::u32string before;
  std::vector<std::string> offers;  // at most three
  std::string firstInsertion;       // what taking the first offer inserts
};

// Lets gtest print a row by its sentence instead of its bytes in failure messages.
void PrintTo(const addressCase& c, std::ostream* out) { *out << c.what; }

const addressCase addressCases[] = {
    {"nothing is offered in an empty field", U"", {}, ""},
    {"after the user part the at sign is offered alone", U"alice", {"@"}, "@"},
    {"right after the at sign the commonest domains", U"alice@", {"gmail.com", "jabber.org", "outlook.com"}, "gmail.com"},
    {"the domains that begin with the letters typed, then the endings", U"alice@ja",
     {"jabber.org", "jabber.de", ".com"}, "bber.org"},
    {"after a domain's name that no common one has, the endings", U"bob@example", {".com", ".org", ".net"}, ".com"},
    {"after the dot the endings that begin with what follows it", U"bob@example.co", {".com"}, "m"},
    {"a finished ending is offered nothing more", U"bob@example.com", {}, ""},
    {"a second at sign is offered nothing", U"a@b@c", {}, ""},
    {"a blank in the field is offered nothing", U"al ice", {}, ""},
    {"a letter outside ASCII is offered nothing", U"\u00E9lise", {}, ""},
};

class addressFieldOffers : public testing::TestWithParam<addressCase> {};

TEST_P(addressFieldOffers, areTheExpectedOnesAndTheFirstInsertsItsMissingPart) {
  const addressCase& row = GetParam();
  const std::vector<std::string> offered = addressOffers::offers(row.before, 3);
  EXPECT_EQ(offered, row.offers) << row.what;
  // An insertion is checked only when something is offered.
  if (!offered.empty()) {
    EXPECT_EQ(addressOffers::insertion(row.before, offered.front()), row.firstInsertion) << row.what;
  }
}

// Each instance is named from its row's sentence through sentenceName.
INSTANTIATE_TEST_SUITE_P(fields, addressFieldOffers, testing::ValuesIn(addressCases),
                         [](const testing::TestParamInfo<addressCase>& info) { return sentenceName(info.param.what); });

TEST(addressOffers, theLimitIsKeptAndAnOfferIsNeverRepeated) {
  // With a limit of one, only the commonest domain is offered; the larger limit below checks every
  // pair for a repeat.
  EXPECT_EQ(addressOffers::offers(U"alice@", 1), std::vector<std::string>{"gmail.com"});
  const std::vector<std::string> many = addressOffers::offers(U"alice@", 20);
  for (size_t i = 0; i < many.size(); ++i) {
    for (size_t j = i + 1; j < many.size(); ++j) EXPECT_NE(many[i], many[j]);
  }
}

}  // namespace

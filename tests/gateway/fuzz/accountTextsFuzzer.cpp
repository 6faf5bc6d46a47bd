// libFuzzer target: arbitrary text through the account list line and the account notice rules.
// The list rule must give records that list back as themselves; the
// notice rule must name only real records that carry its tag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/accountListLine.h"
#include "gateway/accountNotice.h"
#include "text/textConversions.h"
#include "tests/support/fuzzInvariant.h"

namespace {


bool oneWord(std::string_view word) { return word.find(' ') == std::string_view::npos; }

void checkListLine(std::string_view text) {
  const std::optional<accountRecord> record = parseAccountListLine(text);
  if (!record) return;
  check(record->status == accountStatus::known || record->status == accountStatus::loggedIn);
  check(!record->name.empty() && oneWord(record->name) && oneWord(record->tag) && oneWord(record->gatewayTag));
  check(text.find(record->name) != std::string_view::npos);
  if (record->gatewayTag.empty()) return;
  // A current-layout record, listed again by the gateway, reads back as the same record.
  std::string again = "7 (" + record->gatewayTag + "): " + record->tag + ", " + record->name;
  if (record->status == accountStatus::loggedIn) again += " (connected)";
  check(parseAccountListLine(again) == record);
}

void checkNotice(std::string_view text, const std::vector<accountRecord>& accounts) {
  const std::optional<accountNotice> notice = parseAccountNotice(text);
  if (!notice) return;
  check(oneWord(notice->tag) && text.starts_with(notice->tag));
  check(notice->event == accountEvent::loginFailed || notice->event == accountEvent::failed || notice->reason.empty());
  check(notice->reason.size() <= reasonLimit);
  // The records named are real positions, in order, each carrying the notice's tag.
  size_t previous = 0;
  bool first = true;
  for (size_t at : accountsNamedBy(*notice, accounts)) {
    check(at < accounts.size() && (first || at > previous));
    const accountRecord& account = accounts[at];
    check(account.tag == notice->tag || account.gatewayTag == notice->tag ||
          (!notice->olderGateway && compareIgnoreCase(account.tag, notice->tag) == 0));
    previous = at;
    first = false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkListLine(text);
  // The input's own words serve as the tags of a few records, so that notices name some of them.
  std::vector<accountRecord> accounts;
  for (const std::string& word : splitString(text.substr(0, 64), ' ')) {
    accounts.emplace_back(accountStatus::known, word, "name", accounts.size() % 2 ? word : std::string());
  }
  checkNotice(text, accounts);
  return 0;
}

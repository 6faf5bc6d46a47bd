// libFuzzer target: arbitrary file text through the login file rule, checked against the standard
// stream's own word reading: the same three words, or a refusal exactly when one is too long.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/loginFile.h"
#include "tests/support/fuzzInvariant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::string words[3];
  bool tooLong = false;
  for (std::string& word : words) {
    in >> word;
    tooLong = tooLong || word.size() > loginFile::longestWord;
  }
  const std::optional<loginDetails> details = loginFile::parse(text);
  check(details.has_value() == !tooLong);
  if (!details) return 0;
  check(details->server == words[0] && details->nick == words[1] && details->password == words[2]);
  // What the form writes back for these details reads as the same details.
  const std::optional<loginDetails> again =
      loginFile::parse(details->server + "\n" + details->nick + "\n" + details->password + "\n");
  check(again && again->server == details->server && again->nick == details->nick &&
        again->password == details->password);
  return 0;
}

// Reading and safely writing the login file.
#include "app/loginFile.h"

#include <algorithm>
#include <utility>

#include "platform/regularFile.h"
#include "platform/trace.h"

namespace {
// Far more than three words of the longest length and the white space around them; it only keeps a
// huge file from being read whole.
constexpr size_t longestFile = 1 << 20;

// The next white-space separated word of text from position at on; empty at the end.
std::string_view nextWord(std::string_view text, size_t& at) {
  constexpr std::string_view blanks = " \t\n\v\f\r";
  const size_t start = text.find_first_not_of(blanks, at);
  if (start == std::string_view::npos) {
    at = text.size();
    return {};
  }
  const size_t end = std::min(text.find_first_of(blanks, start), text.size());
  at = end;
  return text.substr(start, end - start);
}

// The first control byte in word (the white space ones end a word before), or -1.
int controlByteIn(std::string_view word) {
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return byte;
  }
  return -1;
}
}  // namespace

std::optional<loginDetails> loginFile::parse(std::string_view text) {
  size_t at = 0;
  loginDetails details;
  for (std::string* field : {&details.server, &details.nick, &details.password}) {
    const std::string_view word = nextWord(text, at);
    if (word.size() > longestWord) return std::nullopt;
    field->assign(word);
  }
  return details;
}

std::optional<loginDetails> loginFile::read(const std::string& path, loginDetails* refused) {
  const regularFileText file = readRegularFile(path, longestFile);
  if (file.status == regularFileStatus::missing) return std::nullopt;
  if (file.status == regularFileStatus::notRegular) {
    platform::traceFormat("Ignoring %s: it is not a regular file", path.c_str());
    return std::nullopt;
  }
  std::optional<loginDetails> details = parse(file.text);
  if (!details) {
    platform::traceFormat("Ignoring %s: a word in it is longer than %zu bytes", path.c_str(), longestWord);
    return details;
  }
  const std::pair<const char*, const std::string*> words[] = {
      {"server", &details->server}, {"nick", &details->nick}, {"password", &details->password}};
  for (const auto& [name, word] : words) {
    const int byte = controlByteIn(*word);
    if (byte < 0) continue;
    platform::traceFormat("Ignoring %s: its %s holds the control byte 0x%02x, which is not sent", path.c_str(), name,
                          byte);
    if (refused != nullptr && word == &details->password) *refused = {details->server, details->nick, {}};
    return std::nullopt;
  }
  return details;
}

bool loginFile::write(const loginDetails& details, const std::string& path) {
  return replaceFileText(path, details.server + "\n" + details.nick + "\n" + details.password + "\n", 0600);
}

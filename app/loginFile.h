// The login file "./bitlbee.cfg": gateway host, nick and password as three whitespace-separated words.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct loginDetails {
  std::string server;
  std::string nick;
  std::string password;
};

class loginFile {
 public:
  static constexpr const char* defaultPath = "./bitlbee.cfg";

  // Longer words are not a host, nick or password anyone typed.
  static constexpr size_t longestWord = 4096;

  // The three words in the order server, nick, password; a missing word reads as empty and
  // anything after the third is ignored. Nothing when the file cannot be opened; nothing, with a
  // trace line saying why, when it is not a regular file, one of its words is too long or holds a
  // control byte (a NUL, an escape, DEL: the gateway would get another word than the one written).
  // When it is the password that holds one, refused (may be null) gets the server and the nick.
  static std::optional<loginDetails> read(const std::string& path = defaultPath, loginDetails* refused = nullptr);
  // The same rule on the file's text: nothing when one of the three words is longer than
  // longestWord (it is refused whole rather than cut, so no rest spills into the next field).
  static std::optional<loginDetails> parse(std::string_view text);

  // Writes the three values, each followed by "\n", readable by the owner only. The text goes to a
  // temporary file in the same folder first and is renamed over the old file, so a crash while
  // writing never leaves a truncated file. Returns false when any step failed (the old file stays).
  static bool write(const loginDetails& details, const std::string& path = defaultPath);
};

// The login file "./bitlbee.cfg": gateway host, nick and password as three whitespace-separated words.
#pragma once

#include <optional>
#include <string>

struct loginDetails {
  std::string server;
  std::string nick;
  std::string password;
};

class loginFile {
 public:
  static constexpr const char* defaultPath = "./bitlbee.cfg";

  // The three words in the order server, nick, password; a missing word reads as empty and
  // anything after the third is ignored. Nothing when the file cannot be opened.
  static std::optional<loginDetails> read(const std::string& path = defaultPath);

  // Writes the three values, each followed by "\n", readable by the owner only. The text goes to a
  // temporary file in the same folder first and is renamed over the old file, so a crash while
  // writing never leaves a truncated file. Returns false when any step failed (the old file stays).
  static bool write(const loginDetails& details, const std::string& path = defaultPath);
};

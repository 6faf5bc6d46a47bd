// The two lines of the gateway's answer to WHOIS that carry a contact's away text: numeric 301
// (the away text; none for an available contact) and 318 (end of the answer). The IRC client
// passes both on as raw lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class whoisAnswerKind { awayText, end };

struct whoisAnswer {
  whoisAnswerKind kind;
  std::string nick;
  std::string text;  // the away text for awayText, empty for end
};

// ":localhost 301 tester bob :Away (gone fishing)" -> {awayText, "bob", "Away (gone fishing)"}.
// Any other line, or one that lacks the nick, gives none.
std::optional<whoisAnswer> parseWhoisAnswer(std::string_view line);

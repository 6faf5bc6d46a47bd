// The gateway's texts about IM accounts: a line of its account list and a log-in notice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gateway/accountRecord.h"

// A line like "0. MSN, mary" or "1. OSCAR, 777 on login.icq.com": the record it lists
// (status 0), or none when the line is not an account line.
std::optional<accountRecord> parseAccountListLine(std::string_view text);

// A notice like "MSN - Logged in": from the second byte after the first '-' the text is
// exactly "Logged in". Gives the tag it names (the text up to its first blank), else none.
std::optional<std::string> logInNoticeTag(std::string_view text);

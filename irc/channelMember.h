// One member of the joined channel, as the parser learns it from WHO replies and JOIN lines.
#pragma once

#include <string>

struct channelMember {
  bool voice = false;
  bool channelOperator = false;  // "operator" is a C++ keyword
  bool halfOperator = false;
  std::string nick;
  std::string fullName;  // first word of the WHO full name; empty for members added by JOIN
  std::string user;
  std::string host;
};

// Test names from the sentences that describe table rows.
#pragma once

#include <cctype>
#include <string>

// "d-pad down alone" -> "dPadDownAlone": a row's sentence as a parameterised test's name.
inline std::string sentenceName(const char* what) {
  std::string name;
  bool upper = false;
  for (const char* c = what; *c != 0; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
      upper = !name.empty();
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    upper = false;
  }
  return name;
}

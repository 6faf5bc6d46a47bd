// The keyboard choice file's word rule, apart from files and keyboards so it can be tested alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Longer words cannot be the chord keyboard's word.
constexpr size_t longestChoiceWord = 32;

// The first white-space separated word of the choice file's text (empty when it holds none);
// nothing when that word is longer than longestChoiceWord, so a cut word never chooses.
std::optional<std::string> keyboardChoiceWord(std::string_view text);

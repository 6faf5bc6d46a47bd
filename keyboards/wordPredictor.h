// What the completion strip offers: the likeliest words that complete the word being typed, or after
// a space the likeliest next words, from the user's own words first and then the word file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "keyboards/userWords.h"
#include "keyboards/wordList.h"

class wordPredictor {
 public:
  // The most words a keyboard can take from the strip.
  static constexpr size_t offerLimit = 4;

  // Both are kept by reference and may change (load, learn) between calls.
  wordPredictor(const wordList& words, const userWords& own) : words(words), own(own) {}

  // The words offered for the text before the cursor, each whole, the letters already typed as
  // typed; none at the start of the text, inside or after anything but a word or a space.
  // At most limit (up to offerLimit) of them.
  std::vector<std::string> offers(std::u32string_view before, size_t limit = offerLimit) const;
  // What taking offer inserts at the cursor: the letters not typed yet and a space.
  static std::string insertion(std::u32string_view before, std::string_view offer);

 private:
  // Adds word unless it is there already (without case) or the list holds limit words.
  static void addOffer(std::vector<std::string>& list, std::string word, size_t limit);
  std::vector<std::string> completionsOf(const std::string& typed, size_t limit) const;
  std::vector<std::string> followersOf(const std::string& previous, bool sentenceStart, size_t limit) const;

  const wordList& words;
  const userWords& own;
};

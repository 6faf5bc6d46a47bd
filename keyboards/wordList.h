// The word file's words, most frequent first, with the words that most often follow some of them;
// looked up by the first letters of a word or by the word before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class wordList {
 public:
  // Longest word kept, and the largest file read (the shipped one is about 135 KiB).
  static constexpr size_t longestWord = 32;
  static constexpr size_t largestFile = 1 << 20;

  // Reads the file at path; a missing, oversized or malformed file leaves the list empty (false).
  bool load(const char* path);
  // The same for the file's content.
  bool parse(std::string_view content);
  size_t size() const { return starts.empty() ? 0 : starts.size() - 1; }
  size_t pairLines() const { return pairCount; }
  // The word of a rank (0 is the most frequent).
  std::string_view word(uint32_t rank) const;
  // Ranks of the words that begin with prefix and are longer, compared without case, most
  // frequent first, at most limit of them.
  std::vector<uint32_t> completions(std::string_view prefix, size_t limit) const;
  // Ranks of the words that most often follow word (compared without case), likeliest first.
  std::vector<uint32_t> followers(std::string_view word) const;
  // The rank of word compared without case, or -1.
  int64_t rankOf(std::string_view word) const;

 private:
  void clear();
  // The alphabetical index's first position whose word is not below text (without case).
  size_t lowerBound(std::string_view text) const;

  std::string blob;                 // the words one after the other
  std::vector<uint32_t> starts;     // rank -> offset in blob; one more at the end
  std::vector<uint32_t> byLetters;  // ranks in alphabetical order without case
  std::vector<uint32_t> followerStarts;  // rank -> offset in followerRanks; one more at the end
  std::vector<uint32_t> followerRanks;
  size_t pairCount = 0;
};

// Whether c may be part of a word: ASCII letters and the apostrophe.
bool isWordCharacter(char32_t c);
// text with ASCII capitals made small.
std::string lowerCase(std::string_view text);

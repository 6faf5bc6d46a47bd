// The user's own words: words and word pairs of the lines the user sent, counted, bounded, and kept
// in a small file of the plug-in folder, so that names and slang are offered after their first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class userWords {
 public:
  // At most this many words and this many pairs are kept; the least used go first.
  static constexpr size_t wordLimit = 400;
  static constexpr size_t pairLimit = 400;
  static constexpr size_t largestFile = 64 * 1024;

  // Reads the file at path (a missing one is an empty start; a malformed line is skipped).
  void load(const char* path);
  // Writes the file at path through a temporary file renamed over it; false on failure.
  bool save(const char* path) const;
  // Counts the words (2 to 32 letters) and the pairs of words next to each other in line.
  void learnLine(std::string_view line);
  // Words that begin with prefix and are longer (without case), most used first.
  std::vector<std::string> completions(std::string_view prefix, size_t limit) const;
  // Words that followed word (without case), most used first.
  std::vector<std::string> followers(std::string_view word, size_t limit) const;
  size_t wordCount() const { return words.size(); }
  size_t pairCount() const { return pairs.size(); }

 private:
  struct counted {
    std::string first;
    std::string second;  // empty for a word
    uint32_t count = 0;
  };
  static void add(std::vector<counted>& list, size_t limit, std::string first, std::string second, uint32_t count);

  std::vector<counted> words;
  std::vector<counted> pairs;
};

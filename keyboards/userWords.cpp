// The user's own words: counting, the bounds and the file.
#include "keyboards/userWords.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "keyboards/wordList.h"

namespace {

constexpr std::string_view header = "wembo-user-words 1";

// A word must be 2 to longestWord characters, each a letter or apostrophe. Single letters such as
// "a" or "I" are never kept.
bool validWord(std::string_view word) {
  return word.size() >= 2 && word.size() <= wordList::longestWord &&
         std::all_of(word.begin(), word.end(), [](char c) { return isWordCharacter(static_cast<unsigned char>(c)); });
}

// Most used first; among equals the one met first stays first.
template <typename item>
void sortByUse(std::vector<item>& list) {
  // stable_sort keeps the earlier entry ahead among equal counts. A newly added entry with count 1
  // therefore ends up behind every older entry with count 1.
  std::stable_sort(list.begin(), list.end(), [](const item& a, const item& b) { return a.count > b.count; });
}

}  // namespace

// Entries match on the lower-cased first and second strings. The list is re-sorted by count after
// each change, so its last entry is always a least used one.
void userWords::add(std::vector<counted>& list, size_t limit, std::string first, std::string second, uint32_t count) {
  const std::string key = lowerCase(first), secondKey = lowerCase(second);
  for (counted& entry : list) {
    if (lowerCase(entry.first) == key && lowerCase(entry.second) == secondKey) {
      // The latest spelling wins: "Bob" after "bob" is offered as "Bob".
      entry.first = std::move(first);
      entry.second = std::move(second);
      // When the sum would reach or pass UINT32_MAX, the addition is skipped and the count stays
      // as it was.
      if (entry.count < UINT32_MAX - count) entry.count += count;
      sortByUse(list);
      return;
    }
  }
  // A full list drops its least used entry to make room.
  if (list.size() >= limit) list.pop_back();
  list.push_back({std::move(first), std::move(second), count});
  sortByUse(list);
}

void userWords::learnLine(std::string_view line) {
  std::string previous;
  size_t i = 0;
  while (i < line.size()) {
    if (!isWordCharacter(static_cast<unsigned char>(line[i]))) {
      // Anything but a single space between two words breaks the pair.
      if (line[i] != ' ') previous.clear();
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && isWordCharacter(static_cast<unsigned char>(line[end]))) ++end;
    const std::string word(line.substr(i, end - i));
    // A word that touches a character outside words (a digit, '@', a non-ASCII letter) is not
    // learned; after it, a space or a mark that ends a sentence or a clause may follow.
    const bool cleanStart = i == 0 || line[i - 1] == ' ';
    const bool cleanEnd = end == line.size() || line[end] == ' ' ||
                          (std::string_view(".,!?;:").find(line[end]) != std::string_view::npos &&
                           (end + 1 == line.size() || line[end + 1] == ' '));
    const bool clean = cleanStart && cleanEnd;
    i = end;
    if (!validWord(word) || !clean) {
      previous.clear();
      continue;
    }
    add(words, wordLimit, word, "", 1);
    if (!previous.empty()) add(pairs, pairLimit, previous, word, 1);
    // The next word pairs with this one only when a space follows. In "hi, bob", the comma leaves
    // previous empty, so no ("hi", "bob") pair is made. In "hi bob" one is.
    previous = (i < line.size() && line[i] != ' ') ? std::string() : word;
  }
}

// words is sorted by count, so the first limit matches are the most used. Matching ignores case
// but the stored spelling is returned. An exact match is never offered, because it must be
// strictly longer than prefix.
std::vector<std::string> userWords::completions(std::string_view prefix, size_t limit) const {
  std::vector<std::string> found;
  const std::string key = lowerCase(prefix);
  for (const counted& entry : words) {
    if (found.size() >= limit) break;
    if (entry.first.size() > key.size() && lowerCase(entry.first).compare(0, key.size(), key) == 0) found.push_back(entry.first);
  }
  return found;
}

// pairs is sorted by count, so the first matches are the most used followers, in their stored
// spelling.
std::vector<std::string> userWords::followers(std::string_view word, size_t limit) const {
  std::vector<std::string> found;
  const std::string key = lowerCase(word);
  for (const counted& entry : pairs) {
    if (found.size() >= limit) break;
    if (lowerCase(entry.first) == key) found.push_back(entry.second);
  }
  return found;
}

// Both lists are cleared first, so a missing, unreadable or oversized file leaves them empty.
void userWords::load(const char* path) {
  words.clear();
  pairs.clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  std::string content(largestFile + 1, '\0');
  file.read(content.data(), static_cast<std::streamsize>(content.size()));
  // Up to largestFile + 1 bytes are read, so a file of 65537 bytes or more is refused without
  // reading the rest.
  if (static_cast<size_t>(file.gcount()) > largestFile) return;
  content.resize(static_cast<size_t>(file.gcount()));
  std::istringstream lines(content);
  std::string line;
  // The first line must equal the header exactly; a trailing '\r' makes the whole file ignored.
  if (!std::getline(lines, line) || line != header) return;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string kind, first, second, rest;
    uint32_t count = 0;
    // Lines are "w count word" or "p count first second". A zero count, an invalid word or an
    // extra field skips the line. Repeated entries merge through add with summed counts, and add
    // also enforces the limits.
    if (!(fields >> kind >> count >> first) || count == 0 || !validWord(first)) continue;
    if (kind == "w" && !(fields >> rest)) {
      add(words, wordLimit, first, "", count);
    } else if (kind == "p" && (fields >> second) && validWord(second) && !(fields >> rest)) {
      add(pairs, pairLimit, first, second, count);
    }
  }
}

// Entries are written in their current sorted order. A later load re-adds them in that order, so
// ties come back in the same sequence.
bool userWords::save(const char* path) const {
  std::string content = std::string(header) + "\n";
  for (const counted& entry : words) content += "w " + std::to_string(entry.count) + " " + entry.first + "\n";
  for (const counted& entry : pairs) {
    content += "p " + std::to_string(entry.count) + " " + entry.first + " " + entry.second + "\n";
  }
  const std::string temporary = std::string(path) + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  // fclose is checked as well, since buffered data may only fail to write at close. On any failure
  // the temporary file is removed and the file at path is not replaced.
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

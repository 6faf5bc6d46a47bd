// The word list: parsing the word file into one block of words and two indexes.
#include "keyboards/wordList.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

namespace {

constexpr std::string_view header = "wembo-words 1";

// Only ASCII capitals change; every other byte, including non-ASCII ones, is returned as is.
char lowerOf(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// -1, 0 or 1 as a is below, equal to or above b, without case.
int compareWithoutCase(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char x = lowerOf(a[i]), y = lowerOf(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // When one string is a prefix of the other, the shorter is below. For example, "Cat" against
  // "cats" gives -1.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool startsWithoutCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && compareWithoutCase(text.substr(0, prefix.size()), prefix) == 0;
}

// Splits off the next line of rest (without its '\n').
std::string_view nextLine(std::string_view& rest) {
  // A last line without '\n' is returned whole and rest becomes empty. A final "\n" also leaves
  // rest empty, so both endings pass the end-of-content check in parse.
  const size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return line;
}

// Leading spaces are skipped before from_chars. A line with no digits, or a number beyond
// uint32_t, fails and leaves value unusable.
bool readNumber(std::string_view& line, uint32_t& value) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (error != std::errc{} || end == line.data()) return false;
  line.remove_prefix(static_cast<size_t>(end - line.data()));
  return true;
}

}  // namespace

bool isWordCharacter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'\''; }

std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lowerOf);
  return out;
}

void wordList::clear() {
  blob.clear();
  starts.clear();
  byLetters.clear();
  followerStarts.clear();
  followerRanks.clear();
  pairCount = 0;
}

bool wordList::load(const char* path) {
  clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::string content;
  content.resize(largestFile + 1);
  file.read(content.data(), static_cast<std::streamsize>(content.size()));
  const auto got = static_cast<size_t>(file.gcount());
  // Up to largestFile + 1 bytes are read, so a larger file is detected and refused.
  if (got > largestFile) return false;
  content.resize(got);
  return parse(content);
}

bool wordList::parse(std::string_view content) {
  clear();
  // parse clears first, so every failure below leaves an empty list. The header must match
  // exactly.
  if (content.size() > largestFile || nextLine(content) != header) return false;
  std::string_view counts = nextLine(content);
  uint32_t wordCount = 0, lineCount = 0;
  // The second line holds exactly two numbers, the word count and the pair-line count, e.g. "3 1".
  // Anything after them fails the parse.
  if (!readNumber(counts, wordCount) || !readNumber(counts, lineCount) || !counts.empty()) return false;
  // Every word takes at least two bytes of the file, every pair line at least four.
  if (wordCount == 0 || wordCount > content.size() / 2 || lineCount > content.size() / 4) return false;
  // The size check above bounds this reservation by the file size. A 1 MiB file allows at most
  // 524288 words.
  starts.reserve(wordCount + 1);
  for (uint32_t i = 0; i < wordCount; ++i) {
    const std::string_view line = nextLine(content);
    // Words are taken in file order, which becomes their rank. Any empty, too long or non-word
    // line fails the whole parse.
    if (line.empty() || line.size() > longestWord ||
        !std::all_of(line.begin(), line.end(), [](char c) { return isWordCharacter(static_cast<unsigned char>(c)); })) {
      clear();
      return false;
    }
    starts.push_back(static_cast<uint32_t>(blob.size()));
    blob += line;
  }
  // This closing offset lets word(rank) use starts[rank + 1] - starts[rank] for every rank,
  // including the last.
  starts.push_back(static_cast<uint32_t>(blob.size()));
  byLetters.resize(wordCount);
  for (uint32_t i = 0; i < wordCount; ++i) byLetters[i] = i;
  // The stable sort keeps words that differ only in case, such as "US" and "us", in rank order.
  // lowerBound and rankOf therefore meet the more frequent one first.
  std::stable_sort(byLetters.begin(), byLetters.end(),
                   [this](uint32_t a, uint32_t b) { return compareWithoutCase(word(a), word(b)) < 0; });
  // Pair lines come in rank order of their first word; each names up to three followers.
  std::vector<std::vector<uint32_t>> follows(wordCount);
  for (uint32_t i = 0; i < lineCount; ++i) {
    std::string_view line = nextLine(content);
    uint32_t first = 0, next = 0;
    // A pair line starts with a rank below wordCount, and each rank may have only one pair line.
    if (!readNumber(line, first) || first >= wordCount || !follows[first].empty()) {
      clear();
      return false;
    }
    while (readNumber(line, next) && next < wordCount && follows[first].size() < 3) follows[first].push_back(next);
    if (!line.empty() || follows[first].empty()) {
      clear();
      return false;
    }
  }
  // Any content after the declared pair lines fails the parse, so the counts line must match the
  // file.
  if (!content.empty()) {
    clear();
    return false;
  }
  pairCount = lineCount;
  // The per-rank lists are flattened. For example, follows [[1,2],[],[0]] gives followerRanks
  // [1,2,0] and followerStarts [0,2,2,3]. A rank without a pair line gets an empty range.
  followerStarts.reserve(wordCount + 1);
  for (const auto& list : follows) {
    followerStarts.push_back(static_cast<uint32_t>(followerRanks.size()));
    followerRanks.insert(followerRanks.end(), list.begin(), list.end());
  }
  followerStarts.push_back(static_cast<uint32_t>(followerRanks.size()));
  return true;
}

std::string_view wordList::word(uint32_t rank) const {
  // An out-of-range rank, including any rank of an empty list, gives an empty view.
  if (rank >= size()) return {};
  return std::string_view(blob).substr(starts[rank], starts[rank + 1] - starts[rank]);
}

size_t wordList::lowerBound(std::string_view text) const {
  const auto at = std::lower_bound(byLetters.begin(), byLetters.end(), text,
                                   [this](uint32_t rank, std::string_view t) { return compareWithoutCase(word(rank), t) < 0; });
  return static_cast<size_t>(at - byLetters.begin());
}

std::vector<uint32_t> wordList::completions(std::string_view prefix, size_t limit) const {
  std::vector<uint32_t> found;
  // An empty prefix offers nothing rather than every word.
  if (prefix.empty()) return found;
  // Words starting with prefix form one contiguous run of byLetters from lowerBound on. Every word
  // in the run is visited before the sort.
  for (size_t i = lowerBound(prefix); i < byLetters.size() && startsWithoutCase(word(byLetters[i]), prefix); ++i) {
    if (word(byLetters[i]).size() > prefix.size()) found.push_back(byLetters[i]);
  }
  const size_t kept = std::min(limit, found.size());
  // A lower rank means a more frequent word, so sorting ranks ascending puts the most frequent
  // first. Only the first kept positions are ordered.
  std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end());
  found.resize(kept);
  return found;
}

int64_t wordList::rankOf(std::string_view text) const {
  const size_t at = lowerBound(text);
  // Of words equal without case, the first in byLetters is returned, which is the lowest rank.
  if (at < byLetters.size() && compareWithoutCase(word(byLetters[at]), text) == 0) return byLetters[at];
  return -1;
}

std::vector<uint32_t> wordList::followers(std::string_view text) const {
  const int64_t rank = rankOf(text);
  if (rank < 0) return {};
  // A word without a pair line, or one not in the list, gives no followers.
  return {followerRanks.begin() + followerStarts[static_cast<size_t>(rank)],
          followerRanks.begin() + followerStarts[static_cast<size_t>(rank) + 1]};
}

// The strip's offers: completions of the typed letters, or the words that follow the last word.
#include "keyboards/wordPredictor.h"

#include <algorithm>

namespace {

// The word-character run that ends at end (exclusive), or empty.
std::u32string_view runBefore(std::u32string_view text, size_t end) {
  // The function walks back over word characters. For example, text "hi bo" with end 5 gives "bo".
  size_t start = end;
  while (start > 0 && isWordCharacter(text[start - 1])) --start;
  return text.substr(start, end - start);
}

// Each char32_t is cut to a char. Runs hold only ASCII word characters, so nothing is changed.
std::string narrow(std::u32string_view run) { return std::string(run.begin(), run.end()); }

char capitalOf(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void wordPredictor::addOffer(std::vector<std::string>& list, std::string word, size_t limit) {
  // The limit is checked first. Earlier offers win duplicates, so a user word's spelling beats the
  // word file's.
  if (list.size() >= limit) return;
  const std::string key = lowerCase(word);
  if (std::any_of(list.begin(), list.end(), [&](const std::string& w) { return lowerCase(w) == key; })) return;
  list.push_back(std::move(word));
}

std::vector<std::string> wordPredictor::completionsOf(const std::string& typed, size_t limit) const {
  std::vector<std::string> found;
  // The typed letters stay as typed; a word typed in capitals is completed in capitals.
  const bool allCapitals = typed.size() >= 2 && std::all_of(typed.begin(), typed.end(), [](char c) { return !(c >= 'a' && c <= 'z'); });
  auto complete = [&](std::string_view word) {
    // Each completion begins with typed, ignoring case, and is longer, so cutting at typed.size()
    // leaves only the untyped letters.
    std::string rest(word.substr(typed.size()));
    if (allCapitals) std::transform(rest.begin(), rest.end(), rest.begin(), capitalOf);
    addOffer(found, typed + rest, limit);
  };
  for (const std::string& word : own.completions(typed, limit)) complete(word);
  // Up to twice limit ranks are taken, so entries dropped as duplicates of user words can still
  // leave limit offers.
  for (uint32_t rank : words.completions(typed, limit * 2)) complete(words.word(rank));
  return found;
}

std::vector<std::string> wordPredictor::followersOf(const std::string& previous, bool sentenceStart, size_t limit) const {
  std::vector<std::string> found;
  if (!previous.empty()) {
    for (const std::string& word : own.followers(previous, limit)) addOffer(found, word, limit);
    for (uint32_t rank : words.followers(previous)) addOffer(found, std::string(words.word(rank)), limit);
  }
  // Without (enough) pairs, the commonest words.
  for (uint32_t rank = 0; rank < words.size() && found.size() < limit; ++rank) {
    std::string word(words.word(rank));
    if (sentenceStart) word[0] = capitalOf(word[0]);
    addOffer(found, word, limit);
  }
  return found;
}

std::vector<std::string> wordPredictor::offers(std::u32string_view before, size_t limit) const {
  // The limit is capped at offerLimit. A zero limit or empty text offers nothing.
  limit = std::min(limit, offerLimit);
  if (before.empty() || limit == 0) return {};
  const std::u32string_view typed = runBefore(before, before.size());
  if (!typed.empty()) {
    // A word glued to something else (a digit, '@', a letter outside ASCII) is not completed.
    if (typed.size() < before.size() && before[before.size() - typed.size() - 1] != U' ') return {};
    // No word in the list is longer than longestWord, and completions must be longer than typed,
    // so none can exist.
    if (typed.size() >= wordList::longestWord) return {};
    return completionsOf(narrow(typed), limit);
  }
  // Without a typed run, offers come only after a space. For example, "hi." gives nothing while
  // "hi " continues.
  if (before.back() != U' ' || before.size() < 2) return {};
  const char32_t last = before[before.size() - 2];
  // For example, "Done. " offers the commonest words capitalized.
  if (last == U'.' || last == U'!' || last == U'?') return followersOf({}, true, limit);
  if (last == U',') return followersOf({}, false, limit);
  // The run is taken before the final space. In "hi  " the character before that space is another
  // space, so the run is empty and nothing is offered.
  const std::u32string_view previous = runBefore(before, before.size() - 1);
  if (previous.empty() || previous.size() > wordList::longestWord) return {};
  return followersOf(narrow(previous), false, limit);
}

// For example, before "he" and offer "hello" gives "llo ". An offer shorter than the typed run
// gives an empty string.
std::string wordPredictor::insertion(std::u32string_view before, std::string_view offer) {
  const size_t typed = runBefore(before, before.size()).size();
  if (typed > offer.size()) return {};
  return std::string(offer.substr(typed)) + " ";
}

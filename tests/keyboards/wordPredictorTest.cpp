// The word file, the user's own words and what the completion strip offers from them; the stick flick.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "keyboards/onScreenKeyboard.h"
#include "keyboards/stickFlick.h"
#include "keyboards/userWords.h"
#include "keyboards/wordList.h"
#include "keyboards/wordPredictor.h"
#include "tests/keyboards/keyboardFolder.h"
#include "tests/support/sentenceName.h"

namespace {

// A small word file: ranks 0..9, and pairs "I" -> think, want; "want" -> to; "to" -> the.
const std::string smallFile =
    "wembo-words 1\n10 3\n"
    "the\nI\nto\nyou\nthink\nwant\nthat\nthanks\nthere\nI'm\n"
    "1 4 5\n5 2\n2 0\n";

// EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions cannot be used in a
// function that returns a value.
wordList smallList() {
  wordList list;
  EXPECT_TRUE(list.parse(smallFile));
  return list;
}

// Turns the ranks returned by completions or followers into words, so the expectations read as
// text.
std::vector<std::string> wordsOf(const wordList& list, const std::vector<uint32_t>& ranks) {
  std::vector<std::string> out;
  for (uint32_t rank : ranks) out.emplace_back(list.word(rank));
  return out;
}

struct malformedCase {
  const char* what;
  std::string content;
};
void PrintTo(const malformedCase& c, std::ostream* out) { *out << c.what; }

// Each row breaks one rule of the layout seen in smallFile. The layout is the header; a line of
// word count and pair-line count ("10 3"); one word per line; then pair lines of a rank and its
// follower ranks ("1 4 5": "I" → think, want).
const malformedCase malformedCases[] = {
    {"an empty file", ""},
    {"another header", "wembo-words 2\n1 0\nthe\n"},
    {"more words counted than given", "wembo-words 1\n3 0\nthe\nto\n"},
    {"fewer words counted than given", "wembo-words 1\n1 0\nthe\nto\n"},
    {"a word with a digit", "wembo-words 1\n2 0\nthe\nb4\n"},
    {"an empty word", "wembo-words 1\n2 0\nthe\n\n"},
    {"a word longer than 32 letters", "wembo-words 1\n1 0\n" + std::string(33, 'a') + "\n"},
    {"a pair naming a rank past the words", "wembo-words 1\n2 1\nthe\nto\n0 2\n"},
    {"a pair line without followers", "wembo-words 1\n2 1\nthe\nto\n0\n"},
    {"a word given pairs twice", "wembo-words 1\n2 2\nthe\nto\n0 1\n0 1\n"},
    {"a word count far beyond the file's size", "wembo-words 1\n4000000000 0\nthe\n"},
    {"a count that is not a number", "wembo-words 1\nmany 0\nthe\n"},
};

class malformedWordFile : public testing::TestWithParam<malformedCase> {};

// A failed parse must leave nothing usable: size zero and no completions or followers, even where
// a valid word came before the fault.
TEST_P(malformedWordFile, leavesTheListEmpty) {
  wordList list;
  EXPECT_FALSE(list.parse(GetParam().content));
  EXPECT_EQ(list.size(), 0u);
  EXPECT_TRUE(list.completions("t", 3).empty());
  EXPECT_TRUE(list.followers("the").empty());
}

INSTANTIATE_TEST_SUITE_P(files, malformedWordFile, testing::ValuesIn(malformedCases),
                         [](const testing::TestParamInfo<malformedCase>& info) { return sentenceName(info.param.what); });

TEST(wordListTest, completesByFrequencyWithoutCaseAndNeverOffersTheTypedWordItself) {
  const wordList list = smallList();
  EXPECT_EQ(wordsOf(list, list.completions("th", 3)), (std::vector<std::string>{"the", "think", "that"}));
  EXPECT_EQ(wordsOf(list, list.completions("TH", 2)), (std::vector<std::string>{"the", "think"}));
  EXPECT_EQ(wordsOf(list, list.completions("the", 3)), (std::vector<std::string>{"there"}));
  EXPECT_EQ(wordsOf(list, list.completions("i", 3)), (std::vector<std::string>{"I'm"}));
  EXPECT_TRUE(list.completions("q", 3).empty());
  EXPECT_TRUE(list.completions("", 3).empty());
}

// Followers of "i" come as think, want, the order of the pair line "1 4 5". Lookups ignore case,
// so rankOf("THANKS") finds rank 7.
TEST(wordListTest, followersComeInTheFilesOrderAndUnknownWordsHaveNone) {
  const wordList list = smallList();
  EXPECT_EQ(wordsOf(list, list.followers("i")), (std::vector<std::string>{"think", "want"}));
  EXPECT_EQ(wordsOf(list, list.followers("want")), (std::vector<std::string>{"to"}));
  EXPECT_TRUE(list.followers("you").empty());
  EXPECT_TRUE(list.followers("zebra").empty());
  EXPECT_EQ(list.rankOf("THANKS"), 7);
}

// Loads the real word file from the source folder and prints its size and load time. The bounds
// are floors, and a few common completions and followers are pinned.
TEST(wordListTest, theShippedWordFileLoadsAndOffersCommonWords) {
  wordList list;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(list.load(WEMBO_SOURCE_DIR "/assets/words.dict"));
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::cout << "words.dict: " << list.size() << " words, " << list.pairLines() << " pair lines, loaded in "
            << micros.count() << " us\n";
  EXPECT_GE(list.size(), 10000u);
  EXPECT_GE(list.pairLines(), 500u);
  EXPECT_EQ(wordsOf(list, list.completions("hel", 1)), (std::vector<std::string>{"help"}));
  EXPECT_EQ(list.word(list.completions("do", 3)[0]), "don't");
  EXPECT_FALSE(list.followers("of").empty());
}

TEST(userWordsTest, learnsWordsAndPairsOfASentLineButNotFragmentsGluedToOtherCharacters) {
  userWords own;
  own.learnLine("Zorblax says hi to zorblax at x@y.org, ok 4you");
  EXPECT_EQ(own.completions("zo", 3), (std::vector<std::string>{"zorblax"}));  // the latest spelling
  EXPECT_EQ(own.followers("Zorblax", 3), (std::vector<std::string>{"says", "at"}));
  EXPECT_TRUE(own.completions("yo", 3).empty());   // "4you" touches a digit
  EXPECT_TRUE(own.completions("or", 3).empty());   // "y.org" touches '@' and '.'
  EXPECT_TRUE(own.followers("org", 3).empty());
  EXPECT_EQ(own.completions("o", 3), (std::vector<std::string>{"ok"}));
}

TEST(userWordsTest, keepsAtMostItsLimitDroppingTheLeastUsed) {
  userWords own;
  // "keeper" is learned twice, giving it more uses than each filler word, which is learned once.
  own.learnLine("keeper keeper");
  for (size_t i = 0; i < userWords::wordLimit + 50; ++i) {
    std::string word = "w";
    // Builds a distinct filler word: 'w', then the base-26 digits of i, lowest first, with 'a' for
    // i = 0. For example, i = 27 gives "wbb" and i = 0 gives "wa".
    for (size_t n = i; n > 0 || word.size() == 1; n /= 26) word += static_cast<char>('a' + n % 26);
    own.learnLine(word);
  }
  // After wordLimit + 50 distinct words, the count is held at the limit. The twice-used "keeper"
  // survives while once-used fillers are dropped.
  EXPECT_EQ(own.wordCount(), userWords::wordLimit);
  EXPECT_LE(own.pairCount(), userWords::pairLimit);
  EXPECT_EQ(own.completions("kee", 1), (std::vector<std::string>{"keeper"}));
}

TEST(userWordsTest, theFileIsWrittenWholeAndReadBackAndABadFileIsLeftAside) {
  keyboardFolder folder;
  userWords own;
  own.learnLine("meet Zoltan tomorrow");
  own.learnLine("meet Zoltan later");
  // After a successful save, no ./words.user.new is left beside the file.
  ASSERT_TRUE(own.save("./words.user"));
  EXPECT_FALSE(std::filesystem::exists("./words.user.new"));
  userWords again;
  again.load("./words.user");
  EXPECT_EQ(again.completions("zo", 3), (std::vector<std::string>{"Zoltan"}));
  EXPECT_EQ(again.followers("zoltan", 3), (std::vector<std::string>{"tomorrow", "later"}));
  EXPECT_EQ(again.followers("meet", 3), (std::vector<std::string>{"Zoltan"}));

  // Only "w 3 good" is a valid entry. The zero count, the word with '@', the p line and the word
  // with a space are each dropped, leaving one word and no pairs.
  std::ofstream("./words.user", std::ios::binary) << "wembo-user-words 1\nw 3 good\nw 0 zero\nw 2 b@d\np 1 only\nw 1 two words\n";
  again.load("./words.user");
  EXPECT_EQ(again.wordCount(), 1u);
  EXPECT_EQ(again.pairCount(), 0u);
  // A header plus largestFile bytes is too large. Loading it keeps no words, not even the one from
  // the previous load.
  std::ofstream("./words.user", std::ios::binary) << "wembo-user-words 1\n" << std::string(userWords::largestFile, 'w');
  again.load("./words.user");
  EXPECT_EQ(again.wordCount(), 0u);
}

struct offerCase {
  const char* what;
  std::u32string before;
  std::vector<std::string> offers;
};
void PrintTo(const offerCase& c, std::ostream* out) { *out << c.what; }

// The user rows rely on the single learned line "meet Zoltan". Its word comes first, in the case
// typed ("zo" gives "zoltan", "Zo" gives "Zoltan"). Followers are topped up with the file's
// commonest words, as "I " adds "the" after think and want.
const offerCase offerCases[] = {
    {"nothing at the start of the line", U"", {}},
    {"completions of the letters typed", U"hello th", {"the", "think", "that"}},
    {"a capital typed stays a capital", U"Th", {"The", "Think", "That"}},
    {"a word typed in capitals is completed in capitals", U"THA", {"THAT", "THANKS"}},
    {"the user's words come first, the letters typed as typed", U"zo", {"zoltan"}},
    {"the user's words come first with a capital typed", U"Zo", {"Zoltan"}},
    {"after a space the words that follow the last word", U"I ", {"think", "want", "the"}},
    {"the user's pairs come before the file's", U"meet ", {"Zoltan", "the", "I"}},
    {"after a full stop the commonest words with a capital", U"ok. ", {"The", "I", "To"}},
    {"after a comma the commonest words", U"ok, ", {"the", "I", "to"}},
    {"nothing for letters glued to a digit", U"4th", {}},
    {"nothing after a character that is not a word's or a space", U"x@", {}},
    {"nothing for letters outside ASCII before the word", U"\u00e9th", {}},
};

class offers : public testing::TestWithParam<offerCase> {};

// A fresh list and user store are made for each row, so rows never learn from one another.
TEST_P(offers, areTheExpectedWords) {
  const wordList list = smallList();
  userWords own;
  own.learnLine("meet Zoltan");
  const wordPredictor predictor(list, own);
  EXPECT_EQ(predictor.offers(GetParam().before, 3), GetParam().offers);
}

INSTANTIATE_TEST_SUITE_P(texts, offers, testing::ValuesIn(offerCases),
                         [](const testing::TestParamInfo<offerCase>& info) { return sentenceName(info.param.what); });

// Letters already typed are not inserted again: "Th" before "Think" leaves "ink ", and after a
// space the whole word follows. An offer shorter than the typed letters inserts nothing, not even
// the space.
TEST(wordPredictorTest, takingAnOfferInsertsOnlyTheLettersNotTypedAndASpace) {
  EXPECT_EQ(wordPredictor::insertion(U"hello Th", "Think"), "ink ");
  EXPECT_EQ(wordPredictor::insertion(U"I ", "think"), "think ");
  EXPECT_EQ(wordPredictor::insertion(U"abcdef", "abc"), "");
}

struct flickCase {
  const char* what;
  std::vector<std::pair<uint8_t, uint8_t>> frames;
  std::vector<int> keys;
};
void PrintTo(const flickCase& c, std::ostream* out) { *out << c.what; }

// Frames are raw stick bytes with 128 as centre. A push to 190 or down to 70 is too small to
// count. After a flick, 180 is still too far out to count again but 140 is near enough. For {255,
// 40} x leads by 127 to 88 (right); for {230, 0} y leads by 128 to 102 (up).
const flickCase flickCases[] = {
    {"right, up and left take the first, second and third word",
     {{255, 128}, {128, 128}, {128, 0}, {128, 128}, {0, 128}, {128, 128}}, {keyOfferFirst, 0, keyOfferSecond, 0, keyOfferThird, 0}},
    {"a stick held out counts once", {{255, 128}, {255, 128}, {250, 140}}, {keyOfferFirst, 0, 0}},
    {"it counts again only once back near the centre", {{255, 128}, {180, 128}, {255, 128}, {140, 128}, {255, 128}},
     {keyOfferFirst, 0, 0, 0, keyOfferFirst}},
    {"a small push takes nothing", {{190, 128}, {128, 70}}, {0, 0}},
    {"down takes the fourth word", {{128, 255}}, {keyOfferFourth}},
    {"the larger axis decides a diagonal", {{255, 40}, {128, 128}, {230, 0}}, {keyOfferFirst, 0, keyOfferSecond}},
};

class stickFlicks : public testing::TestWithParam<flickCase> {};

TEST_P(stickFlicks, takeTheExpectedWords) {
  stickFlick flick;
  std::vector<int> keys;
  // Frames are fed in order, since whether a frame counts depends on where the stick was before; a
  // returned 0 means no word taken that frame.
  for (const auto& [x, y] : GetParam().frames) keys.push_back(flick.read(x, y));
  EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(sticks, stickFlicks, testing::ValuesIn(flickCases),
                         [](const testing::TestParamInfo<flickCase>& info) { return sentenceName(info.param.what); });

}  // namespace

// Filling a translated pattern's blanks: what a translation may do with them, and that nothing it
// writes reads past the words given.
#include <gtest/gtest.h>

#include "gd/text/Strings.h"

TEST(TextStrings, FillInPutsTheWordsInTheBlanksATranslationChose) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"What is %s times %s?", "What is seven times four?"},
      {"%2$s mal %1$s?", "four mal seven?"},           // its own order
      {"%1$s × %1$s", "seven × seven"},                // a word twice
      {"100%% %s", "100% seven"},                      // a percent sign
      {"%s %s %s", "seven four "},                     // more blanks than words: left empty
      {"%3$s and %9$s", " and "},                      // blanks past the words
      {"%d %x %", "%d %x %"},                          // not blanks: kept as they stand
      {"%1$d %0$s %$s", "%1$d %0$s %$s"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(gd::fillIn(c.pattern, {"seven", "four"}), c.expected) << c.pattern;
}

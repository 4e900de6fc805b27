/*
 * Tests the title cleanup passes one by one, then CleanupTitle, which chains them with the rule
 * lists that ApplyStartupDefaults installs. Rules are "find|replace" strings split by SplitRule.
 * The last test checks the fast rule passes against plain reference versions defined here, on
 * thousands of pseudo-random titles built from rule words, so any occurrence a shortcut skips
 * shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include "rules/rulelists.h"
#include "support/testsupport.h"
#include "titles/cleanup.h"

namespace {

// Each call returns a fresh RuleLists, so no test sees another's rule changes.
RuleLists Defaults() {
  RuleLists r;
  ApplyStartupDefaults(r);
  return r;
}

}  // namespace

// Only the illegal characters go; the spaces beside them stay unless the trimming variant or
// TrimTitle is used, and TrimTitle also drops tabs and control characters such as \x01.
TEST(Cleanup, IllegalCharactersAndTrimming) {
  EXPECT_EQ(RemoveIllegalChars("A/B: Live?"), "AB Live");
  EXPECT_EQ(RemoveIllegalChars(" a\\b\"c<d>e|f*g "), " abcdefg ");
  EXPECT_EQ(RemoveIllegalChars(""), "");
  EXPECT_EQ(RemoveIllegalCharsAndTrim(" <a> "), "a");
  EXPECT_EQ(TrimTitle("\t a b \x01"), "a b");
}

// A leading number and its separators go ("07 - ", "1. ", "04_-_"), a title that is only a number
// becomes empty, and text that starts with a word is kept. Listed artist names that begin with
// digits survive, matched without regard to case: "10CC" matches "10cc".
TEST(Cleanup, RemoveTrackNumber) {
  const QStringList artists = {"3 Hills", "10cc"};
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"07 - Song", "Song"},
      {"1. Song", "Song"},
      {"12", ""},
      {"Track 5", "Track 5"},
      {"01 - 99 Summer Nights", "Summer Nights"},  // a leading number word goes too
      {"3 - 3 Hills - Rain", "3 Hills - Rain"},
      {"04_-_10CC - Rubber Bullets", "10CC - Rubber Bullets"},
      {"Rain 3 Hills", "Rain 3 Hills"},  // a letter before the artist name: not a track number
      {"", ""},
  };
  // Streaming c.in names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(RemoveTrackNumber(c.in, artists), c.out) << c.in;
  // Accented letters do not count as letters in front of an artist name.
  EXPECT_EQ(RemoveTrackNumber(QString::fromUtf8("1 é 10cc"), artists), "10cc");
}

// With false no exception rules apply: each word's first letter is raised and the rest lowered,
// after spaces, hyphens and brackets but not after an apostrophe, and outer blanks stay. Passing
// true also trims, so a blank title becomes empty.
TEST(Cleanup, TitleCasePass) {
  const QStringList none;
  EXPECT_EQ(ApplyTitleCase("  hello world  ", false, none), "  Hello World  ");
  EXPECT_EQ(ApplyTitleCase("o'neil", false, none), "O'neil");
  EXPECT_EQ(ApplyTitleCase("hello-world", false, none), "Hello-World");
  EXPECT_EQ(ApplyTitleCase("SONG (LIVE)[EDIT]", false, none), "Song (Live)[Edit]");
  EXPECT_EQ(ApplyTitleCase(QString::fromUtf8("éTÉ à paris"), false, none), QString::fromUtf8("Été À Paris"));
  EXPECT_EQ(ApplyTitleCase(" \t ", true, none), "");
}

// An exception replaces its find text in the title-cased text only where it stands as a word: at
// the start or after a delimiter, with a delimiter after it, or ending within one character of the
// end. So "ok then" qualifies, "okay" does not, and "oks" is caught by the end rule.
TEST(Cleanup, TitleCaseExceptionQualification) {
  const QStringList ok = {"Ok|OK"};
  EXPECT_EQ(ApplyTitleCase("ok then", true, ok), "OK Then");
  EXPECT_EQ(ApplyTitleCase("oks", true, ok), "OKs");  // ends at the second-to-last character
  EXPECT_EQ(ApplyTitleCase("okay then", true, ok), "Okay Then");
  EXPECT_EQ(ApplyTitleCase("say ok", true, ok), "Say OK");
  // After an occurrence that does not qualify, later ones of that rule stay.
  EXPECT_EQ(ApplyTitleCase("dj-djx dj", true, QStringList{"Dj|DJ"}), "DJ-Djx Dj");
  EXPECT_EQ(ApplyTitleCase("dj dj dj", true, QStringList{"Dj|DJ"}), "DJ DJ DJ");

  // The default lists raise DJ and the numeral II and turn the title-cased "Feat." back to
  // "feat.".
  const RuleLists d = Defaults();
  EXPECT_EQ(ApplyTitleCase("dj night mix", true, d.TCExc), "DJ Night Mix");
  EXPECT_EQ(ApplyTitleCase("part ii", true, d.TCExc), "Part II");
  EXPECT_EQ(ApplyTitleCase("rain (feat. anna)", true, d.TCExc), "Rain (feat. Anna)");
}

// The search resumes after each replacement, so a replacement holding its find text is never
// rescanned. For "Dj|Dj Dj" on "Dj Dj": the first "Dj" becomes "Dj Dj", the search restarts at
// index 5, finds the next at 6, which ends the text, and the result holds four "Dj".
TEST(Cleanup, TitleCaseExceptionWhoseReplacementHoldsItsFindTextEnds) {
  EXPECT_EQ(ApplyTitleCase("dj dj", true, QStringList{"Dj|Dj"}), "Dj Dj");
  EXPECT_EQ(ApplyTitleCase("dj dj", true, QStringList{"Dj|Dj Dj"}), "Dj Dj Dj Dj");
  // A replacement that recreates the find text just after itself.
  EXPECT_EQ(ApplyTitleCase("ab", true, QStringList{"Ab|xAb"}), "xAb");
}

// RemoveExtraSpaces collapses runs of blanks and trims, but tabs are left as they are.
TEST(Cleanup, SpacesReplaceRulesAndFreeEdits) {
  EXPECT_EQ(RemoveExtraSpaces(" a   b "), "a b");
  EXPECT_EQ(RemoveExtraSpaces("a \t b"), "a \t b");  // only blanks collapse

  // Rules act in list order, each result trimmed; an empty find text only trims.
  EXPECT_EQ(ApplyReplaceRules(" Rain_Man () ", {"()|", "_| ", "|x"}), "Rain Man");
  EXPECT_EQ(ApplyReplaceRules("Dr Who Ft Anna", {"Dr |Dr. ", "Ft |feat. "}), "Dr. Who feat. Anna");

  // The last argument chooses case-insensitive matching; either way the result is trimmed, and an
  // empty find text only trims.
  EXPECT_EQ(ReplaceText(" Love Me Love ", "love", "Hate", true), "Hate Me Hate");
  EXPECT_EQ(ReplaceText(" Love Me Love ", "love", "Hate", false), "Love Me Love");
  EXPECT_EQ(ReplaceText(" a ", "", "x", false), "a");

  // true puts the text in front, false after it, and the result is trimmed.
  EXPECT_EQ(AddText("  Song ", "Band - ", true), "Band - Song");
  EXPECT_EQ(AddText("Song", " (Live) ", false), "Song (Live)");

  // The first start marker and the next end marker after it go with everything between, and the
  // double blank left behind is collapsed; a start marker with no end is kept.
  EXPECT_EQ(RemoveEnclosedText("Song (Live) Edit", "(", ")"), "Song Edit");
  EXPECT_EQ(RemoveEnclosedText("A (b) C (d)", "(", ")"), "A C (d)");  // only the first pair
  EXPECT_EQ(RemoveEnclosedText(" Song [Live ", "[", "]"), "Song [Live");
  EXPECT_EQ(RemoveEnclosedText("Song <!-- x --> End", "<!--", "-->"), "Song End");
}

TEST(Cleanup, RemoveEnclosedTextNeverDuplicatesText) {
  // An end marker before the start marker is not a pair.
  EXPECT_EQ(RemoveEnclosedText("a) b (c", "(", ")"), "a) b (c");
  // The ")" before "(" is skipped; the pair runs from "(" to the ")" after it.
  EXPECT_EQ(RemoveEnclosedText("a) b (c) d", "(", ")"), "a) b d");
  // Same start and end marker: the quoted text goes.
  EXPECT_EQ(RemoveEnclosedText("Song \"Live\" Mix", "\"", "\""), "Song Mix");
}

// "07 - " goes, the blanks collapse, the colon is dropped, title case runs with the exceptions,
// and "featuring" ends as "feat.".
TEST(Cleanup, AllInOneTitle) {
  const RuleLists d = Defaults();
  EXPECT_EQ(CleanupTitle("  07 -  dj  night mix: ", d), "DJ Night Mix");
  EXPECT_EQ(CleanupTitle("03. rain featuring anna", d), "Rain feat. Anna");
  // Removing an illegal character leaves no double blank.
  EXPECT_EQ(CleanupTitle("the end: reprise / outro", d), "The End Reprise Outro");
  // The built-in replace rules act on whole words only.
  EXPECT_EQ(CleanupTitle("jay z - run", d), "Jay-Z - Run");
  // The letter after "z" keeps the rule from matching, so only title case applies.
  EXPECT_EQ(CleanupTitle("jay zeta - run", d), "Jay Zeta - Run");
}

namespace {

// Plain versions of the rule passes, searching every rule in full.
QString NaiveReplaceRules(QString s, const QStringList& rules) {
  // A match counts only if, where the find text starts with a letter or digit, the character
  // before is not one, and likewise after its end. The text is scanned left to right, copying one
  // character or the whole replacement, so matches never overlap and a replacement is not searched
  // again. TrimTitle runs after every rule, even one with an empty find text.
  auto word = [](QChar c) { return c.isLetterOrNumber(); };
  for (const QString& e : rules) {
    const Rule r = SplitRule(e);
    if (!r.find.isEmpty()) {
      QString out;
      qsizetype i = 0;
      while (i < s.size()) {
        const qsizetype end = i + r.find.size();
        const bool here = s.mid(i, r.find.size()) == r.find && !(word(r.find.front()) && i > 0 && word(s[i - 1])) &&
                          !(word(r.find.back()) && end < s.size() && word(s[end]));
        out += here ? r.replace : QString(s[i]);
        i = here ? end : i + 1;
      }
      s = out;
    }
    s = TrimTitle(s);
  }
  return s;
}

// Takes the first artist, in list order, that occurs in the title ignoring case with no ASCII
// letter from the title's start up to and including its own first character, and cuts the title to
// start there. For "3 - 3 Hills - Rain" the name is at index 4 and "3 - 3" has no letter, giving
// "3 Hills - Rain". Otherwise it defers to RemoveTrackNumber with no artists.
QString NaiveTrackNumber(const QString& s, const QStringList& artists) {
  for (const QString& a : artists) {
    const qsizetype at = s.toLower().indexOf(a.toLower());
    if (a.isEmpty() || at < 0) continue;
    bool letter = false;
    for (qsizetype k = 0; k <= at; ++k) letter = letter || (s[k].toLower() >= 'a' && s[k].toLower() <= 'z');
    if (!letter) return TrimTitle(s.mid(at));
  }
  return RemoveTrackNumber(s, QStringList{});
}

// Works on text already title-cased. For each rule it takes occurrences left to right, replacing
// while each qualifies (start or delimiter before and delimiter after, or q + 1 reaching the end),
// resumes after each replacement, and drops the rule at the first occurrence that does not
// qualify.
QString NaiveExceptionPass(QString w, const QStringList& rules) {
  auto delim = [](QChar c) { return QString(" -.,([{\\#").contains(c); };
  for (const QString& e : rules) {
    const Rule r = SplitRule(e);
    if (r.find.isEmpty()) continue;
    for (qsizetype from = 0;;) {
      const qsizetype at = w.indexOf(r.find, from);
      if (at < 0) break;
      const qsizetype q = at + r.find.size();
      if (!(((at == 0 || delim(w[at - 1])) && q < w.size() && delim(w[q])) || q + 1 >= w.size())) break;
      w.replace(at, r.find.size(), r.replace);
      from = at + r.replace.size();
    }
  }
  return w;
}

}  // namespace

// Titles are one to six words from this list plus every default find text and artist name, joined
// by a blank or by nothing. The seed is fixed, so a failing title recurs on every run, and ASSERT
// stops at the first one, printing it. The title-case pass is compared with plain title case
// followed by the reference exception pass.
TEST(Cleanup, RuleShortcutsNeverMissAnOccurrence) {
  const RuleLists d = Defaults();
  QStringList words = {"dj",   "ok",   "ii", "feat.", "featuring", "ft", "dr",    "mr",    "usa",     "tv",
                       "12\"", "7''",  "()", "_",     "~",         "--", "rain",  "a",     "b",       "x",
                       "10cc", "2pac", "3",  "-",     "(",         "[]", "jay z", "Jay Z", "Jay Zeta"};
  for (const QString& e : d.TCExc.items()) words << SplitRule(e).find.toLower();
  for (const QString& e : d.RepExc.items()) words << SplitRule(e).find;
  for (const QString& a : d.ArtistExc.items()) words << a;
  quint32 seed = 7;
  for (int i = 0; i < 3000; ++i) {
    QString t;
    // The word count uses the seed before it advances: the first title has 1 + 7 % 6 = 2 words.
    const int n = 1 + static_cast<int>(seed % 6);
    for (int w = 0; w < n; ++w) {
      seed = seed * 1664525u + 1013904223u;
      // One bit of the advanced seed picks whether a blank goes before the word, and higher bits
      // pick the word.
      t += (w ? (seed & 0x100 ? " " : "") : "") + words[(seed >> 10) % words.size()];
    }
    ASSERT_EQ(ApplyReplaceRules(t, d.RepExc), NaiveReplaceRules(t, d.RepExc.items())) << t.toStdString();
    ASSERT_EQ(RemoveTrackNumber(t, d.ArtistExc), NaiveTrackNumber(t, d.ArtistExc.items())) << t.toStdString();
    ASSERT_EQ(ApplyTitleCase(t, true, d.TCExc),
              NaiveExceptionPass(ApplyTitleCase(t, false, QStringList{}), d.TCExc.items()))
        << t.toStdString();
  }
}

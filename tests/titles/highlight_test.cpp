#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "titles/cleanup.h"
#include "titles/titler.h"

namespace {

// The marked text of a line, each range in brackets.
QString Marked(const QString& source, const QString& modified) {
  QString out = modified;
  const QList<HighlightRange> ranges = HighlightLineChanges(source, modified);
  for (qsizetype k = ranges.size() - 1; k >= 0; --k) {
    out.insert(ranges[k].start + ranges[k].length, u']');
    out.insert(ranges[k].start, u'[');
  }
  return out;
}

}  // namespace

TEST(Highlight, MarksCaseChangesAloneAndChangedWordsWhole) {
  struct Case {
    const char* src;
    const char* mod;
    const char* marked;
  } cases[] = {
      {"dj night mix", "DJ Night Mix", "[DJ] [N]ight [M]ix"},
      {"Rain Featuring anna", "Rain feat. Anna", "Rain [feat.] [A]nna"},  // replaced word, then a case change
      {"Dr Who", "Dr. Who", "[Dr.] Who"},
      {"Rain () Mix", "Rain Mix", "Rain Mix"},                   // removed word: nothing to mark
      {"Rain Mix", "Rain Extended Mix", "Rain [Extended] Mix"},  // inserted word
      {"Love Song", "Hate Me", "[Hate Me]"},                     // nothing shared
      {"Rain", "Rain (Live)", "Rain [(Live)]"},                  // added at the end
      {"  hello", "Hello", "[H]ello"},                           // leading blanks dropped
      {"same", "same", "same"},
      {"", "New", "[New]"},
      {"Old", "", ""},
      {"a 12\" b", "A 12 inch B", "[A] 12 [inch] [B]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Marked(c.src, c.mod), c.marked) << c.src;
}

TEST(Highlight, StaysInsideTheLinesAndPairsLinesByIndex) {
  // Ranges always lie inside their Modified line, also for lines of very
  // different shapes; lines beyond the shorter list are not compared.
  const QStringList src = {"x", "a b c d e f", "abc", "  ", "one two three", "extra"};
  const QStringList mod = {"Xyz Q", "F", "ABC DEF GHI", "z", "three"};
  const QList<HighlightRange> ranges = HighlightTitleChanges(src, mod);
  for (const HighlightRange& r : ranges) {
    ASSERT_LT(r.line, mod.size());
    EXPECT_GE(r.start, 0);
    EXPECT_GT(r.length, 0);
    EXPECT_LE(r.start + r.length, mod[r.line].size());
  }
  EXPECT_TRUE(ranges.contains(HighlightRange{3, 0, 1}));
}

TEST(Highlight, AllInOneCleanupMarksOnlyTheSecondStage) {
  RuleLists rules;
  ApplyStartupDefaults(rules);
  const CleanupResult r = AllInOneCleanup({"01 - dj  night: mix", "", "02. ok then"}, rules);
  EXPECT_EQ(r.intermediate, (QStringList{"dj night mix", "", "ok then"}));
  EXPECT_EQ(r.modified, (QStringList{"DJ Night Mix", "", "OK Then"}));
  EXPECT_EQ(HighlightTitleChanges(r.intermediate, r.modified),
            (QList<HighlightRange>{{0, 0, 2}, {0, 3, 1}, {0, 9, 1}, {2, 0, 2}, {2, 3, 1}}));
}

TEST(Highlight, LongLinesWithManyChangesStayBounded) {
  QStringList src, mod;
  for (int i = 0; i < 3000; ++i) {
    src << QString("w%1").arg(i);
    mod << QString("x%1").arg(i);
  }
  const QList<HighlightRange> r = HighlightLineChanges(src.join(' '), mod.join(' '));
  ASSERT_EQ(r.size(), 1);  // nothing shared: all of Modified is marked
  EXPECT_EQ(r[0].start, 0);
  EXPECT_EQ(r[0].length, mod.join(' ').size());
}

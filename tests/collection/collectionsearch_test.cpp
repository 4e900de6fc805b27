/*
 * Checks SearchCollection end to end. Wanted lines are matched against source lines either
 * exactly, after punctuation is removed, or by close-match relevance against a threshold, and each
 * test checks the found and notFound lists the search returns. The last test rebuilds the
 * close-match result pair by pair with CloseMatch and requires the same list. That pins down the
 * pairing rule: a source line is used by at most one found entry, and entries follow source order,
 * then wanted order.
 */
#include <gtest/gtest.h>

#include "collection/collectionsearch.h"
#include "collection/namematching.h"

using namespace collection;

namespace {
// Runs the search with the default hooks, so nothing can stop it early.
SearchResult Search(SearchRequest req) { return SearchCollection(req); }
}  // namespace

TEST(CollectionSearch, ExactMatchBySwappedFormats) {
  SearchRequest req;
  // Source lines are in artist - title order and wanted lines in title - artist order; the blank
  // entries show that empty lines take part in neither list.
  req.source = {"Lanterns - Let It Rain", "", "Other - Song"};
  req.wanted = {"Let It Rain - LANTERNS", "let it rain - lanterns", "", "Missing - Nobody"};
  const SearchResult r = Search(req);
  // The second wanted line equals the first apart from case: it is not added
  // again and, not being equal to any found line, counts as not found.
  EXPECT_EQ(r.found, QStringList({"Let It Rain - LANTERNS"}));
  // Missing - Nobody has no source counterpart at all, while the lower-case duplicate lands here
  // only because of the rule described above.
  EXPECT_EQ(r.notFound, QStringList({"let it rain - lanterns", "Missing - Nobody"}));
}

TEST(CollectionSearch, FullPathsFailExactButCloseMatchFinds) {
  SearchRequest req;
  req.source = {"/music/Lanterns - Let It Rain.mp3"};
  req.wanted = {"Let It Rain - Lanterns"};
  // With exact matching, a full path with a folder and an extension never equals a bare title -
  // artist line.
  EXPECT_TRUE(Search(req).found.isEmpty());
  req.option = moCloseMatch;
  req.relevance = 30;
  const SearchResult r = Search(req);
  // The expected percentage is taken from CloseMatch itself rather than written down, so this test
  // follows any change to the scoring. Threshold 0 only makes sure a result is produced.
  const int rel = CloseMatch("/music/Lanterns - Let It Rain.mp3", "Let It Rain - Lanterns", 0).relevance;
  EXPECT_EQ(r.found, QStringList({QString::number(rel) +
                                  "% match: Let It Rain - Lanterns & /music/Lanterns - Let It Rain.mp3"}));
  EXPECT_TRUE(r.notFound.isEmpty());
}

TEST(CollectionSearch, PunctuationAndFormatsWithoutArtist) {
  SearchRequest req;
  req.option = moRemovePunctuation;
  req.source = {"Guns N' Roses - Don't Cry"};
  req.wanted = {"Dont Cry - Guns N Roses"};
  EXPECT_EQ(Search(req).found, req.wanted);
  req.option = moExact;
  req.sourceFormat = "%T%";
  req.searchFormat = "%T%";
  req.source = {"Only Title"};
  req.wanted = {"only title"};
  EXPECT_EQ(Search(req).found, req.wanted);
}

TEST(CollectionSearch, CloseMatchPairsEachSourceOnceAndZeroAcceptsAll) {
  SearchRequest req;
  req.option = moCloseMatch;
  req.relevance = 0;
  req.source = {"Alpha Song", "Beta Tune"};
  req.wanted = {"first wanted", "second wanted"};
  const SearchResult r = Search(req);
  // With threshold 0 every pair matches, so the first wanted line takes both sources and none are
  // left for the second, which ends up not found.
  EXPECT_EQ(r.found, QStringList({"0% match: first wanted & Alpha Song", "0% match: first wanted & Beta Tune"}));
  EXPECT_EQ(r.notFound, QStringList({"second wanted"}));
}

TEST(CollectionSearch, StopStillFillsNotFound) {
  SearchRequest req;
  req.source = {"A - One", "B - Two"};
  req.wanted = {"One - A", "Two - B"};
  bool stop = false;
  JobHooks hooks;
  hooks.running = [&] { return !stop; };
  // The first progress call flips the flag, so running() reports false before the second wanted
  // line is tried. That line is still reported as not found rather than dropped.
  hooks.progress = [&](int, int) { stop = true; };
  const SearchResult r = SearchCollection(req, hooks);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.found, QStringList({"One - A"}));
  EXPECT_EQ(r.notFound, QStringList({"Two - B"}));
}

// The cached search must give exactly what the plain per-pair algorithm gives.
TEST(CollectionSearch, CachedCloseMatchEqualsPlainAlgorithm) {
  QStringList source, wanted;
  const QStringList words = {"love", "luv", "river", "rover", "song", "sang", "night", "knight", "rain", "harbor"};
  for (int i = 0; i < 60; ++i)
    source << words[i % 10] + " " + words[(i * 3 + 1) % 10] + " - " + words[(i * 7 + 2) % 10];
  // Builds 25 two-word wanted lines. i = 0 gives rover song. Near-spellings such as love and luv
  // make partial relevance scores likely.
  for (int i = 0; i < 25; ++i) wanted << words[(i * 5 + 3) % 10] + " " + words[(i + 4) % 10];
  for (int threshold : {0, 40, 60, 75, 100}) {
    QStringList plain;
    for (const QString& s : source)
      for (const QString& q : wanted) {
        const CloseMatchResult m = CloseMatch(s.trimmed(), q.trimmed(), threshold);
        bool already = false;
        // A source already named in an earlier found line is skipped. This is the once-per-source
        // pairing the search is required to reproduce.
        for (const QString& f : plain) already = already || f.contains(s.trimmed());
        // Each line is built in the same format the search emits: relevance, then % match: wanted
        // & source.
        if (m.matches && !already) plain << QString::number(m.relevance) + "% match: " + q + " & " + s.trimmed();
      }
    SearchRequest req;
    req.option = moCloseMatch;
    req.relevance = threshold;
    req.source = source;
    req.wanted = wanted;
    EXPECT_EQ(Search(req).found, plain) << threshold;
  }
}

#pragma once
// Saved pages of the movie site for the parser tests, read as the retrieval
// hands them on: the body of a raw response, decoded by its charset, with
// the HTML escapes turned back into characters.

#include <QString>

// The page under ../shared/fixtures/web/<rel>; empty when the folder is absent.
QString SavedMoviePage(const QString& rel);
// Skips the test when the shared fixtures are not there.
#define REQUIRE_SAVED_PAGES()                                                \
  if (SavedMoviePage("imdb-title/tt0332452_2007-02_tn15-h5.html").isEmpty()) \
  GTEST_SKIP() << "the saved pages (../shared/fixtures/web) are not available"

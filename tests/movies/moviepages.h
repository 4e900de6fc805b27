#pragma once
// Saved pages of the movie site for the parser tests, read as the retrieval
// hands them on: the body of a raw response, decoded by its charset, with
// the HTML escapes turned back into characters.

#include <QString>

#include "support/testsupport.h"

// The page under ../shared/fixtures/web/<rel>; empty when the folder is absent.
QString SavedMoviePage(const QString& rel);
// Skips the test when the shared fixtures are not there (fails it where they are required).
#define REQUIRE_SAVED_PAGES()                                                                                \
  do {                                                                                                       \
    if (SavedMoviePage("imdb-title/tt0332452_2007-02_tn15-h5.html").isEmpty()) {                             \
      if (SharedFixturesRequired()) GTEST_FAIL() << "the saved pages (../shared/fixtures/web) are required"; \
      GTEST_SKIP() << "the saved pages (../shared/fixtures/web) are not available";                          \
    }                                                                                                        \
  } while (false)

#pragma once
// The search of one movie: from its path (or a typed identifier) to the
// fetched page and the result list.

#include <QString>

#include "movies/moviename.h"
#include "movies/moviesearch.h"
#include "web/retrieve.h"

namespace movies {

struct MovieLookup {
  RetrieveContext retrieve;
  QString site;  // the movie site in use, with its scheme
  MovieNameContext names;
  bool bulkRunning = false;  // a bulk run offers "CANCEL BULK ACTION"
};

struct SearchOutcome {
  MovieResults results;
  QString address;     // what was fetched; empty when nothing was
  QString searchText;  // the name searched for, when no identifier was known
  Result status;       // what became of the fetch
  QString message;     // a message for the user (a bad typed identifier); empty otherwise
};

// A typed identifier fetches its title page; otherwise the path's identifier or search
// text is looked up. With the debug dumps on, the parsed page is saved as SearchResultHTML.txt.
SearchOutcome SearchMovie(const MovieLookup& lookup, const QString& moviePath, const QString& typedId = {});

}  // namespace movies

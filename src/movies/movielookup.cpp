/*
 * Searches one movie online. A typed identifier fetches its title page directly. Otherwise an
 * identifier found for the path fetches the title page, or the name extracted from the path builds
 * a search address. Each fetched page may be saved as a debug copy, then is parsed into results.
 */
#include "movies/movielookup.h"

#include <QDir>

#include "core/fileops.h"
#include "core/textrules.h"

namespace movies {

namespace {

// Records the address and fetch status in outcome even when nothing comes back, and returns the
// fetched lines joined by newlines (empty when there are none).
QString FetchPage(const MovieLookup& lookup, const QString& address, SearchOutcome& outcome) {
  QStringList lines;
  outcome.address = address;
  outcome.status = RetrieveResults(lookup.retrieve, address, lines, false);
  return lines.join(u'\n');
}

void SaveDebugCopy(const MovieLookup& lookup, const QString& page) {
  // Each call overwrites the same SearchResultHTML.txt, so only the last page fetched is kept.
  if (!lookup.retrieve.debug || lookup.retrieve.debugDir.isEmpty() || page.isEmpty()) return;
  QDir().mkpath(lookup.retrieve.debugDir);
  (void)WriteFileAtomically(
      txt::IncludeTrailingSeparator(lookup.retrieve.debugDir) + QStringLiteral("SearchResultHTML.txt"),
      DecodeHexCharRefs(page).toUtf8());
}

}  // namespace

SearchOutcome SearchMovie(const MovieLookup& lookup, const QString& moviePath, const QString& typedId) {
  SearchOutcome outcome;
  if (!txt::IsBlank(typedId)) {
    const QString id = NormaliseTypedId(typedId);
    // An empty normalised identifier means the typed text was rejected; nothing is fetched.
    if (id.isEmpty()) {
      outcome.message = QString::fromLatin1(kSearchFailedPrefix) + u'\'' + txt::Trim(typedId) +
                        QStringLiteral("' is not a valid integer value");
      return outcome;
    }
    const QString page = FetchPage(lookup, TitlePageUrl(lookup.site, id), outcome);
    SaveDebugCopy(lookup, page);
    if (!page.isEmpty()) outcome.results = ParseTitlePageAsResult(page, id);
    // A parsed title page with fewer than two entries leaves the results empty.
    if (outcome.results.size() < 2) outcome.results = {};
    return outcome;
  }

  QString address;
  const QString id = FindImdbIdForPath(moviePath, lookup.names.siteHost);
  if (!id.isEmpty()) {
    address = TitlePageUrl(lookup.site, id);
  } else {
    outcome.searchText = ExtractMovieName(moviePath, lookup.names);
    if (!outcome.searchText.isEmpty()) address = BuildSearchUrl(lookup.site, outcome.searchText);
  }
  // With neither an identifier nor a readable name, the outcome comes back with an empty address
  // and nothing fetched.
  if (address.isEmpty()) return outcome;
  const QString page = FetchPage(lookup, address, outcome);
  SaveDebugCopy(lookup, page);
  if (!page.isEmpty()) outcome.results = ParseSearchResults(page, lookup.bulkRunning, id);
  return outcome;
}

}  // namespace movies

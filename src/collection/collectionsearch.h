#pragma once
// Searching a list of wanted titles in the collection file list.

#include <QString>
#include <QStringList>
#include <functional>

namespace collection {

struct SearchRequest {
  QStringList source;  // the collection list, blank lines included
  QStringList wanted;  // the titles to look for, as typed
  int option = 0;      // MatchOption
  QString sourceFormat = QStringLiteral("%A% - %T%");
  QString searchFormat = QStringLiteral("%T% - %A%");
  int relevance = 77;
};

struct SearchResult {
  QStringList found;
  QStringList notFound;
  bool stopped = false;
};

// stop is read before every source entry; step runs after each one with the
// found lines so far (the window shows them as they come).
using SearchStep = std::function<void(const QStringList& found)>;
SearchResult SearchCollection(const SearchRequest& req, const bool& stop, const SearchStep& step = {});

}  // namespace collection

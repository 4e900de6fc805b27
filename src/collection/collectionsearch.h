#pragma once
// Searching a list of wanted titles in the collection file list.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/listjob.h"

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

// Each found line as it is found (the window shows them as they come).
using SearchFound = std::function<void(const QString& line)>;
// Every source entry in turn until the job is stopped (progress counts the
// entries, blank ones too); the not-found list is filled also after a stop.
SearchResult SearchCollection(const SearchRequest& req, const JobHooks& hooks = {}, const SearchFound& found = {});

}  // namespace collection

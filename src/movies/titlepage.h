#pragma once
// Reading a movie's title page, plot summary page and full credits page into
// the detail record. The pages are read by their text markers; every layout
// the site has served since 2005 is known, and today's schema.org block
// (JSON-LD) is tried first: a field it gives is kept.

#include <QString>
#include <QStringList>
#include <functional>

#include "movies/moviedetail.h"
#include "web/retrieve.h"

namespace movies {

// What the title page gives besides the record: the storyline (the plot's fallback).
struct TitlePage {
  MovieDetail detail;
  QString story;
};

// siteAddress (scheme and host of the main site) is put in front of a relative poster page link.
TitlePage ParseTitlePage(const QString& page, const QString& siteAddress);
// The fields of the schema.org block alone (empty record when the page has none).
MovieDetail ParseLdJson(const QString& page);
// The plot from a plot summary page; empty when none of its forms is there.
QString ParsePlotSummaryPage(const QString& page);
// The cast lines from a full credits page.
QStringList ParseFullCreditsPage(const QString& page);

// Every link tag "<a href=...>text</a>" replaced by its text.
QString StripAnchors(const QString& text);
// A year that reads as a number that is not negative, as plain digits; false otherwise.
bool NormaliseYear(QString& text);

// What a retrieval needs: page access, the site in use and the main site, a stop test.
struct DetailRetrieval {
  RetrieveContext retrieve;
  QString site;      // the site in use (main or alternative titles)
  QString mainSite;  // the main site (poster page links)
  // Asked before each fetch and each later stage; false stops the retrieval there.
  std::function<bool()> stillRunning;
};

struct RetrievedDetail {
  MovieDetail detail;
  bool complete = false;  // every stage ran (not stopped)
  Result titlePage;       // what became of the title page's fetch
};

// The title page, then the plot summary and full credits pages of the identifier. The
// movie path (or output folder) only serves to find the movie's .nfo file, whose poster
// and quad addresses are taken over those of the page.
RetrievedDetail RetrieveMovieDetail(const DetailRetrieval& how, const QString& id, const QString& moviePath);

}  // namespace movies

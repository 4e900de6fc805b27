#pragma once
// The movie detail record: what the Detail page shows and edits, the scraper
// fills, the detail files store and the About image draws.

#include <QImage>
#include <QString>
#include <QStringList>

namespace movies {

struct MovieDetail {
  QString ImdbID;  // seven digits, without "tt"
  QString Title;
  QString Year;
  QString Runtime;  // as found, such as "120 min"
  QString Tagline;
  QString Rating;    // value and "/10", such as "7.5/10"
  QString Director;  // one name, or two joined by ", "
  QString Writer;
  QString Genre;  // names joined by ", "
  QString MPAA;
  QString ReleaseDate;
  QString Plot;
  QStringList Cast;  // "Actor", "Actor as Role" or "Actor (note)"

  // Where the pictures come from (page or .nfo addresses); empty when unknown.
  QString PosterUrl;
  QString PosterPageUrl;
  QString BackgroundUrl;

  // The pictures themselves, and whether each holds a real picture rather than a blank.
  QImage Poster;
  QImage Background;
  bool CurrPosterImage = false;
  bool CurrBGPosterImage = false;
};

}  // namespace movies

#pragma once
// Small text tools for reading the movie site's pages by their markers.
// Positions are 1-based like the rest of the program's string rules; marker
// searches here ignore letter case.

#include <QJsonObject>
#include <QString>

namespace movies::page {

// 1-based position of marker in s ignoring case, 0 when absent.
int Find(const QString& marker, const QString& s, int from = 1);
bool Has(const QString& marker, const QString& s);
// s from just after the first marker; s unchanged when the marker is absent.
QString DropThrough(const QString& s, const QString& marker);
// The trimmed text before the first marker; the whole trimmed s when absent.
QString Before(const QString& s, const QString& marker);
// Up to count characters of s from the first marker (marker included); empty when absent.
QString From(const QString& s, const QString& marker, int count);
// Every marker removed, ignoring case.
QString RemoveAll(const QString& s, const QString& marker);
// Tags removed, blanks collapsed, trimmed.
QString StripTags(const QString& html);

// The movie's name in a page title ("Spider-Man (2002) - IMDb" -> "Spider-Man"): the text
// before " (", without the site's name and the dashes that joined it.
QString PageTitleName(const QString& title);
// The first year in a text ("TV Series 2005–2013" -> "2005"), empty when there is none.
QString FirstYear(const QString& text);

// The content of <meta name=NAME ...> or <meta property=NAME ...> (attribute quotes optional).
QString MetaContent(const QString& page, const QString& name);
// The digits of the canonical link's "/title/tt" (or of og:url), empty when there is none.
QString CanonicalTitleId(const QString& page);
// The first schema.org block (<script type="application/ld+json">) that parses as an object.
QJsonObject LdJson(const QString& page);

}  // namespace movies::page

/*
 * Turns a movie's title page, plot summary page and full credits page into a MovieDetail, and
 * fetches those three pages in that order. ParseTitlePage first reads the schema.org JSON-LD block
 * through ParseLdJson and returns that record alone when it yields a title. Otherwise it wraps the
 * HTML in a Page and runs one Parse* helper per field, each trying the marker forms of several
 * page layouts in a fixed order. Markers and page text both pass through Unquote, so a marker
 * written with quotes also finds a bare attribute value. RetrieveMovieDetail checks the caller's
 * stop test between stages and lets the movie's .nfo file set the poster and background addresses.
 */
#include "movies/titlepage.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <set>

#include "core/fileops.h"
#include "core/textrules.h"
#include "movies/moviename.h"
#include "movies/moviesearch.h"
#include "movies/pagetext.h"
#include "web/htmldocument.h"
#include "web/services.h"

using txt::Copy;
using txt::CopyFrom;
using txt::Trim;

namespace movies {

namespace {

// The pages have been served with attribute values quoted (class="infobar") and bare
// (class=infobar). Simple values lose their quotes here, in the page and in every
// marker, so one marker finds both.
QString Unquote(const QString& html) {
  // Only values made of letters, digits, "_" and "-" lose their quotes: class="infobar" becomes
  // class=infobar, while href="/name/x" or class="a b" keep them because "/" and the space are
  // outside that set. The static pattern is compiled once and shared by every call.
  static const QRegularExpression simpleValue(QStringLiteral("=\"([A-Za-z0-9_-]+)\""));
  // replace works in place, so the const argument is copied first.
  QString s = html;
  return s.replace(simpleValue, QStringLiteral("=\\1"));
}

// A page prepared for marker searches, with its case-folded copy for the long searches.
struct Page {
  // Hex character references are decoded before the quotes are dropped, and lower is folded from
  // that same text. Every search finds a position in lower and then copies from text, so the code
  // relies on lower having the same length as text.
  explicit Page(const QString& raw) : text(Unquote(DecodeHexCharRefs(raw))), lower(txt::LowerAscii(text)) {}
  QString text;
  QString lower;
  // 1-based position of the marker (written in either quoting), 0 when absent.
  int Find(const QString& marker) const {
    // The marker gets the same unquoting and folding as the page, so "<DIV class=infobar>" finds
    // <div class="infobar">. indexOf gives -1 when absent, which becomes 0; a hit at the page's
    // first character gives 1.
    return static_cast<int>(lower.indexOf(txt::LowerAscii(Unquote(marker)))) + 1;
  }
  bool Has(const QString& marker) const { return Find(marker) > 0; }
  // Up to count characters from the marker.
  QString From(const QString& marker, int count) const {
    const int p = Find(marker);
    // Positions here are 1-based, so p goes straight to Copy; an absent marker gives an empty
    // string, not the start of the page.
    return p > 0 ? Copy(text, p, count) : QString();
  }
};

// These wrappers unquote only the marker; s is text already taken from a Page, whose simple quotes
// are gone.
bool Has(const QString& s, const QString& marker) { return page::Has(Unquote(marker), s); }
QString DropThrough(const QString& s, const QString& marker) { return page::DropThrough(s, Unquote(marker)); }
QString Before(const QString& s, const QString& marker) { return page::Before(s, Unquote(marker)); }
// s after the first marker, up to count characters.
QString After(const QString& s, const QString& marker, int count) { return Copy(DropThrough(s, marker), 1, count); }

// Both the entity and the character it stands for are removed, then the ends are trimmed, so
// "&nbsp;142 min" becomes "142 min".
QString RemoveNbsp(const QString& s) { return Trim(page::RemoveAll(s, QStringLiteral("&nbsp;")).remove(QChar(0xA0))); }

// The value of the first attribute name="..." in s (quoted or bare).
QString FirstAttribute(const QString& s, const QString& name) {
  // The three alternatives cover a double-quoted value, a single-quoted value and a bare value
  // ending at whitespace, ">" or a quote. Only one group takes part in a match, so joining all
  // three captures yields that one value. The pattern is built per call because the attribute name
  // is part of it.
  const QRegularExpression re(
      QStringLiteral("\\b") + name + QStringLiteral("\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(s);
  if (!m.hasMatch()) return {};
  return Trim(m.captured(1) + m.captured(2) + m.captured(3));
}

// The text of the first link to a /name/ page in s.
QString LinkedName(QString s) {
  // Trace for <a href=/name/nm1/>Name</a>: drop through "/name", take up to 255 characters after
  // the next ">" (the anchor's end), giving "Name</a>..."; a leading <SPAN ...> tag would be
  // skipped; the text up to the next "<" is "Name". No /name/ link gives an empty string.
  if (!Has(s, QStringLiteral("/name/"))) return {};
  s = After(DropThrough(s, QStringLiteral("/name")), QStringLiteral(">"), 255);
  if (s.startsWith(QLatin1String("<SPAN"), Qt::CaseInsensitive)) s = DropThrough(s, QStringLiteral(">"));
  return Before(s, QStringLiteral("<"));
}

// The first two linked names of a credits block ("Directors:", "Writers:").
QString TwoLinkedNames(const QString& block) {
  QStringList names;
  QString s = block;
  // At most two names are kept and a repeated name is skipped. Each pass drops through the next
  // "/name/" and then the "</a>" after it, so the loop moves on to the following link and stops
  // when no "/name/" remains.
  while (names.size() < 2 && Has(s, QStringLiteral("/name/"))) {
    const QString name = LinkedName(s);
    if (!name.isEmpty() && !names.contains(name)) names << name;
    s = DropThrough(DropThrough(s, QStringLiteral("/name/")), QStringLiteral("</a>"));
  }
  return names.join(QStringLiteral(", "));
}

// A block that ends with its </div>: from the marker, cut just after that "<".
QString BlockToDiv(const Page& p, const QString& marker, int count) {
  // When no "</DIV>" lies inside the count-character window, the whole window is returned.
  QString s = p.From(marker, count);
  if (const int end = page::Find(QStringLiteral("</DIV>"), s); end > 0) s = Copy(s, 1, end);
  return s;
}

void ParseTitleAndYear(const Page& p, MovieDetail& d) {
  if (!p.Has(QStringLiteral("<title>"))) return;
  // "<title>" is seven characters, so copying from position 8 starts at the title text itself; the
  // 255-character window is then cut at "</title".
  QString s = CopyFrom(p.From(QStringLiteral("<title>"), 255), 8);
  s = Before(s, QStringLiteral("</title"));
  d.Title = page::PageTitleName(s);
  // Without " (" there is no year and only the title is set. For "Name (2010) - Site" the year
  // window is "2010) - Site"; if FirstYear finds no span, the dash is removed, Before(")") leaves
  // "2010", and NormaliseYear writes back its number.
  const int open = txt::Pos(QStringLiteral(" ("), s);
  if (open == 0) return;

  QString year = Trim(Copy(s, open + 2, 20));
  for (const char* word : {"TV ", "SERIES ", "VIDEO ", "EPISODE ", "MOVIE "}) {
    // w is 1-based, so the word, trailing space included, is removed from index w - 1; each word
    // is removed once, at its first occurrence.
    if (const int w = page::Find(QLatin1String(word), year); w > 0) year.remove(w - 1, static_cast<int>(strlen(word)));
  }
  // A series' span ("2005–2013") gives its first year.
  if (const QString first = page::FirstYear(year); !first.isEmpty()) year = first;
  year.remove(u'-');
  year.remove(QChar(0x2013));
  year.remove(QChar(0xA0));
  year = Before(year, QStringLiteral(")"));
  // NormaliseYear leaves text that is not a whole number untouched, so Year can keep such text.
  NormaliseYear(year);
  d.Year = year;
}

// The poster block of each layout, up to the end of its cell, anchor or box.
QString PosterBlock(const Page& p) {
  // The layouts are tried in this order and the first marker present wins, even when a later one
  // also occurs. The block is at most 512 characters from the marker and stops just before the end
  // tag; with no end tag the whole window is kept.
  const std::pair<const char*, const char*> forms[] = {
      {"id=\"img_primary\"", "</td>"}, {"name=\"poster\"", "</a>"}, {"class=\"poster\"", "</div>"}};
  for (const auto& [marker, end] : forms) {
    if (!p.Has(QLatin1String(marker))) continue;
    QString s = p.From(QLatin1String(marker), 512);
    if (const int e = page::Find(QLatin1String(end), s); e > 0) s = Copy(s, 1, e - 1);
    return s;
  }
  return {};
}

void ParsePoster(const Page& p, const QString& siteAddress, MovieDetail& d) {
  const QString s = PosterBlock(p);
  const QString pageLink = FirstAttribute(s, QStringLiteral("href"));
  // A link containing "://" is kept as it is; any other is treated as relative and joined to
  // siteAddress. With no layout matched, both addresses stay empty.
  if (!pageLink.isEmpty())
    d.PosterPageUrl = pageLink.contains(QLatin1String("://")) ? pageLink : JoinUrl(siteAddress, pageLink);
  d.PosterUrl = FirstAttribute(s, QStringLiteral("src"));
}

// The text after a label's closing tag: "<h5>Runtime:</h5>142 min", "...:</h5><div>142 min".
QString TextAfterLabel(const QString& s) {
  // Text before the first "<" is taken when there is any; only when the label is followed straight
  // by a tag is that tag skipped and the text after it read.
  const QString text = Before(s, QStringLiteral("<"));
  return text.isEmpty() ? Before(After(s, QStringLiteral(">"), 255), QStringLiteral("<")) : text;
}

void ParseRuntime(const Page& p, MovieDetail& d) {
  // The "Runtime:" label wins over the infobar. Inside it the "</H5>" form is tried first, then
  // "</H4>", then the label's own closing tag.
  if (p.Has(QStringLiteral("Runtime:"))) {
    QString s = p.From(QStringLiteral("Runtime:"), 255);
    if (Has(s, QStringLiteral("</H5>"))) {
      d.Runtime = RemoveNbsp(TextAfterLabel(DropThrough(s, QStringLiteral("</H5>"))));
      return;
    }
    if (Has(s, QStringLiteral("</H4>")))
      s = DropThrough(s, QStringLiteral("</H4>"));
    else
      s = DropThrough(s, QStringLiteral(">"));  // "<b>Runtime:</b> 163 min"
    // In this form the minutes sit inside a further tag carrying the duration marker, so that
    // opening tag is skipped too.
    if (Has(s, QStringLiteral("DURATION"))) s = DropThrough(s, QStringLiteral(">"));
    d.Runtime = RemoveNbsp(Before(s, QStringLiteral("<")));
  } else if (p.Has(QStringLiteral("<DIV class=infobar>"))) {
    // Starting 10 characters into the 19-character marker lands inside the tag, and After(">")
    // then moves past the tag's end. A span before the runtime text is skipped only when both its
    // opening and closing tags are present, in that order; dashes are then removed.
    QString s = Copy(p.text, p.Find(QStringLiteral("<DIV class=infobar>")) + 10, 255);
    s = Trim(After(s, QStringLiteral(">"), 255));
    const int span = page::Find(QStringLiteral("<SPAN "), s);
    const int spanEnd = page::Find(QStringLiteral("</SPAN>"), s);
    if (span > 0 && spanEnd > span) s = DropThrough(s, QStringLiteral("</SPAN>"));
    d.Runtime = Trim(RemoveNbsp(Before(s, QStringLiteral("<"))).remove(u'-'));
  }
}

void ParseTagline(const Page& p, MovieDetail& d) {
  // Each label form reads the text after its own closing tag; with neither label the tagline stays
  // empty.
  if (p.Has(QStringLiteral("Tagline:"))) {
    QString s = p.From(QStringLiteral("Tagline:"), 255);
    // The label's own closing tag ("</h5>", "</b>") ends where the text begins.
    s = Has(s, QStringLiteral("</H5>")) ? DropThrough(s, QStringLiteral("</H5>")) : After(s, QStringLiteral(">"), 255);
    d.Tagline = TextAfterLabel(s);
  } else if (p.Has(QStringLiteral("Taglines:"))) {
    // The text after the "</H4>" that ends the heading, up to the next tag.
    d.Tagline =
        Before(DropThrough(p.From(QStringLiteral("Taglines:"), 255), QStringLiteral("</H4>")), QStringLiteral("<"));
  }
}

// The rating after a marker: its tag's text.
QString RatingAfter(const QString& s, const QString& marker) {
  // Starting three characters into the marker still lies inside its tag, so DropThrough(">")
  // reaches that tag's end; for ...itemprop=ratingValue>8.1</span> the result is "8.1".
  const QString rest = DropThrough(CopyFrom(s, page::Find(Unquote(marker), s) + 3), QStringLiteral(">"));
  return Before(rest, QStringLiteral("<"));
}

void ParseRating(const Page& p, MovieDetail& d) {
  // Only the first layout whose marker is present is read; if it gives nothing, the later layouts
  // are not tried and the rating stays empty.
  QString rating;
  if (p.Has(QStringLiteral("star-box-details"))) {
    const QString s = p.From(QStringLiteral("star-box-details"), 255);
    if (Has(s, QStringLiteral("ratingValue"))) rating = RatingAfter(s, QStringLiteral("ratingValue"));
  } else if (p.Has(QStringLiteral("class=\"ratingValue\""))) {
    const QString s = p.From(QStringLiteral("class=\"ratingValue\""), 255);
    if (Has(s, QStringLiteral("itemprop=\"ratingValue\"")))
      rating = RatingAfter(s, QStringLiteral("itemprop=\"ratingValue\""));
  } else if (p.Has(QStringLiteral("itemprop=\"ratingValue\""))) {
    rating = RatingAfter(p.From(QStringLiteral("itemprop=\"ratingValue\""), 255),
                         QStringLiteral("itemprop=\"ratingValue\""));
  } else if (p.Has(QStringLiteral("User Rating:</h5>"))) {
    // 2009: "<h5>User Rating:</h5> ... <b>9.1/10</b>"
    const QString s = DropThrough(p.From(QStringLiteral("User Rating:</h5>"), 1024), QStringLiteral("<b>"));
    // For "<b>9.1/10</b>" the text before "<" is "9.1/10", and before "/" it is "9.1".
    rating = Before(Before(s, QStringLiteral("<")), QStringLiteral("/"));
  }
  // Only a plain number with an optional "." or "," decimal part is accepted and written as, for
  // example, "8.1/10"; text such as "-" or "N/A" leaves the rating empty.
  static const QRegularExpression number(QStringLiteral("^\\d+([.,]\\d+)?$"));
  d.Rating = number.match(rating).hasMatch() ? rating + QStringLiteral("/10") : QString();
}

// The single form: the first linked name after the label; newer pages wrap it in spans.
QString SingleDirector(const Page& p, const QString& marker) {
  // A 500-character window from the label; without a /name/ link in it this form gives nothing, so
  // Credit tries the next form.
  QString s = p.From(marker, 500);
  if (!Has(s, QStringLiteral("/name/"))) return {};
  s = After(DropThrough(s, QStringLiteral("/name")), QStringLiteral(">"), 255);
  QString name = Before(s, QStringLiteral("<"));
  // With a "</div>" ahead, the text is cut before it and each pass discards everything through the
  // next span's opening tag, so the name is read after the last span opened before the box ends; a
  // leading "Director:" label is then skipped as well.
  if (Has(s, QStringLiteral("</div>"))) {
    s = Copy(s, 1, page::Find(QStringLiteral("</div>"), s) - 1);
    while (Has(s, QStringLiteral("<span ")))
      s = DropThrough(DropThrough(s, QStringLiteral("<span")), QStringLiteral(">"));
    if (s.startsWith(QLatin1String("Director:"))) s = DropThrough(s, QStringLiteral(">"));
    name = Before(s, QStringLiteral("<"));
  }
  return name;
}

// A credit given in several forms: the form met first on the page is taken, the others
// when it has no linked name (a related title's "Director:" can stand before the movie's
// "Directors:").
QString Credit(const Page& p,
               const QList<std::pair<QString, std::function<QString(const Page&, const QString&)>>>& forms) {
  // Each marker present is paired with its 1-based position and the pairs are sorted, so forms are
  // tried in page order, with equal positions ordered by form index. Example: "Directors:" at 3000
  // and "Director:" at 5000 tries the plural form first; the first non-empty name wins, and no
  // match gives an empty credit.
  QList<std::pair<int, int>> found;  // position, form
  for (int i = 0; i < forms.size(); ++i)
    if (const int at = p.Find(forms[i].first); at > 0) found.append({at, i});
  std::sort(found.begin(), found.end());
  for (const auto& [at, i] : found)
    if (const QString name = forms[i].second(p, forms[i].first); !name.isEmpty()) return name;
  return {};
}

// A 20000-character window cut at the block's "</div>", then its first two distinct linked names.
QString Plural(const Page& p, const QString& marker) { return TwoLinkedNames(BlockToDiv(p, marker, 20000)); }

// "Directed by" / "Writing credits" of the 2005-2007 pages: the names up to the next label.
QString CreditsSection(const Page& p, const QString& marker) {
  // CopyFrom at marker.size() + 1 starts just after the marker. end starts one past the text, so
  // with no stop tag found all of it is kept; otherwise the earliest stop tag ends the section.
  QString s = CopyFrom(p.From(marker, 5000), marker.size() + 1);
  int end = s.size() + 1;
  for (const char* next : {"</div>", "<b class", "<h5", "</table>"})
    if (const int e = page::Find(QLatin1String(next), s); e > 0 && e < end) end = e;
  return TwoLinkedNames(Copy(s, 1, end - 1));
}

void ParseDirector(const Page& p, MovieDetail& d) {
  d.Director = Credit(p, {{QStringLiteral("Director:"), SingleDirector},
                          {QStringLiteral("Directors:"), Plural},
                          {QStringLiteral("Directed by"), CreditsSection}});
}

void ParseWriter(const Page& p, MovieDetail& d) {
  // single(count) makes a form that reads the first linked name within count characters of its
  // marker. On a page with "<h5>Writers:", the "<h5>Writer" marker also matches, four characters
  // before "Writers:", so it sorts first and gives one name when it finds a link.
  auto single = [](int count) {
    return [count](const Page& pg, const QString& marker) { return LinkedName(pg.From(marker, count)); };
  };
  d.Writer = Credit(p, {{QStringLiteral("<h5>Writer"), single(1024)},
                        {QStringLiteral("Writer:"), single(500)},
                        {QStringLiteral("Writers:"), Plural},
                        {QStringLiteral("Writing credits"), CreditsSection}});
}

void ParseGenres(const Page& p, MovieDetail& d) {
  if (!p.Has(QStringLiteral("Genre:")) && !p.Has(QStringLiteral("Genres:"))) return;
  // "Genres:" is read when present, else "Genre:"; the list is the block up to its "</div>" within
  // 2048 characters.
  QString s = p.Has(QStringLiteral("Genres:")) ? BlockToDiv(p, QStringLiteral("Genres:"), 2048)
                                               : BlockToDiv(p, QStringLiteral("Genre:"), 2048);
  // The oldest pages end the list with a line break, not a box.
  if (const int br = page::Find(QStringLiteral("<br"), s); br > 0) s = Copy(s, 1, br - 1);
  static const QStringList kNotGenres = {QStringLiteral("See more"),      QStringLiteral("Add synopsis"),
                                         QStringLiteral("Full synopsis"), QStringLiteral("Add summary"),
                                         QStringLiteral("Full summary"),  QStringLiteral("more")};
  QStringList genres;
  // Each pass skips the six characters of href=" and the rest of the tag, then takes the link text
  // up to the next "<". Empty texts, the listed link captions and texts starting with "(" are
  // dropped; the genres are joined with ", ".
  while (Has(s, QStringLiteral("href=\""))) {
    s = DropThrough(CopyFrom(s, page::Find(QStringLiteral("href=\""), s) + 6), QStringLiteral(">"));
    const QString text = Before(s, QStringLiteral("<"));
    if (!text.isEmpty() && !kNotGenres.contains(text) && !text.startsWith(u'(')) genres << text;
  }
  d.Genre = genres.join(QStringLiteral(", "));
}

void ParseCertificate(const Page& p, MovieDetail& d) {
  QString cert;
  // Three layouts in order: the MPAA label, the infobar certificate class and the contentRating
  // attribute; only the first one present is read.
  if (p.Has(QStringLiteral(">MPAA<"))) {
    QString s = p.From(QStringLiteral(">MPAA<"), 512);
    if (Has(s, QStringLiteral("contentRating"))) {
      // Three cuts: from just after the start of "contentRating", then from the next ">" on, then
      // the text after that ">" up to "<", which is the element's content.
      s = CopyFrom(s, page::Find(QStringLiteral("contentRating"), s) + 1);
      s = CopyFrom(s, page::Find(QStringLiteral(">"), s));
      cert = Before(After(s, QStringLiteral(">"), 255), QStringLiteral("<"));
    } else {
      // "<h5><a href="/mpaa">MPAA</a>:</h5> Rated R for ...", "<b class=ch>...MPAA</a>:</b> Rated R"
      // "<h4>Motion Picture Rating (<a href=/mpaa>MPAA</a>)</h4> Rated R": the label ends first.
      int end = 0;
      QString label;
      // Whichever of the three closing tags comes earliest in the window ends the label; with none
      // of them the certificate stays empty.
      for (const char* close : {"</h5>", "</h4>", "</b>"}) {
        const int e = page::Find(QLatin1String(close), s);
        if (e > 0 && (end == 0 || e < end)) {
          end = e;
          label = QLatin1String(close);
        }
      }
      cert = end > 0 ? TextAfterLabel(DropThrough(s, label)) : QString();
    }
  } else if (p.Has(QStringLiteral("class=infobar>")) &&
             Has(p.From(QStringLiteral("class=infobar>"), 255),
                 QStringLiteral("Ratings certificate for ") + Trim(d.Title))) {
    // The infobar is read only when its first 255 characters carry the certificate text with the
    // already parsed title, which is why ParseTitlePage runs this after ParseTitleAndYear. Trace
    // for a class value "x_pg_13 titlePageSprite": cutting before "titlePageSprite" gives "x_pg_13
    // ", the text after the first "_" is "pg_13", and removing the other underscores and
    // upper-casing gives "PG13".
    QString s = CopyFrom(p.From(QStringLiteral("class=infobar>"), 255), 12);
    if (Has(s, QStringLiteral("class="))) s = CopyFrom(s, page::Find(QStringLiteral("class="), s) + 7);
    s = Before(s, QStringLiteral("titlePageSprite"));
    if (s.contains(u'_')) s = Trim(CopyFrom(s, txt::Pos(QStringLiteral("_"), s) + 1));
    cert = txt::UpperAscii(s.remove(u'_'));
  } else if (p.Has(QStringLiteral("itemprop=\"contentRating\""))) {
    const QString s = p.From(QStringLiteral("itemprop=\"contentRating\""), 128);
    // <meta itemprop="contentRating" content="R"> or <span itemprop="contentRating">R</span>
    const QString content = FirstAttribute(Before(s, QStringLiteral(">")), QStringLiteral("content"));
    // A content attribute in the tag itself wins; otherwise the element's text after the tag is
    // taken.
    cert = !content.isEmpty() ? content : Before(DropThrough(s, QStringLiteral(">")), QStringLiteral("<"));
  }
  d.MPAA = Trim(cert);
}

void ParseReleaseDate(const Page& p, MovieDetail& d) {
  if (p.Has(QStringLiteral("Release Date:"))) {
    QString s = p.From(QStringLiteral("Release Date:"), 100);
    // The text after the first ">" following the label, up to the next tag, with non-breaking
    // spaces removed.
    d.ReleaseDate = RemoveNbsp(Before(DropThrough(s, QStringLiteral(">")), QStringLiteral("<")));
  } else if (p.Has(QStringLiteral("/releaseinfo?"))) {
    // The release date link of the redesigned pages ("See all release dates" sits beside it).
    QString s = CopyFrom(p.text, p.Find(QStringLiteral("/releaseinfo?")) + 1);
    // The same read, starting at the release info link's address, so the date is that link's text.
    d.ReleaseDate = RemoveNbsp(Before(DropThrough(s, QStringLiteral(">")), QStringLiteral("<")));
  }
}

QString ParseStoryline(const Page& p) {
  // The heading must match exactly. The text starts after the first tag that follows it and is cut
  // at an "<em class" note; only the first link keeps its words, with a space on each side, and
  // any other tag ends the story at the final Before("<").
  if (!p.Has(QStringLiteral("<H2>Storyline</H2>"))) return {};
  QString s = DropThrough(p.From(QStringLiteral("<H2>Storyline</H2>"), 4096), QStringLiteral("</H2>"));
  s = After(s, QStringLiteral(">"), 4096);
  s = page::RemoveAll(page::RemoveAll(s, QStringLiteral("<P>")), QStringLiteral("</P>"));
  QString story = Trim(s);
  if (const int em = txt::Pos(QStringLiteral("<em class"), story); em > 0) story = Copy(story, 1, em - 1);
  story = RemoveNbsp(story);
  if (Has(story, QStringLiteral("<a href=")) && Has(story, QStringLiteral("</a>"))) {
    const QString before = Before(story, QStringLiteral("<a href="));
    const QString link =
        DropThrough(CopyFrom(story, page::Find(QStringLiteral("<a href="), story)), QStringLiteral(">"));
    story =
        before + u' ' + Before(link, QStringLiteral("</a>")) + u' ' + Trim(DropThrough(link, QStringLiteral("</a>")));
  }
  // Anything after the text (a following tag) is not part of it.
  return Trim(Before(story, QStringLiteral("<")));
}

// Non-string values give an empty string, so numbers or objects read through Text come out empty.
QString Text(const QJsonValue& v) { return Trim(web::DecodeCharRefs(v.toString())); }

// Names of a person or a list of persons; organisations have none.
QStringList PersonNames(const QJsonValue& v, int limit) {
  QStringList names;
  // A single object is treated as a list of one. Entries typed Organization and entries without a
  // name are skipped; limit caps the names kept, not the entries read.
  const QJsonArray list = v.isArray() ? v.toArray() : QJsonArray{v};
  for (const QJsonValue& item : list) {
    const QJsonObject o = item.toObject();
    if (o.value(QLatin1String("@type")).toString() == QLatin1String("Organization")) continue;
    const QString name = Text(o.value(QLatin1String("name")));
    if (!name.isEmpty() && names.size() < limit) names << name;
  }
  return names;
}

// "PT2H22M" -> "142 min". A duration of more than 1,000 hours is no film's: left empty.
QString IsoDurationMinutes(const QString& iso) {
  // Day, hour, minute and second parts are all optional, each up to nine digits; seconds are
  // matched but not counted. "PT2H22M" gives 2 × 60 + 22 = 142 and "P1D" gives 1440.
  static const QRegularExpression re(
      QStringLiteral("^P(?:([0-9]{1,9})D)?T?(?:([0-9]{1,9})H)?(?:([0-9]{1,9})M)?(?:([0-9]{1,9})S)?$"));
  const QRegularExpressionMatch m = re.match(iso.trimmed());
  // With every part optional, "P" or "PT" would match; the length check turns those away. The cap
  // is 60000 minutes, and zero minutes also gives an empty runtime.
  if (!m.hasMatch() || iso.trimmed().size() < 3) return {};
  constexpr qint64 kMostMinutes = 1000 * 60;
  const qint64 minutes =
      m.captured(1).toLongLong() * 1440 + m.captured(2).toLongLong() * 60 + m.captured(3).toLongLong();
  return minutes > 0 && minutes <= kMostMinutes ? QString::number(minutes) + QStringLiteral(" min") : QString();
}

}  // namespace

// Trace for "x<a href=u>y</a>z": "x" is copied, j moves past the tag's ">" to "y", the "</a>" at
// index 12 is marked consumed and the walk resumes at "y"; the final copy writes "y", skips the
// four consumed characters and writes "z", giving "xyz". ForwardFinder.From returns a negative
// position when nothing more is found.
QString StripAnchors(const QString& text) {
  // One walk from left to right. A link's text is read again for links inside it, and the
  // "</A>" that closed a link is gone for the links after it.
  const QString lower = txt::LowerAscii(text);
  web::ForwardFinder open(lower, QStringLiteral("<a href="));
  web::ForwardFinder close(lower, QStringLiteral("</a>"));
  web::ForwardFinder tagEnd(text, QStringLiteral(">"));
  // inConsumed is true when a position falls inside the four characters of a consumed "</a>":
  // upper_bound finds the first start after it, and the entry before that is the nearest start at
  // or before it.
  std::set<qsizetype> consumed;  // where the "</A>" of a link already taken starts
  auto inConsumed = [&consumed](qsizetype at) {
    auto it = consumed.upper_bound(at);
    return it != consumed.begin() && at < *std::prev(it) + 4;
  };
  QString out;
  out.reserve(text.size());
  // copy appends text[from, to) but leaves out each consumed "</a>" that starts within that range.
  auto copy = [&](qsizetype from, qsizetype to) {
    for (auto it = consumed.lower_bound(from); it != consumed.end() && *it < to; ++it) {
      out += QStringView(text).mid(from, *it - from);
      from = *it + 4;
    }
    if (from < to) out += QStringView(text).mid(from, to - from);
  };
  qsizetype i = 0;
  for (;;) {
    const qsizetype at = open.From(i);
    if (at < 0) {
      copy(i, text.size());
      break;
    }
    copy(i, at);
    // 8 is the length of "<a href=". A ">" inside a consumed "</a>" is passed over; with no ">" at
    // all, the link text starts right after "<a href=".
    qsizetype j = at + 8;
    qsizetype gt = tagEnd.From(j);
    while (gt >= 0 && inConsumed(gt)) gt = tagEnd.From(gt + 1);
    if (gt >= 0) j = gt + 1;
    // A closing tag already used by an earlier link is skipped, so nested links each take their
    // own "</a>".
    qsizetype end = close.From(j);
    while (end >= 0 && consumed.count(end)) end = close.From(end + 1);
    if (end < 0) break;  // a link that does not close takes the rest with it
    consumed.insert(end);
    i = j;
  }
  return out;
}

// " 0042 " becomes "42" and gives true; "-5" is written back as "-5" and gives false; text that is
// not an integer is left as it is and gives false.
bool NormaliseYear(QString& text) {
  bool ok = false;
  const qlonglong value = Trim(text).toLongLong(&ok);
  if (!ok) return false;
  text = QString::number(value);
  return value >= 0;
}

MovieDetail ParseLdJson(const QString& pageText) {
  MovieDetail d;
  // No block, or an empty one, gives a record with every field empty.
  const QJsonObject ld = page::LdJson(pageText);
  if (ld.isEmpty()) return d;
  d.Title = Text(ld.value(QLatin1String("name")));
  const QString published = ld.value(QLatin1String("datePublished")).toString();
  // Year is set only when the first four characters of datePublished pass IsYear; the full value
  // becomes ReleaseDate below.
  if (published.size() >= 4 && IsYear(published.left(4))) d.Year = published.left(4);
  d.Runtime = IsoDurationMinutes(ld.value(QLatin1String("duration")).toString());
  const QJsonValue rating = ld.value(QLatin1String("aggregateRating")).toObject().value(QLatin1String("ratingValue"));
  // A numeric value is written with QString::number, so 8.1 gives "8.1/10"; a string is decoded
  // and trimmed; anything else leaves the rating empty.
  if (rating.isDouble())
    d.Rating = QString::number(rating.toDouble()) + QStringLiteral("/10");
  else if (!Text(rating).isEmpty())
    d.Rating = Text(rating) + QStringLiteral("/10");
  // At most two directors and two writers are kept, the writers taken from "creator"; the cast
  // keeps up to 1000 names.
  d.Director = PersonNames(ld.value(QLatin1String("director")), 2).join(QStringLiteral(", "));
  d.Writer = PersonNames(ld.value(QLatin1String("creator")), 2).join(QStringLiteral(", "));
  const QJsonValue genre = ld.value(QLatin1String("genre"));
  // A single genre string is treated as a list of one; empty entries are dropped.
  QStringList genres;
  for (const QJsonValue& g : genre.isArray() ? genre.toArray() : QJsonArray{genre})
    if (!Text(g).isEmpty()) genres << Text(g);
  d.Genre = genres.join(QStringLiteral(", "));
  d.MPAA = Text(ld.value(QLatin1String("contentRating")));
  d.Plot = Text(ld.value(QLatin1String("description")));
  d.Cast = PersonNames(ld.value(QLatin1String("actor")), 1000);
  const QJsonValue image = ld.value(QLatin1String("image"));
  // The image may be an object with a url or a plain string.
  d.PosterUrl = image.isObject() ? Text(image.toObject().value(QLatin1String("url"))) : Text(image);
  d.ReleaseDate = published;
  return d;
}

TitlePage ParseTitlePage(const QString& pageText, const QString& siteAddress) {
  TitlePage r;
  MovieDetail& d = r.detail;
  // Today's pages carry a schema.org block and none of the older markers (words such
  // as "Taglines:" there are labels of other things): the block alone is read.
  const MovieDetail ld = ParseLdJson(pageText);
  // The block's record is returned alone, with the story left empty; the marker parsers never run
  // on such a page.
  if (!ld.Title.isEmpty()) {
    d = ld;
    return r;
  }
  // Order matters where one parser reads another's result: ParseCertificate compares the infobar
  // with d.Title, set by ParseTitleAndYear.
  const Page p(pageText);
  ParseTitleAndYear(p, d);
  ParsePoster(p, siteAddress, d);
  ParseRuntime(p, d);
  ParseTagline(p, d);
  ParseRating(p, d);
  ParseDirector(p, d);
  ParseWriter(p, d);
  ParseGenres(p, d);
  ParseCertificate(p, d);
  ParseReleaseDate(p, d);
  r.story = ParseStoryline(p);
  // simplified() trims and collapses inner whitespace runs to single spaces; the poster addresses
  // and cast are left as parsed.
  for (QString* field : {&d.Title, &d.Year, &d.Runtime, &d.Tagline, &d.Rating, &d.Director, &d.Writer, &d.Genre,
                         &d.MPAA, &d.ReleaseDate})
    *field = field->simplified();
  r.story = r.story.simplified();
  return r;
}

QString ParsePlotSummaryPage(const QString& pageText) {
  const Page p(pageText);
  QString s;
  // "plotpar" wins over the heading form; with neither, the plot is empty.
  if (p.Has(QStringLiteral("plotpar"))) {
    s = DropThrough(p.From(QStringLiteral("plotpar"), 2048), QStringLiteral(">"));
  } else if (p.Has(QStringLiteral("Plot Summary</H1>"))) {
    s = p.From(QStringLiteral("Plot Summary</H1>"), 4096);
    // The first odd list item under the heading holds the summary; without it there is no plot.
    if (!Has(s, QStringLiteral("<LI class=odd>"))) return {};
    s = DropThrough(s, QStringLiteral("<LI class=odd>"));
    s = page::RemoveAll(page::RemoveAll(s, QStringLiteral("<P>")), QStringLiteral("</P>"));
    if (Has(s, QStringLiteral("class=plotSummary")))
      s = DropThrough(DropThrough(s, QStringLiteral("class=plotSummary")), QStringLiteral(">"));
  } else {
    return {};
  }
  // Links are reduced to their text first, because the plot ends at the first remaining "<".
  if (Has(s, QStringLiteral("<A href="))) s = StripAnchors(s);
  return Before(s, QStringLiteral("<")).simplified();
}

QStringList ParseFullCreditsPage(const QString& pageText) {
  const Page pg(pageText);
  const QString& text = pg.text;
  const QStringView lower(pg.lower);
  qsizetype pos = 0;
  qsizetype stop = text.size();
  // Only the cast table: the crew tables around it have linked names too.
  int start = pg.Find(QStringLiteral("name=\"cast\""));
  // The markers are tried in this order, not by page position. When one is found, the cast rows
  // end at the first "</table>" after the next "<table"; with none found, the whole page is
  // scanned.
  if (start == 0) start = pg.Find(QStringLiteral("class=\"cast_list\""));
  if (start == 0) start = pg.Find(QStringLiteral("class=\"cast\""));
  if (start > 0) {
    // Find is 1-based and lower.indexOf 0-based, hence start - 1.
    pos = start - 1;
    const qsizetype table = lower.indexOf(QLatin1StringView("<table"), pos);
    const qsizetype end = lower.indexOf(QLatin1StringView("</table>"), table >= 0 ? table : pos);
    if (end >= 0) stop = end;
  }
  web::ForwardFinder rowStart(lower, QStringLiteral("<tr "));
  web::ForwardFinder cell(lower, QStringLiteral("<td class"));
  web::ForwardFinder rowEnd(lower, QStringLiteral("</tr>"));
  // Positions at or past the table's end count as not found, so rows after the cast table are
  // never read.
  auto before = [stop](qsizetype at) { return at >= 0 && at < stop ? at : -1; };
  QStringList cast;
  while (before(rowStart.From(pos)) >= 0) {
    // Skipping past the first "<td class" (9 characters) moves the reading point into the row's
    // cells.
    if (const qsizetype td = before(cell.From(pos)); td >= 0) pos = td + 9;
    const qsizetype end = before(rowEnd.From(pos));
    // The row: after its last linked name, up to its end (the rest when it has none).
    const qsizetype rowStop = end >= 0 ? end : stop;
    qsizetype from = pos;
    // The actor is read after the row's last /name/ link: past the next ">", within 120
    // characters, with a leading span tag skipped, up to the next "<".
    if (const qsizetype name = lower.mid(pos, rowStop - pos).lastIndexOf(QLatin1StringView("/name/")); name >= 0)
      from = pos + name + 6;
    QString r = text.mid(from, rowStop - from);
    QString actor = After(r, QStringLiteral(">"), 120);
    if (Has(actor, QStringLiteral("<SPAN class=")))
      actor = DropThrough(DropThrough(actor, QStringLiteral("<SPAN class=")), QStringLiteral(">"));
    actor = Before(actor, QStringLiteral("<")).simplified();
    const QString rLower = txt::LowerAscii(r);
    // The role comes from the row's last "td class" cell: the text after the last /character/
    // link's tag or, without one, with <DIV> tags removed, up to the next "<".
    if (const qsizetype td = rLower.lastIndexOf(QLatin1StringView("td class")); td >= 0) r = r.mid(td + 6);
    if (const qsizetype ch = txt::LowerAscii(r).lastIndexOf(QLatin1StringView("/character/")); ch >= 0)
      r = r.mid(ch + 6);
    else
      r = page::RemoveAll(r, QStringLiteral("<DIV>"));
    const QString role = Before(After(r, QStringLiteral(">"), 100), QStringLiteral("<")).simplified();
    QString line;
    // Example: actor "A" and role "B" give "A as B"; role "(voice)" gives "A (voice)"; no role
    // gives "A"; a role without an actor gives an empty line, which is not added.
    if (role.isEmpty())
      line = actor;
    else if (role.startsWith(u'('))
      line = actor + u' ' + role;
    else if (!actor.isEmpty())
      line = actor + QStringLiteral(" as ") + role;
    if (!Trim(line).isEmpty()) cast << Trim(line);
    // A row with no "</tr>" inside the table ends the scan; otherwise reading resumes after the
    // 5-character "</tr>".
    if (end < 0) break;
    pos = end + 5;
  }
  return cast;
}

RetrievedDetail RetrieveMovieDetail(const DetailRetrieval& how, const QString& id, const QString& moviePath) {
  RetrievedDetail result;
  MovieDetail& d = result.detail;
  d.ImdbID = id;
  // A retrieval with no stop test runs to its end. Every early return leaves complete false.
  auto running = [&how] { return !how.stillRunning || how.stillRunning(); };
  if (!running() || id.isEmpty()) return result;

  QStringList lines;
  // The title page's fetch result is kept for the caller; the fetched lines are joined with
  // newlines for parsing.
  result.titlePage = RetrieveResults(how.retrieve, TitlePageUrl(how.site, id), lines, false);
  if (!running()) return result;
  const QString titlePage = lines.join(u'\n');
  // In debug mode the page, with hex character references decoded, is written to MovieHTML.txt in
  // the debug folder; the write's result is ignored.
  if (how.retrieve.debug && !how.retrieve.debugDir.isEmpty() && !titlePage.isEmpty()) {
    QDir().mkpath(how.retrieve.debugDir);
    (void)WriteFileAtomically(txt::IncludeTrailingSeparator(how.retrieve.debugDir) + QStringLiteral("MovieHTML.txt"),
                              DecodeHexCharRefs(titlePage).toUtf8());
  }
  // Poster page links are joined to the main site when one is given, else to the site in use.
  TitlePage title = ParseTitlePage(titlePage, how.mainSite.isEmpty() ? how.site : how.mainSite);
  // The identifier is set again because the parsed record replaces d on the next line.
  title.detail.ImdbID = id;
  d = title.detail;

  // A plot or cast the schema.org block gave is kept when the sub-page has none.
  if (!running()) return result;
  (void)RetrieveResults(
      how.retrieve, JoinUrl(how.site, QStringLiteral("/title/tt") + id + QStringLiteral("/plotsummary")), lines, true);
  if (!running()) return result;
  // Priority for the plot: the plot summary page, then the schema.org description, then the title
  // page's storyline, used only when the plot is still blank after trimming.
  const QString plot = ParsePlotSummaryPage(lines.join(u'\n'));
  if (!plot.isEmpty()) d.Plot = plot;
  if (Trim(d.Plot).isEmpty() && !title.story.isEmpty()) d.Plot = title.story;

  if (!running()) return result;
  (void)RetrieveResults(
      how.retrieve, JoinUrl(how.site, QStringLiteral("/title/tt") + id + QStringLiteral("/fullcredits")), lines, true);
  if (!running()) return result;
  const QStringList cast = ParseFullCreditsPage(lines.join(u'\n'));
  // The credits page's list replaces the block's cast only when it is not empty.
  if (!cast.isEmpty()) d.Cast = cast;

  // Addresses written in the movie's .nfo file win over the page's.
  if (const QString poster = ReadNfoImageUrl(moviePath, QStringLiteral("poster")); !poster.isEmpty())
    d.PosterUrl = poster;
  // The background address comes only from the .nfo file's quad entry. complete is set only after
  // every stage has run.
  d.BackgroundUrl = ReadNfoImageUrl(moviePath, QStringLiteral("quad"));
  result.complete = true;
  return result;
}

}  // namespace movies

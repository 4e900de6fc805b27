/*
 * Loads a saved page from the shared web fixtures as retrieval would hand it on. Files ending in
 * .gz are read through an external zcat process. For .http files the headers are split off and
 * their Content-Type is used, and the body is then decoded by charset with HTML escapes replaced.
 */
#include "moviepages.h"

#include <QFile>
#include <QProcess>

#include "support/testsupport.h"
#include "web/htmldocument.h"
#include "web/retrieve.h"

QString SavedMoviePage(const QString& rel) {
  const QString path = SharedFixturePath("web/" + rel);
  QByteArray data;
  if (rel.endsWith(".gz")) {
    QProcess zcat;
    zcat.start("zcat", {path});
    zcat.waitForFinished(30000);
    data = zcat.readAllStandardOutput();
  } else {
    QFile f(path);
    // A missing file gives an empty page, which REQUIRE_SAVED_PAGES takes as absent fixtures.
    if (!f.open(QIODevice::ReadOnly)) return {};
    data = f.readAll();
  }
  QByteArray contentType = "text/html";
  if (rel.endsWith(".http")) {
    // Headers end at the first blank line (CRLF or LF).
    qsizetype end = data.indexOf("\r\n\r\n");
    qsizetype skip = 4;
    const qsizetype lf = data.indexOf("\n\n");
    // Whichever blank line comes first ends the headers; with neither, end stays negative and the
    // body is empty.
    if (end < 0 || (lf >= 0 && lf < end)) {
      end = lf;
      skip = 2;
    }
    const QByteArray head = data.left(end);
    for (const QByteArray& line : head.split('\n'))
      if (line.toLower().startsWith("content-type:")) contentType = line.mid(13).trimmed();
    data = end < 0 ? QByteArray() : data.mid(end + skip);
  }
  return ReplaceHTMLEscapes(web::DecodePage(data, contentType));
}

#pragma once
// The body of a saved title page of the movie site, for the web benchmarks; a
// stand-in of the same size when the shared pages are not beside the repository.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

inline QByteArray SavedTitlePageBody() {
  QFile f(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
          "/../../shared/fixtures/web/imdb-title/tt0111161_2009-06_tn15-h5.http");
  if (!f.open(QIODevice::ReadOnly)) return QByteArray(70000, 'x');
  const QByteArray raw = f.readAll();
  const int body = raw.indexOf("\r\n\r\n");
  return body < 0 ? raw : raw.mid(body + 4);
}

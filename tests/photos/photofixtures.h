#pragma once
// Real JPEG photos for the photo tests, written into temporary folders.

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace photofix {

// A picture with a smooth pattern (so resampling has something to do).
QImage Pattern(int width, int height);

// Encodes a picture as JPEG.
QByteArray Jpeg(const QImage& image, int quality = 90);

// A JPEG of the given size carrying EXIF (camera, date taken unless invalid,
// pixel dimensions), XMP, IPTC, an ICC profile and a comment.
QByteArray PhotoWithMetadata(int width, int height, const QDateTime& taken = {});

// A small but valid ICC profile (sRGB-like header).
QByteArray IccProfile();

void WriteBytes(const QString& path, const QByteArray& data);
QByteArray ReadBytes(const QString& path);

// A temporary folder to put photos, pipes and links in.
struct Folder {
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.path() + "/" + name; }
  // Writes a file (a small valid JPEG unless data is given) and returns its path.
  QString Add(const QString& name, const QByteArray& data = Jpeg(Pattern(8, 6)));
  QString AddPipe(const QString& name) const;
  QString AddLink(const QString& name, const QString& target) const;
  QStringList Names() const;    // the files, by name
  QStringList Entries() const;  // everything in the folder
};

}  // namespace photofix

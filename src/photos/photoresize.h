#pragma once
// Resizing photos in place and writing resized copies (thumbnails). The new
// file carries every metadata segment of the photo and its EXIF pixel
// dimensions are set to the new size. A photo is replaced only by a complete
// new file.

#include <QSet>
#include <QString>
#include <QStringList>

#include "photos/photojob.h"
#include "photos/photorename.h"

class BatchLog;
class Prompts;

struct ResizeOptions {
  bool percent = true;  // false: pixels
  bool keepAspect = true;
  double wPerc = 50;
  double hPerc = 50;
  int wPx = 1920;
  int hPx = 1080;
  int quality = 90;
  bool backup = true;  // resize only
  bool thumbAddText = false;
  QString thumbText = QStringLiteral("_tmb");
  bool thumbAfter = true;
  bool thumbAddFolder = true;
  QString thumbFolder = QStringLiteral("Thumbnails");
};

struct TargetSize {
  int width = 0;
  int height = 0;
  bool sameSize = false;
};

TargetSize ComputeTargetSize(const ResizeOptions& o, int w, int h);

// One photo each. Return an empty text on success, else the reason logged
// after "• path: ".
QString ResizeOnePhoto(const QString& path, const ResizeOptions& o);
// runPhotos: the resolved paths of every photo of the run; none of them is
// ever replaced by a thumbnail.
QString CreateOneThumbnail(const QString& path, const ResizeOptions& o, const QSet<QString>& runPhotos = {});

// Shown when the sub-folder name is "." or "..", which name no folder of their own.
QString SubFolderRefusedMessage();

// Where the thumbnail of a photo goes (folder not created).
QString ThumbnailPath(const QString& photoPath, const ResizeOptions& o);

// Checks before a job starts; false: do not start.
bool ConfirmResizeStart(int count, const ResizeOptions& o, Prompts& prompts);
// Returns 0 to start, or which field needs attention: 1 the sub-folder name,
// 2 the thumbnail text (the message was shown); -1 for an empty list.
int CheckThumbnailStart(int count, const ResizeOptions& o, Prompts& prompts);

PhotoJobResult RunResizePhotos(const QStringList& lines, const ResizeOptions& o, BatchLog& log,
                               const PhotoJobHooks& hooks);
PhotoJobResult RunCreateThumbnails(const QStringList& lines, const ResizeOptions& o, BatchLog& log,
                                   const PhotoJobHooks& hooks);

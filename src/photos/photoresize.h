#pragma once
// Resizing photos in place and writing resized copies (thumbnails). The new
// file carries every metadata segment of the photo and its EXIF pixel
// dimensions are set to the new size. A photo is replaced only by a complete
// new file.

#include <QSet>
#include <QString>
#include <QStringList>

#include "core/result.h"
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

// One photo each. A failure's message is the reason logged after "• path: "
// (kind Refused for a photo skipped on purpose, Invalid for one that is not a
// usable JPEG, Exists for a place the thumbnail may not take).
Result ResizeOnePhoto(const QString& path, const ResizeOptions& o);
// runPhotos: the resolved paths of every photo of the run; none of them is
// ever replaced by a thumbnail. An earlier thumbnail in the new one's place
// is moved to the desktop trash; trashed (when given) gets its path.
Result CreateOneThumbnail(const QString& path, const ResizeOptions& o, const QSet<QString>& runPhotos = {},
                          QString* trashed = nullptr);

// Shown when the sub-folder name is "." or "..", which name no folder of their own.
QString SubFolderRefusedMessage();

// Where the thumbnail of a photo goes (folder not created).
QString ThumbnailPath(const QString& photoPath, const ResizeOptions& o);

// Checks before a job starts; false: do not start.
bool ConfirmResizeStart(int count, const ResizeOptions& o, Prompts& prompts);
// Whether thumbnails may be made, or what stops them (its message was shown):
// an empty list, or the field that needs the user's attention.
enum class ThumbnailStart { Go, EmptyList, FixSubFolder, FixText };
ThumbnailStart CheckThumbnailStart(int count, const ResizeOptions& o, Prompts& prompts);

ListJobResult RunResizePhotos(const QStringList& lines, const ResizeOptions& o, BatchLog& log, const JobHooks& hooks);
// trashed (when given) gets the earlier thumbnails moved to the trash, in list order.
ListJobResult RunCreateThumbnails(const QStringList& lines, const ResizeOptions& o, BatchLog& log,
                                  const JobHooks& hooks, QStringList* trashed = nullptr);

// What the end of a thumbnail run tells about the earlier thumbnails it moved
// to the trash (empty when none).
QString TrashedThumbnailsNote(const QStringList& trashed);
// The end of a thumbnail run: the report of its errors or its success, then
// the note on the earlier thumbnails it moved to the trash.
void ShowThumbnailReport(BatchLog& log, Prompts& prompts, bool stopped, const QStringList& trashed);

#pragma once
// Pieces shared by the photo jobs: what a job reports besides its progress,
// the empty-list message and the end-of-job report. The jobs run through the
// list-job runner (core/listjob.h) and are followed through its JobHooks.

#include <QString>
#include <functional>

#include "core/batchlog.h"
#include "core/listjob.h"
#include "core/result.h"

class Prompts;

// A file-list line (0-based index among all lines) now names another file.
using PhotoLineChanged = std::function<void(int index, const QString& line)>;

// Shown by every photo job when the file list holds no file.
QString PhotoEmptyListMessage();

// The report at the end of a photo job: the errors (OK copies them to the
// clipboard) or, when there were none and the job was not stopped, the
// success text.
void ShowPhotoJobReport(BatchLog& log, Prompts& prompts, BatchJob job, bool stopped);

// Makes a folder inside a photo's folder when it is missing. Fails with the
// system's cause ("Not a directory" when a file has its name).
Result MakePhotoSubFolder(const QString& dir);

// A copy of a photo in the "Backup" sub-folder of its folder, made before a
// job changes or renames the photo. An earlier back-up of the same name is
// kept: the copy then takes the next free name (name_2.jpg, name_3.jpg, ...).
// Gives the copy's path, or fails with "Unable to create backup of file - "
// + cause + ".".
ResultOr<QString> BackUpPhoto(const QString& path);

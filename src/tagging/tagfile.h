#pragma once
// Writing ID3v1 and ID3v2 tags into MP3 files. The tag library stays inside
// tagfile.cpp; callers see plain Qt types.
//
// A file is never changed in place: the tags are written into a copy beside
// it, and the copy replaces the original only once it is safely on disk, so
// a failure to write or flush leaves the original as it was. A copy whose
// audio differs from the original's is dropped. The tags read back from the
// copy are compared with the fields: a difference is reported in the result,
// but the copy still replaces the original (it holds the tags as written).

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/result.h"
#include "tagging/parsenameformat.h"

struct TagOptions {
  bool writeV1 = true;       // "Update ID3v1 Info"
  bool writeV2 = true;       // "Update ID3v2 Info"
  bool clearV1 = true;       // "Clear ID3v1 Info"
  bool clearV2 = true;       // "Clear ID3v2 Info"
  bool ignoreAttrib = true;  // "Ignore File Attributes": tag read-only files too
};

// Tags one file from its fields. Files whose extension is not .mp3 are left
// alone and count as done. A failure's message lists every problem found,
// each beginning with " - ".
Result TagFile(const QString& path, const TagFields& fields, const TagOptions& options);

// Tagging many files. Add writes and checks each file's tagged copy; Commit
// puts all pending copies on disk with one flush, then renames them over the
// originals and flushes their folders. Whenever the system stops, each file
// is either as it was or fully tagged. Destroying a batch drops the copies
// not committed (their originals stay as they were).
class TagBatch {
 public:
  TagBatch();
  ~TagBatch();
  TagBatch(const TagBatch&) = delete;
  TagBatch& operator=(const TagBatch&) = delete;

  void Add(const QString& path, const TagFields& fields, const TagOptions& options);
  int Pending() const;
  // Enough is pending for one flush (a number of files, bytes or seconds).
  bool ShouldCommit() const;
  // The results of every Add since the last Commit, in the order added.
  std::vector<Result> Commit();

 private:
  struct Entry;
  std::vector<std::unique_ptr<Entry>> entries_;
  qint64 pendingBytes_ = 0;
  QElapsedTimer clock_;
};

// What a file holds, read back for checks and for the command line.
struct Id3v1Info {
  bool present = false;
  QString title, artist, album, comment;  // as stored, up to the first NUL
  int track = 0;                          // the track byte (0 when the tag has none)
};
struct Id3v2Info {
  bool present = false;
  int version = 0;  // 3 for ID3v2.3, ...
  QStringList artists;
  QString title, track, album, encodedBy;
  QStringList frameIds;  // every frame, in tag order
};
Id3v1Info ReadId3v1(const QString& path);
Id3v2Info ReadId3v2(const QString& path);

// ID3v1 holds 8-bit text: characters outside ISO-8859-1 become "?".
QString ToId3v1Text(const QString& s);
// The track byte of ID3v1: the number truncated to one byte; blank is 0.
// Fails (Invalid) when the text is not an integer.
ResultOr<int> Id3v1TrackByte(const QString& trackNr);

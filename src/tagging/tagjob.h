#pragma once
// The tagging job's work on one line of the file list, shared by the tab and
// the command line: fields from the name (or defaults), tags written, and the
// log line that reports it.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/listjob.h"
#include "settings/settings.h"
#include "tagging/parsenameformat.h"
#include "tagging/tagfile.h"

// The default values and which of them replace the parsed fields.
struct TagDefaultChoice {
  TagFields values;
  bool artist = false, title = false, trackNr = false, album = false, comment = false;

  // At start-up a default is in use when its stored value is not blank.
  static TagDefaultChoice FromStored(const TagDefaults& stored);
};

// Each field whose default is in use becomes the default (also when that is empty).
void ApplyTagDefaults(TagFields& fields, const TagDefaultChoice& defaults);

struct TagJobSettings {
  QString format;               // the file-name format (NameFormat)
  bool folderForAlbum = false;  // album from the parent folder
  FolderAlbumOptions album;     // how that album is cleaned
  TagDefaultChoice defaults;
  TagOptions tag;
};

// The fields for one path of the list: its name parsed, then the defaults.
TagFields FieldsForPath(const QString& path, const TagJobSettings& settings);

struct TagLineOutcome {
  bool ok = true;
  QString logLine;  // "OK - " + path, or "Fail" + every problem found
};
TagLineOutcome TagListLine(const QString& path, const TagJobSettings& settings);

// The job over many lines: files are tagged as they are added and put on
// disk together when the batch is committed (see TagBatch). Commit returns
// the outcomes of the lines added since the last commit, in their order.
class TagLineBatch {
 public:
  explicit TagLineBatch(TagJobSettings settings) : settings_(std::move(settings)) {}
  void Add(const QString& path);
  bool ShouldCommit() const { return batch_.ShouldCommit(); }
  std::vector<TagLineOutcome> Commit();

 private:
  TagJobSettings settings_;
  TagBatch batch_;
  QStringList paths_;
};

// What a tagging job has reported so far.
struct TagJobCounts {
  int logLines = 0;  // lines whose outcome is known (their batch is on disk)
  int failed = 0;
};

// Each line's log line, in list order, once its batch is on disk.
using TagOutcomeShown = std::function<void(const TagLineOutcome&)>;

// The tagging job over a list, the one loop of the tab and the command line:
// every non-blank line is tagged (until the job is stopped), the files go to
// disk in batches, and each batch's outcomes are reported when it is there.
// progress counts the non-blank lines; a stopped job still ends at their end.
TagJobCounts RunTagJob(const QStringList& lines, const TagJobSettings& settings, const JobHooks& hooks,
                       const TagOutcomeShown& outcome = {});

// Whether a line of the list names an MP3 (extension compared without case).
bool IsMp3Line(const QString& line);
// The first non-blank line naming an MP3, or an empty text.
QString FirstMp3Line(const QStringList& lines);
// The start button may run a job when the list holds an MP3 and some tag box is ticked.
bool TaggingCanStart(bool listHasMp3, const TagOptions& options);

extern const char* const kNoMp3sMessage;

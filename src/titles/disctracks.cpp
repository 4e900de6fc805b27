/*
 * Works out which of four rip layouts a folder holds, checks the titler's titles against the
 * tracks found there, then renames each track after its title into the location folder and, for
 * the DVD layouts, moves the other files to the trash. RenameTracks runs its checks in a fixed
 * order and stops at the first that fails, leaving a message and a focus in the RenameOutcome.
 * Renamer writes every move and trash into that same outcome, so actions, notRenamed and trashed
 * build up as a layout's loop runs. A dry run takes the same steps but only tests whether each
 * target name is free. The rest reads and writes the ripping program's settings through IniFile
 * under one key.
 */
#include "titles/disctracks.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/textrules.h"
#include "settings/inifile.h"

namespace {

// The extension test ignores letter case, so "vts_01_1.vob" counts as a VOB.
bool IsVob(const QString& name) { return name.endsWith(QLatin1String(".VOB"), Qt::CaseInsensitive); }
bool IsVtsVob(const QString& name) { return name.startsWith(QLatin1String("VTS"), Qt::CaseInsensitive) && IsVob(name); }

// The plain files of a folder; names starting with "." are left out.
QStringList FilesIn(const QString& dir) {
  // NoSort here because the list is sorted below; the sort fixes the order in which titles are
  // paired with tracks.
  QStringList names = QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
  names.removeIf([](const QString& n) { return n.startsWith(u'.'); });
  // CompareTextAscii decides first, and plain QString order breaks its ties, so names it rates
  // equal still come out in the same order on every run.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = txt::CompareTextAscii(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

// The entry of dir whose name equals name apart from letter case (exact match first).
QString FindEntry(const QString& dir, const QString& name, bool wantDir) {
  // Returns the name as it is on disk, not a path, and an empty string when nothing matches. An
  // entry of the wrong kind (a file named VIDEO_TS, say) does not count.
  const QFileInfo exact(dir + name);
  if (exact.exists() && exact.isDir() == wantDir) return name;
  const QStringList all = QDir(dir).entryList((wantDir ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot);
  for (const QString& n : all)
    if (txt::SameTextAscii(n, name)) return n;
  return {};
}

// The location text is trimmed and given a trailing separator, so every path below is built as L +
// name.
QString Location(const QString& location) { return txt::IncludeTrailingSeparator(txt::Trim(location)); }

// Numbered sub-folder n: the folder holding its VTS_01_1.VOB and the file, if any.
struct NumberedTrack {
  QString folder;  // n/ or n/VIDEO_TS/
  QString file;    // full path, empty when absent
};
// Example: L "/rip/", n 3, with "/rip/3/video_ts/VTS_01_1.VOB" on disk gives folder
// "/rip/3/video_ts/" and that file. Without n/ both fields stay empty; without the VOB only file
// is empty.
NumberedTrack FindNumberedTrack(const QString& L, int n) {
  NumberedTrack t;
  const QString base = L + QString::number(n) + u'/';
  if (!QFileInfo(base).isDir()) return t;
  const QString videoTs = FindEntry(base, QStringLiteral("VIDEO_TS"), true);
  t.folder = videoTs.isEmpty() ? base : base + videoTs + u'/';
  const QString vob = FindEntry(t.folder, QStringLiteral("VTS_01_1.VOB"), false);
  if (!vob.isEmpty()) t.file = t.folder + vob;
  return t;
}

// 7 gives "07"; a number of three digits keeps all of them.
QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A name that ends in exactly one digit 1-9 gets a "0" before it, so that
// "Track 2" sorts before "Track 10".
QString PaddedName(const QString& fileName) {
  // Example: "Track 2.mp3" has the stem "Track 2", its last char '2' has a blank before it, so the
  // result is "Track 02.mp3". "Track 12.mp3", "Track 0.mp3" and a name whose stem is empty come
  // back unchanged.
  const QString ext = txt::ExtractFileExt(fileName);
  const QString stem = fileName.left(fileName.size() - ext.size());
  if (stem.isEmpty()) return fileName;
  const QChar last = stem.back();
  if (last < u'1' || last > u'9') return fileName;
  if (stem.size() > 1 && stem.at(stem.size() - 2).isDigit()) return fileName;
  return stem.left(stem.size() - 1) + u'0' + last + ext;
}

// Holds a reference to the outcome it fills, so it must not outlive that RenameOutcome.
class Renamer {
 public:
  Renamer(RenameOutcome& out, bool dryRun) : out_(out), dryRun_(dryRun) {}

  // Renames (or moves) from -> to without ever replacing an existing file.
  // Only renames that happened (or would happen) are listed as actions.
  bool Move(const QString& from, const QString& to, bool reportFailure = true) {
    bool ok = true;
    // A rename onto the same name succeeds and is still listed as an action.
    if (from == to) {
      ok = true;
    } else if (dryRun_) {
      // The dry run checks only that the target is free, not that the source can be moved.
      ok = !QFileInfo::exists(to);
    } else {
      ok = MoveNoReplace(from, to).ok();
    }
    if (ok)
      out_.actions << from + " -> " + to;
    else if (reportFailure)
      out_.notRenamed << from;
    return ok;
  }

  // Tidying moves a file to the trash rather than deleting it (the folder
  // may hold a file of the user's) and leaves read-only files alone.
  void Trash(const QString& path) {
    // A read-only file is skipped without being listed in notTrashed or trashed.
    if (IsReadOnly(path)) return;
    if (!dryRun_ && !MoveToTrash(path).ok()) {
      out_.notTrashed << path;
      return;
    }
    out_.actions << "trash " + path;
    out_.trashed << path;
  }

  void RemoveEmptyDir(const QString& path) {
    if (!QFileInfo(path).isDir()) return;
    // A dry run removes no folder and records nothing for it.
    if (dryRun_) return;
    QDir().rmdir(path);  // fails, as wanted, when the folder is not empty
  }

 private:
  RenameOutcome& out_;
  bool dryRun_;
};

// A title that names a file in another folder is refused.
bool UsableTitle(const QString& title) {
  // Refuses a title holding '/' and the names "." and "..", which would not name a file in the
  // location.
  return !title.contains(u'/') && title != u'.' && title != QLatin1String("..");
}

// The message countMismatch gives when a layout finds no track at all.
const char* const kNoFiles = "Cannot find any files in the selected format in the selected directory.";

}  // namespace

std::optional<int> TrySetSelection(const QString& location) {
  // An empty location gives no value, which differs from tlNone: tlNone means the folder holds
  // nothing usable.
  if (txt::Trim(location).isEmpty()) return std::nullopt;
  const QString L = Location(location);
  const QStringList files = FilesIn(L);
  const bool anyVob = std::any_of(files.begin(), files.end(), IsVob);
  // With no plain files, VOBs inside VIDEO_TS win over numbered folders 1 to 99.
  if (files.isEmpty()) {
    const QString videoTs = FindEntry(L, QStringLiteral("VIDEO_TS"), true);
    if (!videoTs.isEmpty()) {
      const QStringList inside = FilesIn(L + videoTs + u'/');
      if (std::any_of(inside.begin(), inside.end(), IsVob)) return tlDvdVideoTs;
    }
    // A rip of one folder per track leaves only the numbered folders.
    for (int n = 1; n <= 99; ++n)
      if (!FindNumberedTrack(L, n).file.isEmpty()) return tlDvdFolders;
    return tlNone;
  }
  // Plain files but no VOB among them means a CD rip.
  if (!anyVob) return tlCd;
  // With VOBs present, numbered folders are tested before the chapter names, and a VOB set without
  // "CHAPTER" in a VTS name falls back to tlDvdVideoTs.
  for (int n = 1; n <= 99; ++n)
    if (!FindNumberedTrack(L, n).file.isEmpty()) return tlDvdFolders;
  for (const QString& f : files)
    if (IsVtsVob(f) && txt::UpperAscii(f).contains(QLatin1String("CHAPTER"))) return tlDvdChapters;
  return tlDvdVideoTs;
}

// Counts pairs of equal trimmed lines, comparing case-sensitively: three lines "A" give 3 pairs
// (0-1, 0-2, 1-2), and "A" is listed once per pair. Blank lines are never counted.
DuplicateTitles FindDuplicateTitles(const QStringList& lines) {
  DuplicateTitles d;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString a = txt::Trim(lines[i]);
    if (a.isEmpty()) continue;
    for (qsizetype j = i + 1; j < lines.size(); ++j) {
      if (txt::Trim(lines[j]) == a) {
        d.listText += u'\r' + a;
        ++d.count;
      }
    }
  }
  d.found = d.count > 0;
  return d;
}

QString DuplicateTitlesMessage(const DuplicateTitles& d) {
  // Picks the singular text for one pair and the plural for any other count.
  if (d.count == 1)
    return "There is 1 duplicate title in the Source list:\r" + d.listText +
           "\r\rPlease correct/remove the duplicate entry and retry.";
  return "There are " + QString::number(d.count) + " duplicate titles in the Source list:\r" + d.listText +
         "\r\rPlease correct/remove the duplicate entries and retry.";
}

// Folders are numbered by line position with blanks counted: lines "A", "", "B" make folders 1 and
// 3. A failed mkpath is not reported; the empty text means success.
QString CreateDvdFolders(const QString& location, const QStringList& sourceLines) {
  const QString L = Location(location);
  if (txt::Trim(location).isEmpty() || !QFileInfo(L).isDir()) return QStringLiteral("Please select a valid directory");
  for (qsizetype i = 0; i < sourceLines.size(); ++i)
    if (!txt::IsBlank(sourceLines[i])) QDir().mkpath(L + QString::number(i + 1));
  return {};
}

// Lines are separated by "\n\r" pairs throughout.
QString NotRenamedReport(const QStringList& paths) {
  if (paths.isEmpty()) return {};
  QString r = paths.size() == 1
                  ? QStringLiteral("The following file could not be renamed:\n\r\n\r")
                  : "The following " + QString::number(paths.size()) + " files could not be renamed:\n\r\n\r";
  for (const QString& p : paths) r += p + "\n\r";
  r += "\n\rPlease verify that the source filenames does not contain any illegal characters\n\r"
       "and that the files to be renamed are not marked as read-only.";
  return r;
}

// "The following file was ..." / "The following 3 files were ...", then one
// path per line.
static QString FileListText(const QStringList& paths, const QString& one, const QString& many) {
  QString r = paths.size() == 1 ? "The following file " + one + ":\n\r\n\r"
                                : "The following " + QString::number(paths.size()) + " files " + many + ":\n\r\n\r";
  for (const QString& p : paths) r += p + "\n\r";
  return r;
}

// With both lists the sections are parted by two "\n\r" pairs; with neither the text is empty.
QString TidyReport(const QStringList& trashed, const QStringList& notTrashed) {
  QString r;
  if (!trashed.isEmpty())
    r += FileListText(trashed, QStringLiteral("was moved to the trash"), QStringLiteral("were moved to the trash")) +
         "\n\rThey can be restored from the desktop's trash.";
  if (!notTrashed.isEmpty()) {
    if (!r.isEmpty()) r += "\n\r\n\r";
    r += FileListText(notTrashed, QStringLiteral("could not be moved to the trash and was left in place"),
                      QStringLiteral("could not be moved to the trash and were left in place"));
    // Drops the final "\n\r" left by the last listed path.
    r.chop(2);
  }
  return r;
}

RenameOutcome RenameTracks(int layout, const QString& location, const QStringList& sourceLines, bool dryRun) {
  RenameOutcome out;
  // Only the four layouts 0 to 3 pass; tlNone (-1) is refused here.
  if (layout < tlDvdChapters || layout > tlCd) {
    out.message = QStringLiteral("Please select the current format option of the files.");
    return out;
  }
  const QStringList titleLines = txt::NonBlankLines(sourceLines);
  if (titleLines.isEmpty()) {
    out.noTitles = true;
    return out;
  }
  // Checked on the raw lines, which is the same as on titleLines because blank lines are skipped
  // there too.
  const DuplicateTitles dup = FindDuplicateTitles(sourceLines);
  if (dup.found) {
    out.message = DuplicateTitlesMessage(dup);
    out.focus = RenameFocus::Source;
    return out;
  }
  if (txt::Trim(location).isEmpty()) {
    out.message = QStringLiteral("Please select the location of the files to be renamed");
    out.focus = RenameFocus::Location;
    return out;
  }
  const QString L = Location(location);
  if (!QFileInfo(L).isDir()) {
    out.message = "Directory: " + L + " does not exist - please choose a different location";
    return out;
  }

  QStringList titles;
  // titles[k] is paired with the k-th track each layout finds, so track order decides which file
  // gets which title.
  for (const QString& t : titleLines) titles << txt::Trim(t);
  // Returns true when the run must stop: no tracks at all, or a count that differs from the number
  // of titles (then the Source list gets the focus).
  auto countMismatch = [&](qsizetype found) {
    if (found == 0) {
      out.message = QString::fromLatin1(kNoFiles);
      return true;
    }
    if (found != titles.size()) {
      out.message = layout == tlCd
                        ? "The number of tracks in the Source list does not match the number of tracks in " + L
                        : "The number of tracks in the Source list does not match the number of tracks in: " + L;
      out.focus = RenameFocus::Source;
      return true;
    }
    return false;
  };

  Renamer r(out, dryRun);
  // Every target is L + title + ext, so tracks in sub-folders are moved up into the location. An
  // unusable title lists the file as not renamed without trying the move.
  auto renameTrack = [&](const QString& from, const QString& title, const QString& ext) {
    if (!UsableTitle(title)) {
      out.notRenamed << from;
      return false;
    }
    return r.Move(from, L + title + ext);
  };

  switch (layout) {
    case tlDvdChapters: {
      QStringList tracks;
      for (const QString& f : FilesIn(L))
        if (IsVtsVob(f)) tracks << f;
      // out.ran is set only after the count check passes.
      if (countMismatch(tracks.size())) return out;
      out.ran = true;
      for (qsizetype k = 0; k < tracks.size(); ++k) renameTrack(L + tracks[k], titles[k], QStringLiteral(".VOB"));
      // Listed again after the renames, so in a real run the new names appear; every non-VOB file
      // in the location is trashed, while the renamed tracks keep .VOB and stay.
      for (const QString& f : FilesIn(L))
        if (txt::UpperAscii(txt::ExtractFileExt(f)) != QLatin1String(".VOB")) r.Trash(L + f);
      break;
    }
    case tlDvdFolders: {
      QList<NumberedTrack> tracks;
      QList<int> numbers;
      // Gaps in the numbering are allowed here: folders 1, 2 and 5 give three tracks, paired in
      // that order with titles 0, 1 and 2.
      for (int n = 1; n <= 99; ++n) {
        const NumberedTrack t = FindNumberedTrack(L, n);
        if (t.file.isEmpty()) continue;
        tracks << t;
        numbers << n;
      }
      if (countMismatch(tracks.size())) return out;
      out.ran = true;
      for (qsizetype k = 0; k < tracks.size(); ++k) {
        // A folder is tidied away only when its track left it: a track that
        // could not be moved stays where it is.
        if (!renameTrack(tracks[k].file, titles[k], QStringLiteral(".VOB"))) continue;
        // In a dry run the track is still there; it is moved, not tidied.
        for (const QString& f : FilesIn(tracks[k].folder))
          if (tracks[k].folder + f != tracks[k].file) r.Trash(tracks[k].folder + f);
        // The VIDEO_TS folder is removed before its numbered parent, because rmdir only succeeds
        // on a folder that is already empty.
        const QString base = L + QString::number(numbers[k]);
        if (tracks[k].folder != base + u'/') r.RemoveEmptyDir(txt::ExcludeTrailingSeparator(tracks[k].folder));
        r.RemoveEmptyDir(base);
      }
      break;
    }
    case tlDvdVideoTs: {
      const QString videoTsName = FindEntry(L, QStringLiteral("VIDEO_TS"), true);
      if (videoTsName.isEmpty()) {
        out.message = "The directory: " + L + "VIDEO_TS/ does not exist.";
        return out;
      }
      const QString videoTs = L + videoTsName + u'/';
      QStringList tracks;
      int highest = 0;
      for (int n = 1; n <= 99; ++n) {
        const QString f = FindEntry(videoTs, "VTS_" + TwoDigits(n) + "_1.VOB", false);
        if (f.isEmpty()) continue;
        tracks << f;
        highest = n;
      }
      if (countMismatch(tracks.size())) return out;
      // Unlike numbered folders, VTS numbers must have no gaps: VTS_01, 02 and 04 give highest 4
      // and a count of 3, so the run stops before any rename.
      if (highest != tracks.size()) {
        out.message = "The last track in \"" + L + "\" is VTS_" + TwoDigits(highest) +
                      "_1.VOB, although the total number of tracks is " + QString::number(tracks.size()) +
                      ". Some files are missing.";
        out.focus = RenameFocus::Source;
        return out;
      }
      out.ran = true;
      for (qsizetype k = 0; k < tracks.size(); ++k) renameTrack(videoTs + tracks[k], titles[k], QStringLiteral(".VOB"));
      // In a real run the renamed tracks have already left VIDEO_TS; in a dry run they are still
      // listed and tracks.contains keeps them out of the trash.
      for (const QString& f : FilesIn(videoTs))
        if (!tracks.contains(f)) r.Trash(videoTs + f);
      // Empty numbered folders 1 to 99 in the location are removed as well, and then VIDEO_TS
      // itself.
      for (int n = 1; n <= 99; ++n) r.RemoveEmptyDir(L + QString::number(n));
      r.RemoveEmptyDir(txt::ExcludeTrailingSeparator(videoTs));
      break;
    }
    case tlCd: {
      // Every plain file in the location counts as a track, whatever its extension.
      const QStringList files = FilesIn(L);
      if (countMismatch(files.size())) return out;
      out.ran = true;
      struct Track {
        QString current;  // the name on disk
        QString sortName;
      };
      QList<Track> tracks;
      for (const QString& f : files) {
        const QString padded = PaddedName(f);
        Track t{f, padded};
        // A padding that fails is not reported by itself: the file is still
        // renamed after its title below, and reported only if that fails too.
        if (padded != f && r.Move(L + f, L + padded, false)) t.current = padded;
        tracks << t;
      }
      // Sorted by the padded names even where a padding rename failed, so
      // titles still meet their tracks in order.
      std::stable_sort(tracks.begin(), tracks.end(), [](const Track& a, const Track& b) {
        const int c = txt::CompareTextAscii(a.sortName, b.sortName);
        return c != 0 ? c < 0 : a.sortName < b.sortName;
      });
      for (qsizetype k = 0; k < tracks.size(); ++k) {
        // Each track keeps the extension of its name on disk.
        renameTrack(L + tracks[k].current, titles[k], txt::ExtractFileExt(tracks[k].current));
      }
      break;
    }
  }
  // Keeps each path once in the report.
  out.notRenamed.removeDuplicates();
  out.report = NotRenamedReport(out.notRenamed);
  // A dry run leaves tidyReport empty even though trashed lists what would go.
  if (!dryRun) out.tidyReport = TidyReport(out.trashed, out.notTrashed);
  return out;
}

// ---------------------------------------------------------------------------

bool DvdDecrypterStore::KeyExists() const { return IniFile(path_).SectionExists(KeyName()); }

// Absent value gives no value, so a stored empty string is told apart from a missing one.
std::optional<QString> DvdDecrypterStore::ReadString(const QString& name) const {
  IniFile ini(path_);
  if (!ini.ValueExists(KeyName(), name)) return std::nullopt;
  return ini.ReadString(KeyName(), name, QString());
}

Result DvdDecrypterStore::WriteConfiguration(const Options& o) {
  // Read before ini is opened for writing, so a run without setDestination writes the program's
  // current default destination into both MRU folders.
  const QString defaultDest = ReadString(QStringLiteral("GENERAL_DefaultDestinationFolder")).value_or(QString());
  IniFile ini(path_);
  const QString key = KeyName();
  auto i = [&](const char* name, int v) { ini.SetInteger(key, QString::fromLatin1(name), v); };
  auto s = [&](const char* name, const QString& v) { ini.SetString(key, QString::fromLatin1(name), v); };
  // Only these six values depend on splitIntoChapters; the other values below are the same in both
  // modes.
  const bool split = o.splitIntoChapters;
  i("ProgramMode", split ? 1 : 0);
  i("IFO_EnableStreamProcessing", split ? 1 : 0);
  i("IFO_FileSplitting", split ? 3 : 10);
  i("FILE_SelectFiles", split ? 0 : 3);
  i("FILE_StreamProcessingMethod", split ? 0 : 1);
  i("FILE_FileSplitting", split ? 2 : 3);
  i("STREAMPROCESSING_ConvertPCMToWav", o.convertPcmToWav ? 1 : 0);
  // The location is trimmed, given a trailing separator and trimmed again.
  const QString dest = o.setDestination ? txt::Trim(txt::IncludeTrailingSeparator(txt::Trim(o.location))) : defaultDest;
  s("MRUDestinationFolder", dest);
  s("MRUDestinationFileFolder", dest);
  i("GENERAL_DefaultDestination", 4);
  i("GENERAL_WarningsMaximumFileSize", 1);
  i("GENERAL_WarningsMDSNotISO", 1);
  i("IFO_SelectMainMoviePGC", 1);
  i("IFO_CopyIFOFile", 1);
  i("IFO_PatchM2VTimecode", 1);
  i("IFO_IncludePGCNumber", 0);
  i("IFO_IncludeAngleNumber", 0);
  i("IFO_AF_StreamInformation", 1);
  i("IFO_AF_CellInformation_CCE", 0);
  i("IFO_AF_ChapterInformation_BSPlayer", 0);
  i("IFO_AF_ChapterInformation_CCE", 0);
  i("IFO_AF_ChapterInformation_DVDLab", 0);
  i("IFO_AF_ChapterInformation_DVDMaestro", 0);
  i("IFO_AF_ChapterInformation_IfoEdit", 0);
  i("IFO_AF_ChapterInformation_LBA", 0);
  i("IFO_AF_ChapterInformation_OGG", 0);
  i("IFO_AF_ChapterInformation_Scenarist", 0);
  i("IFO_AF_VobIDInformation_DoItFast4U", 0);
  i("FILE_StreamProcessingSectors", 5);
  i("FILE_MultiAngleProcessing", 0);
  i("FILE_RetainAngle", 0);
  i("FILE_PatchM2VTimecode", 1);
  i("DEVICE_LockTrayRead", 1);
  i("DEVICE_DisableMCN", 1);
  s("STREAMPROCESSING_DirectStreamCopy", QStringLiteral("*"));
  s("STREAMPROCESSING_Demux", QString());
  s("STREAMPROCESSING_Raw", QString());
  // No value is stored until Commit, whose result is passed back to the caller.
  return ini.Commit();
}

QString UpdateDvdDecrypterConfiguration(DvdDecrypterStore& store, const DvdDecrypterStore::Options& o,
                                        bool windowOpen) {
  // Order of checks: a missing key comes first, then an open program window, and only then the
  // write.
  if (!store.KeyExists()) return QStringLiteral("It seems that DVD Decrypter is not installed on this machine.");
  if (windowOpen) return QStringLiteral("It seems that DVD Decrypter is currently open - please close and retry.");
  // A failed write is reported as such, never followed by the confirmation.
  if (!store.WriteConfiguration(o).ok())
    return QStringLiteral(
        "Unable to update configuration - you require administrative rights on thes computer to update the config");
  return QStringLiteral("DVD Decrypter configuration updated.");
}

RunTarget FindDvdDecrypter(const DvdDecrypterStore& store) {
  // Without an InstallDirectory value the program counts as not installed.
  const std::optional<QString> dir = store.ReadString(QStringLiteral("InstallDirectory"));
  if (!dir) return {{}, QStringLiteral("It seems that DVD Decrypter is not installed on this machine.")};
  const QString exe = txt::IncludeTrailingSeparator(*dir) + "DVDDecrypter.exe";
  if (!QFileInfo(exe).isFile())
    return {{},
            QStringLiteral("It seems that DVD Decrypter is not properly installed on this machine - Unable to locate "
                           "DVDDecrypter.exe")};
  // Exactly one of the two fields is non-empty: the executable path on success, the message
  // otherwise.
  return {exe, {}};
}

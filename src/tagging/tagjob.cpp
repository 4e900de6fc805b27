/*
 * Builds the fields for each list line from its file name and the chosen defaults, tags the file,
 * and turns each Result into a log line. One line goes straight through TagListLine and TagFile.
 * Many lines go through TagLineBatch, which keeps the paths in the order added so that the results
 * from Commit can be paired with them by index. RunTagJob drives a batch over the non-blank lines,
 * commits whenever the batch asks for it and once more at the end, and counts and reports each
 * outcome as it is committed.
 */
#include "tagging/tagjob.h"

#include "core/textrules.h"

const char* const kNoMp3sMessage =
    "No MP3s in list - please browse or open a list containing MP3 files using the first tab.";

TagDefaultChoice TagDefaultChoice::FromStored(const TagDefaults& stored) {
  TagDefaultChoice d;
  d.values = {stored.Artist, stored.Title, stored.TrackNr, stored.Album, stored.Comment};
  d.artist = !txt::IsBlank(stored.Artist);
  d.title = !txt::IsBlank(stored.Title);
  d.trackNr = !txt::IsBlank(stored.TrackNr);
  d.album = !txt::IsBlank(stored.Album);
  d.comment = !txt::IsBlank(stored.Comment);
  return d;
}

void ApplyTagDefaults(TagFields& fields, const TagDefaultChoice& d) {
  if (d.artist) fields.artist = d.values.artist;
  if (d.title) fields.title = d.values.title;
  if (d.trackNr) fields.trackNr = d.values.trackNr;
  if (d.album) fields.album = d.values.album;
  if (d.comment) fields.comment = d.values.comment;
}

TagFields FieldsForPath(const QString& path, const TagJobSettings& s) {
  TagFields f =
      ParseNameFormat(txt::ExtractFileName(path), s.format, s.folderForAlbum, txt::ExtractFilePath(path), s.album);
  ApplyTagDefaults(f, s.defaults);
  return f;
}

namespace {
TagLineOutcome Outcome(const QString& path, const Result& r) {
  if (r.ok()) return {true, "OK - " + path};
  // The message already starts each problem with " - ", so the log line reads "Fail - ..." with no
  // separator added here.
  return {false, "Fail" + r.message()};
}
}  // namespace

TagLineOutcome TagListLine(const QString& path, const TagJobSettings& s) {
  return Outcome(path, TagFile(path, FieldsForPath(path, s), s.tag));
}

void TagLineBatch::Add(const QString& path) {
  paths_ << path;
  batch_.Add(path, FieldsForPath(path, settings_), settings_.tag);
}

std::vector<TagLineOutcome> TagLineBatch::Commit() {
  const std::vector<Result> results = batch_.Commit();
  std::vector<TagLineOutcome> out;
  out.reserve(results.size());
  // Results come back in the order added, so the i-th result belongs to the i-th path; clearing
  // paths_ makes the next Commit start again at index 0.
  for (size_t i = 0; i < results.size(); ++i) out.push_back(Outcome(paths_[qsizetype(i)], results[i]));
  paths_.clear();
  return out;
}

TagJobCounts RunTagJob(const QStringList& lines, const TagJobSettings& settings, const JobHooks& hooks,
                       const TagOutcomeShown& outcome) {
  TagJobCounts counts;
  TagLineBatch batch(settings);
  const auto report = [&] {
    for (const TagLineOutcome& o : batch.Commit()) {
      ++counts.logLines;
      if (!o.ok) ++counts.failed;
      if (outcome) outcome(o);
    }
  };
  QStringList named;
  for (const QString& line : lines)
    if (!txt::IsBlank(line)) named << line;
  const int total = int(named.size());
  // The lines' outcomes are known only once their batch is on disk, so each
  // line counts as done when it joined a batch.
  const ListJobResult run = RunListJob(total, hooks, nullptr, {}, [&](int i) {
    batch.Add(named[i]);
    // A stop ends the list job between lines, so whatever is pending at that point is left for the
    // final report.
    if (batch.ShouldCommit()) report();
    return Result::Ok();
  });
  // Commits what is still pending, also after a stop, so every line that joined a batch gets its
  // outcome reported.
  report();
  if (run.stopped) hooks.Progress(total, total);
  return counts;
}

bool IsMp3Line(const QString& line) { return txt::UpperAscii(txt::ExtractFileExt(line)) == ".MP3"; }

QString FirstMp3Line(const QStringList& lines) {
  for (const QString& l : lines)
    if (!txt::IsBlank(l) && IsMp3Line(l)) return l;
  return {};
}

bool TaggingCanStart(bool listHasMp3, const TagOptions& o) {
  return listHasMp3 && (o.writeV1 || o.writeV2 || o.clearV1 || o.clearV2);
}

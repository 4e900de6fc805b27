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

TagLineOutcome TagListLine(const QString& path, const TagJobSettings& s) {
  const TagResult r = TagFile(path, FieldsForPath(path, s), s.tag);
  if (r.ok) return {true, "OK - " + path};
  return {false, "Fail" + r.error};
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

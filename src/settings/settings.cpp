#include "settings/settings.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>

#include "core/textrules.h"

QString FormatPercent(double value, const QLocale& locale) { return locale.toString(value, 'f', 2); }

double ParsePercent(const QString& text, double def, const QLocale& locale) {
  bool ok = false;
  const double v = locale.toDouble(txt::Trim(text), &ok);
  return ok ? v : def;
}

int& RuleCounts::Of(TExceptionList which) {
  switch (which) {
    case elReplacements:
      return ReplacementCnt;
    case elMovieReplacements:
      return MovieReplacementCnt;
    case elTitleCaseExceptions:
      return ExceptionCount;
    case elFolderReplacements:
      return FolderRepCnt;
    case elAlbumReplacements:
      return AlbumRepCnt;
    case elArtistExceptions:
      return ArtistExcCnt;
  }
  return ReplacementCnt;
}

RuleListKeys KeysOf(TExceptionList which) {
  switch (which) {
    case elTitleCaseExceptions:
      return {"Exceptions", "ExceptionCount", "Exc"};
    case elReplacements:
      return {"Replacements", "ReplacementCount", "Rep"};
    case elMovieReplacements:
      return {"MovieReplacements", "ReplacementCount", "Rep"};
    case elFolderReplacements:
      return {"FolderReplacements", "ReplacementCount", "Rep"};
    case elAlbumReplacements:
      return {"AlbumReplacements", "ReplacementCount", "Rep"};
    case elArtistExceptions:
      return {"ArtistExceptions", "ExceptionCount", "Exc"};
  }
  return {};
}

namespace {

// The highest n for which the section holds the key prefix + n. A hand-edited
// or damaged count can be far above the items written; reading past the last
// item only adds defaults, and a count near 2^31 would keep the loop busy for
// hours (or fill the memory with empty items).
int LastItemIndex(const IniFile& ini, const QString& section, const QString& prefix) {
  int last = 0;
  for (const QString& key : ini.ReadSection(section)) {
    if (!key.startsWith(prefix, Qt::CaseInsensitive)) continue;
    bool ok = false;
    const int n = key.mid(prefix.size()).toInt(&ok);
    if (ok && n > last) last = n;
  }
  return last;
}

}  // namespace

QStringList BuiltInSearchTypes() {
  return {"*.mp3", "*.wav", "*.ogg", "*.wma", "*.vob", "*.avi", "*.dat",
          "*.mkv", "*.wmv", "*.pdf", "*.jpg", "*.gif", "*.bmp", "*.txt"};
}

GeneralSettings Settings::LoadGeneral() const {
  const IniFile ini = Open();
  const QString g = "General";
  const QString exeDir = home_.root();
  GeneralSettings s;
  s.Debug = ini.ReadBool(g, "Debug", false);
  s.CurrentFormat = ini.ReadString(g, "CurrentFormat", s.CurrentFormat);
  s.NewFormat = ini.ReadString(g, "NewFormat", s.NewFormat);
  s.UpperArtist = ini.ReadBool(g, "UpperArtist", false);
  s.UpperTitle = ini.ReadBool(g, "UpperTitle", false);
  s.UpperAlbum = ini.ReadBool(g, "UpperAlbum", false);
  s.LowerArtist = ini.ReadBool(g, "LowerArtist", false);
  s.LowerTitle = ini.ReadBool(g, "LowerTitle", false);
  s.LowerAlbum = ini.ReadBool(g, "LowerAlbum", false);
  s.LastDir = ini.ReadString(g, "LastDir", txt::IncludeTrailingSeparator(QDir::homePath()));
  s.LastCDDVDDir = ini.ReadString(g, "LastDir", exeDir);
  s.LastBrowseDir = ini.ReadString(g, "LastBrowseDir", exeDir);
  s.LastOpenListDir = ini.ReadString(g, "LastOpenListDir", exeDir);
  s.LastAboutImgDir = ini.ReadString(g, "LastAboutImgDir", exeDir);
  s.LastTypes = ini.ReadString(g, "LastTypes", QString());
  s.InclSubDirs = ini.ReadBool(g, "InclSubDirs", true);
  s.NoFolders = ini.ReadInteger(g, "NoFolders", 0);
  s.HideExt = ini.ReadBool(g, "HideExt", false);
  s.Swap = ini.ReadBool(g, "Swap", false);
  s.Format = ini.ReadString(g, "Format", s.Format);
  s.UseParentFolderAlbumTag = ini.ReadBool(g, "UseParentFolderAlbumTag", true);
  s.StripArtistFromAlbumTag = ini.ReadBool(g, "StripArtistFromAlbumTag", true);
  s.ApplyReplacementsToAlbumTag = ini.ReadBool(g, "ApplyReplacementsToAlbumTag", true);
  s.SearchFormat = ini.ReadString(g, "SearchFormat", s.SearchFormat);
  s.Relevance = ini.ReadInteger(g, "Relevance", 77);
  s.AutoUpdate = ini.ReadBool(g, "AutoUpdate", true);
  s.AutoIECheck = ini.ReadBool(g, "AutoIECheck", true);
  s.HelpLoc = ini.ReadString(g, "HelpLoc", exeDir + "Help.pdf");
  s.ReadmeLoc = ini.ReadString(g, "ReadmeLoc", exeDir + "Readme.txt");
  return s;
}

TagDefaults Settings::LoadTagDefaults() const {
  const IniFile ini = Open();
  TagDefaults d;
  d.Artist = ini.ReadString("Defaults", "Artist", {});
  d.Title = ini.ReadString("Defaults", "Title", {});
  d.TrackNr = ini.ReadString("Defaults", "TrackNr", {});
  d.Album = ini.ReadString("Defaults", "Album", {});
  d.Comment = ini.ReadString("Defaults", "Comment", {});
  return d;
}

SongTitleSettings Settings::LoadSongTitles() const {
  const IniFile ini = Open();
  const QString sec = "SongTitleCleanUp";
  SongTitleSettings s;
  s.RemoveTrackNums = ini.ReadBool(sec, "RemoveTrackNums", true);
  s.ApplyTitleCase = ini.ReadBool(sec, "ApplyTitleCase", true);
  s.ApplyTitleCaseExceptions = ini.ReadBool(sec, "ApplyTitleCaseExceptions", true);
  s.ApplyDefaultReplaceRules = ini.ReadBool(sec, "ApplyDefaultReplaceRules", true);
  s.RemoveSpaces = ini.ReadBool(sec, "RemoveSpaces", true);
  s.MoveFeaturedArtists = ini.ReadBool(sec, "MoveFeaturedArtists", true);
  s.VerifySpelling = ini.ReadBool(sec, "VerifySpelling", false);
  s.GetReleaseYear = ini.ReadBool(sec, "GetReleaseYear", false);
  s.GetCoverImageURL = ini.ReadBool(sec, "GetCoverImageURL", true);
  s.DownloadCoverImages = ini.ReadBool(sec, "DownloadCoverImages", true);
  s.ForceExtToUpperCase = ini.ReadBool(sec, "ForceExtToUpperCase", true);
  s.ForceExtToLowerCase = ini.ReadBool(sec, "ForceExtToLowerCase", false);
  s.RunSimulation = ini.ReadBool(sec, "RunSimulation", true);
  // Upper case wins when the file asks for both.
  if (s.ForceExtToUpperCase) s.ForceExtToLowerCase = false;
  if (s.ForceExtToLowerCase) s.ForceExtToUpperCase = false;
  s.MoveTracksOption = ini.ReadInteger(sec, "MoveTracksOption", 1);
  return s;
}

AboutImageSettings Settings::LoadAboutImage() const {
  const IniFile ini = Open();
  const QString sec = "AboutImage";
  AboutImageSettings s;
  s.IMDBLanguageForceEnglish = ini.ReadBool(sec, "IMDBLanguageForceEnglish", false);
  s.DefAboutFName = ini.ReadString(sec, "DefAboutFName", s.DefAboutFName);
  s.DefFolderFName = ini.ReadString(sec, "DefFolderFName", s.DefFolderFName);
  s.DefFileType = ini.ReadInteger(sec, "DefFileType", 1);
  s.UseMovieFileName = ini.ReadBool(sec, "UseMovieFileName", true);
  s.SaveSummary = ini.ReadBool(sec, "SaveSummary", true);
  s.SaveFolderImage = ini.ReadBool(sec, "SaveFolderImage", true);
  s.RenameSource = ini.ReadBool(sec, "RenameSource", false);
  s.CreateFolderEqualToMovieName = ini.ReadBool(sec, "CreateFolderEqualToMovieName", false);
  s.IncludeReleaseYear = ini.ReadBool(sec, "IncludeReleaseYear", true);
  s.UseFirstResult = ini.ReadBool(sec, "UseFirstResult", false);
  s.UseFirstPoster = ini.ReadBool(sec, "UseFirstPoster", false);
  s.CreateAboutImageFolders = ini.ReadBool(sec, "CreateAboutImageFolders", false);
  s.ReplaceMovieExc = ini.ReadBool(sec, "ReplaceMovieExc", true);
  s.RemoveSpaces = ini.ReadBool(sec, "RemoveSpaces", true);
  s.ReplaceText = ini.ReadBool(sec, "ReplaceText", true);
  s.Titlecase = ini.ReadBool(sec, "Titlecase", true);
  s.UseBGPosterImage = ini.ReadBool(sec, "UseBGPosterImage", true);
  s.UseFirstBGPoster = ini.ReadBool(sec, "UseFirstBGPoster", false);
  s.UsePosterForBGImage = ini.ReadBool(sec, "UsePosterForBGImage", true);
  s.PosterDownloadSmaller = ini.ReadBool(sec, "PosterDownloadSmaller", false);
  s.CropAboutPoster = ini.ReadBool(sec, "CropAboutPoster", true);
  s.AboutTemplate = ini.ReadString(sec, "AboutTemplate", s.AboutTemplate);
  return s;
}

PhotoSettings Settings::LoadPhotos() const {
  const IniFile ini = Open();
  const QString sec = "Photos";
  PhotoSettings s;
  s.DefaultName = ini.ReadString(sec, "DefaultName", s.DefaultName);
  s.DefaultExt = ini.ReadString(sec, "DefaultExt", s.DefaultExt);
  s.StartValue = ini.ReadInteger(sec, "StartValue", 1);
  s.OrderBy = ini.ReadInteger(sec, "OrderBy", 0);
  s.PadZeros = ini.ReadBool(sec, "PadZeros", true);
  s.UpperCase = ini.ReadBool(sec, "UpperCase", true);
  s.KeepOld = ini.ReadBool(sec, "KeepOld", true);
  s.CaseChangeUpper = ini.ReadInteger(sec, "CaseChangeUpper", 1);
  s.CaseChangeExtOption = ini.ReadInteger(sec, "CaseChangeExtOption", 1);
  s.KeepAspect = ini.ReadBool(sec, "KeepAspect", true);
  s.JPEGQuality = ini.ReadInteger(sec, "JPEGQuality", 90);
  s.LastResizeWPerc = ParsePercent(ini.ReadString(sec, "LastResizeWPerc", "50"), 50);
  s.LastResizeHPerc = ParsePercent(ini.ReadString(sec, "LastResizeHPerc", "50"), 50);
  s.LastResizeWPx = ini.ReadInteger(sec, "LastResizeWPx", 1920);
  s.LastResizeHPx = ini.ReadInteger(sec, "LastResizeHPx", 1080);
  s.ResizePercPx = ini.ReadInteger(sec, "ResizePercPx", 0);
  s.ThumbAddText = ini.ReadBool(sec, "ThumbAddText", false);
  s.ThumbText = ini.ReadString(sec, "ThumbText", s.ThumbText);
  s.ThumbTextBeforeAfter = ini.ReadInteger(sec, "ThumbTextBeforeAfter", 1);
  s.ThumbAddFolder = ini.ReadBool(sec, "ThumbAddFolder", true);
  s.ThumbFolder = ini.ReadString(sec, "ThumbFolder", s.ThumbFolder);
  s.KeepOldResize = ini.ReadBool(sec, "KeepOldResize", true);
  s.KelvoClubLastPhotoDir =
      ini.ReadString(sec, "KelvoClubLastPhotoDir", QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
  s.KelvoClubLastName = ini.ReadString(sec, "KelvoClubLastName", {});
  s.KelvoClubLastSurname = ini.ReadString(sec, "KelvoClubLastSurname", {});
  return s;
}

QStringList Settings::LoadSearchTypes() const {
  const IniFile ini = Open();
  QStringList types;
  const int n =
      std::min(ini.ReadInteger("SearchTypes", "SearchTypeCount", 0), LastItemIndex(ini, "SearchTypes", "Type"));
  for (int i = 1; i <= n; ++i) types << ini.ReadString("SearchTypes", "Type" + QString::number(i), {});
  return types;
}

void Settings::LoadRuleLists(RuleLists& lists, RuleCounts& counts) const {
  const IniFile ini = Open();
  for (TExceptionList which : {elTitleCaseExceptions, elReplacements, elMovieReplacements, elFolderReplacements,
                               elAlbumReplacements, elArtistExceptions}) {
    const RuleListKeys k = KeysOf(which);
    int& count = counts.Of(which);
    count = ini.ReadInteger(k.section, k.countKey, 0);
    RuleList& list = lists.List(which);
    const int last = std::min(count, LastItemIndex(ini, k.section, k.itemPrefix));
    for (int i = 1; i <= last; ++i) list.Add(ini.ReadString(k.section, k.itemPrefix + QString::number(i), "|"));
  }
}

FileResult Settings::SaveSettings(TExceptionList which, const RuleLists& lists, RuleCounts& counts) const {
  IniFile ini = Open();
  ini.BeginUpdate();
  const RuleListKeys k = KeysOf(which);
  const QStringList& items = lists.List(which).items();
  counts.Of(which) = static_cast<int>(items.size());
  ini.WriteInteger(k.section, k.countKey, static_cast<int>(items.size()));
  for (int i = 0; i < items.size(); ++i) ini.WriteString(k.section, k.itemPrefix + QString::number(i + 1), items[i]);
  return ini.EndUpdate();
}

FileResult Settings::SaveSearchTypes(const QStringList& types) const {
  IniFile ini = Open();
  ini.BeginUpdate();
  ini.WriteInteger("SearchTypes", "SearchTypeCount", static_cast<int>(types.size()));
  for (int i = 0; i < types.size(); ++i) ini.WriteString("SearchTypes", "Type" + QString::number(i + 1), types[i]);
  return ini.EndUpdate();
}

FileResult Settings::SaveTagDefaults(const TagDefaults& d) const {
  IniFile ini = Open();
  ini.BeginUpdate();
  ini.WriteString("Defaults", "Artist", d.Artist);
  ini.WriteString("Defaults", "Title", d.Title);
  ini.WriteString("Defaults", "TrackNr", d.TrackNr);
  ini.WriteString("Defaults", "Album", d.Album);
  ini.WriteString("Defaults", "Comment", d.Comment);
  return ini.EndUpdate();
}

FileResult Settings::SaveSongTitles(const SongTitleSettings& s) const {
  IniFile ini = Open();
  ini.BeginUpdate();
  const QString sec = "SongTitleCleanUp";
  ini.WriteBool(sec, "RemoveTrackNums", s.RemoveTrackNums);
  ini.WriteBool(sec, "ApplyTitleCase", s.ApplyTitleCase);
  ini.WriteBool(sec, "ApplyTitleCaseExceptions", s.ApplyTitleCaseExceptions);
  ini.WriteBool(sec, "ApplyDefaultReplaceRules", s.ApplyDefaultReplaceRules);
  ini.WriteBool(sec, "RemoveSpaces", s.RemoveSpaces);
  ini.WriteBool(sec, "MoveFeaturedArtists", s.MoveFeaturedArtists);
  ini.WriteBool(sec, "VerifySpelling", s.VerifySpelling);
  ini.WriteBool(sec, "GetReleaseYear", s.GetReleaseYear);
  ini.WriteBool(sec, "GetCoverImageURL", s.GetCoverImageURL);
  ini.WriteBool(sec, "DownloadCoverImages", s.DownloadCoverImages);
  ini.WriteBool(sec, "ForceExtToUpperCase", s.ForceExtToUpperCase);
  ini.WriteBool(sec, "ForceExtToLowerCase", s.ForceExtToLowerCase);
  ini.WriteBool(sec, "RunSimulation", s.RunSimulation);
  // Nothing is written when no move option is selected.
  if (s.MoveTracksOption >= 1 && s.MoveTracksOption <= 3) ini.WriteInteger(sec, "MoveTracksOption", s.MoveTracksOption);
  return ini.EndUpdate();
}

FileResult Settings::SaveAboutImage(const AboutImageSettings& s) const {
  IniFile ini = Open();
  ini.BeginUpdate();
  const QString sec = "AboutImage";
  ini.WriteBool(sec, "IMDBLanguageForceEnglish", s.IMDBLanguageForceEnglish);
  ini.WriteString(sec, "DefAboutFName", s.DefAboutFName);
  ini.WriteString(sec, "DefFolderFName", s.DefFolderFName);
  ini.WriteInteger(sec, "DefFileType", s.DefFileType);
  ini.WriteBool(sec, "UseMovieFileName", s.UseMovieFileName);
  ini.WriteBool(sec, "SaveSummary", s.SaveSummary);
  ini.WriteBool(sec, "SaveFolderImage", s.SaveFolderImage);
  ini.WriteBool(sec, "RenameSource", s.RenameSource);
  ini.WriteBool(sec, "CreateFolderEqualToMovieName", s.CreateFolderEqualToMovieName);
  ini.WriteBool(sec, "IncludeReleaseYear", s.IncludeReleaseYear);
  ini.WriteBool(sec, "UseFirstResult", s.UseFirstResult);
  ini.WriteBool(sec, "UseFirstPoster", s.UseFirstPoster);
  ini.WriteBool(sec, "CreateAboutImageFolders", s.CreateAboutImageFolders);
  ini.WriteBool(sec, "ReplaceMovieExc", s.ReplaceMovieExc);
  ini.WriteBool(sec, "RemoveSpaces", s.RemoveSpaces);
  ini.WriteBool(sec, "ReplaceText", s.ReplaceText);
  ini.WriteBool(sec, "Titlecase", s.Titlecase);
  ini.WriteBool(sec, "UseBGPosterImage", s.UseBGPosterImage);
  ini.WriteBool(sec, "UseFirstBGPoster", s.UseFirstBGPoster);
  ini.WriteBool(sec, "UsePosterForBGImage", s.UsePosterForBGImage);
  ini.WriteBool(sec, "PosterDownloadSmaller", s.PosterDownloadSmaller);
  ini.WriteBool(sec, "CropAboutPoster", s.CropAboutPoster);
  ini.WriteString(sec, "AboutTemplate", s.AboutTemplate);
  return ini.EndUpdate();
}

FileResult Settings::SavePhotoRename(const PhotoSettings& s) const {
  IniFile ini = Open();
  ini.BeginUpdate();
  const QString sec = "Photos";
  ini.WriteString(sec, "DefaultName", s.DefaultName);
  ini.WriteString(sec, "DefaultExt", s.DefaultExt);
  ini.WriteInteger(sec, "StartValue", s.StartValue);
  ini.WriteInteger(sec, "OrderBy", s.OrderBy == 0 ? 0 : 1);
  ini.WriteBool(sec, "PadZeros", s.PadZeros);
  ini.WriteBool(sec, "UpperCase", s.UpperCase);
  ini.WriteBool(sec, "KeepOld", s.KeepOld);
  return ini.EndUpdate();
}

FileResult Settings::SavePhotoCase(const PhotoSettings& s) const {
  IniFile ini = Open();
  ini.BeginUpdate();
  ini.WriteInteger("Photos", "CaseChangeUpper", s.CaseChangeUpper == 1 ? 1 : 0);
  ini.WriteInteger("Photos", "CaseChangeExtOption", s.CaseChangeExtOption);
  return ini.EndUpdate();
}

FileResult Settings::SavePhotoResize(const PhotoSettings& s) const {
  IniFile ini = Open();
  ini.BeginUpdate();
  const QString sec = "Photos";
  ini.WriteBool(sec, "KeepAspect", s.KeepAspect);
  ini.WriteInteger(sec, "JPEGQuality", s.JPEGQuality);
  ini.WriteString(sec, "LastResizeWPerc", FormatPercent(s.LastResizeWPerc));
  ini.WriteString(sec, "LastResizeHPerc", FormatPercent(s.LastResizeHPerc));
  ini.WriteInteger(sec, "LastResizeWPx", s.LastResizeWPx);
  ini.WriteInteger(sec, "LastResizeHPx", s.LastResizeHPx);
  ini.WriteInteger(sec, "ResizePercPx", s.ResizePercPx == 0 ? 0 : 1);
  ini.WriteBool(sec, "ThumbAddText", s.ThumbAddText);
  ini.WriteString(sec, "ThumbText", s.ThumbText);
  ini.WriteInteger(sec, "ThumbTextBeforeAfter", s.ThumbTextBeforeAfter == 0 ? 0 : 1);
  ini.WriteBool(sec, "ThumbAddFolder", s.ThumbAddFolder);
  ini.WriteString(sec, "ThumbFolder", s.ThumbFolder);
  ini.WriteBool(sec, "KeepOldResize", s.KeepOldResize);
  return ini.EndUpdate();
}

FileResult Settings::SaveCompetitionEntry(const PhotoSettings& s) const {
  IniFile ini = Open();
  ini.BeginUpdate();
  ini.WriteString("Photos", "KelvoClubLastPhotoDir", s.KelvoClubLastPhotoDir);
  ini.WriteString("Photos", "KelvoClubLastName", s.KelvoClubLastName);
  ini.WriteString("Photos", "KelvoClubLastSurname", s.KelvoClubLastSurname);
  return ini.EndUpdate();
}

FileResult Settings::WriteGeneralString(const QString& key, const QString& value) const {
  IniFile ini = Open();
  return ini.WriteString("General", key, value);
}

FileResult Settings::WriteGeneralBool(const QString& key, bool value) const {
  IniFile ini = Open();
  return ini.WriteBool("General", key, value);
}

FileResult Settings::WriteGeneralInt(const QString& key, int value) const {
  IniFile ini = Open();
  return ini.WriteInteger("General", key, value);
}

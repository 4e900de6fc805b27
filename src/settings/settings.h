#pragma once
// The settings file: every section and key the program reads, with its type
// and default, and the writers that store them. Each reader or writer opens
// the file for its own keys; nothing is cached and nothing is saved on exit.

#include <QLocale>
#include <QString>
#include <QStringList>

#include "core/homefolder.h"
#include "settings/inifile.h"
#include "titles/rulelists.h"

// Two decimals in the given locale ("33,33" with a comma locale).
QString FormatPercent(double value, const QLocale& locale = QLocale());
// Text converted with the locale; def when it is not a number.
double ParsePercent(const QString& text, double def, const QLocale& locale = QLocale());

struct GeneralSettings {
  bool Debug = false;
  QString CurrentFormat = "%T% - %A%";
  QString NewFormat = "%A% - %T%";
  bool UpperArtist = false, UpperTitle = false, UpperAlbum = false;
  bool LowerArtist = false, LowerTitle = false, LowerAlbum = false;
  QString LastDir;        // disc track location; default the user's home folder
  QString LastCDDVDDir;   // LastDir read again with the home folder as default
  QString LastBrowseDir;  // defaults: the program's home folder
  QString LastOpenListDir;
  QString LastAboutImgDir;
  QString LastTypes;
  bool InclSubDirs = true;
  int NoFolders = 0;
  bool HideExt = false;
  bool Swap = false;
  QString Format = "%A% - %T%";
  bool UseParentFolderAlbumTag = true;
  bool StripArtistFromAlbumTag = true;
  bool ApplyReplacementsToAlbumTag = true;
  QString SearchFormat = "%T% - %A%";
  int Relevance = 77;
  bool AutoUpdate = true;
  bool AutoIECheck = true;
  QString HelpLoc;    // default <home>/Help.pdf
  QString ReadmeLoc;  // default <home>/Readme.txt
};

struct TagDefaults {
  QString Artist, Title, TrackNr, Album, Comment;
};

struct SongTitleSettings {
  bool RemoveTrackNums = true;
  bool ApplyTitleCase = true;
  bool ApplyTitleCaseExceptions = true;
  bool ApplyDefaultReplaceRules = true;
  bool RemoveSpaces = true;
  bool MoveFeaturedArtists = true;
  bool VerifySpelling = false;
  bool GetReleaseYear = false;
  bool GetCoverImageURL = true;
  bool DownloadCoverImages = true;
  bool ForceExtToUpperCase = true;  // after loading, at most one of the two is set
  bool ForceExtToLowerCase = false;
  bool RunSimulation = true;
  int MoveTracksOption = 1;  // 1 year, 2 decade, 3 year in decade; anything else: none
};

enum TAboutFileTypes { atGIF, atJPG, atBMP };

struct AboutImageSettings {
  bool IMDBLanguageForceEnglish = false;
  QString DefAboutFName = "About";
  QString DefFolderFName = "Folder";
  int DefFileType = 1;
  bool UseMovieFileName = true;
  bool SaveSummary = true;
  bool SaveFolderImage = true;
  bool RenameSource = false;
  bool CreateFolderEqualToMovieName = false;
  bool IncludeReleaseYear = true;
  bool UseFirstResult = false;
  bool UseFirstPoster = false;
  bool CreateAboutImageFolders = false;
  bool ReplaceMovieExc = true;
  bool RemoveSpaces = true;
  bool ReplaceText = true;
  bool Titlecase = true;
  bool UseBGPosterImage = true;
  bool UseFirstBGPoster = false;
  bool UsePosterForBGImage = true;
  bool PosterDownloadSmaller = false;
  bool CropAboutPoster = true;
  QString AboutTemplate = "Default 16_9 Aspect Ratio with 2 Panels";
};

struct PhotoSettings {
  // Rename in sequence.
  QString DefaultName = "IMG_";
  QString DefaultExt = "JPG";
  int StartValue = 1;
  int OrderBy = 0;  // 0 by name, otherwise by date
  bool PadZeros = true;
  bool UpperCase = true;
  bool KeepOld = true;
  // File-name case.
  int CaseChangeUpper = 1;      // 1 upper, otherwise lower
  int CaseChangeExtOption = 1;  // 1 name and extension, 2 ignore extension, 3 only extension
  // Resize and thumbnails.
  bool KeepAspect = true;
  int JPEGQuality = 90;
  double LastResizeWPerc = 50;
  double LastResizeHPerc = 50;
  int LastResizeWPx = 1920;
  int LastResizeHPx = 1080;
  int ResizePercPx = 0;  // 0 percent, otherwise pixels
  bool ThumbAddText = false;
  QString ThumbText = "_tmb";
  int ThumbTextBeforeAfter = 1;  // 0 before, otherwise after
  bool ThumbAddFolder = true;
  QString ThumbFolder = "Thumbnails";
  bool KeepOldResize = true;
  // Competition entries.
  QString KelvoClubLastPhotoDir;  // default the user's Pictures folder
  QString KelvoClubLastName;
  QString KelvoClubLastSurname;
};

// Counts last read from / written to the file, one per rule list.
struct RuleCounts {
  int ExceptionCount = 0;       // TCExc
  int ReplacementCnt = 0;       // RepExc
  int MovieReplacementCnt = 0;  // MovieRep
  int FolderRepCnt = 0;
  int AlbumRepCnt = 0;
  int ArtistExcCnt = 0;
  int& Of(TExceptionList which);
};

// Where a rule list lives in the file.
struct RuleListKeys {
  QString section, countKey, itemPrefix;
};
RuleListKeys KeysOf(TExceptionList which);

// The 14 file types the Browse tab offers when the file has none.
QStringList BuiltInSearchTypes();

class Settings {
 public:
  explicit Settings(const HomeFolder& home) : home_(home) {}

  const HomeFolder& home() const { return home_; }
  QString path() const { return home_.settingsFile(); }
  IniFile Open() const { return IniFile(path()); }

  GeneralSettings LoadGeneral() const;
  TagDefaults LoadTagDefaults() const;
  SongTitleSettings LoadSongTitles() const;
  AboutImageSettings LoadAboutImage() const;
  PhotoSettings LoadPhotos() const;
  // The stored file types; empty when the count is 0 or missing.
  QStringList LoadSearchTypes() const;
  // Reads the six rule lists in file order, appending to the lists.
  void LoadRuleLists(RuleLists& lists, RuleCounts& counts) const;

  // Stores one rule list: count, then items 1..count.
  FileResult SaveSettings(TExceptionList which, const RuleLists& lists, RuleCounts& counts) const;
  FileResult SaveSearchTypes(const QStringList& types) const;
  FileResult SaveTagDefaults(const TagDefaults& d) const;
  FileResult SaveSongTitles(const SongTitleSettings& s) const;
  FileResult SaveAboutImage(const AboutImageSettings& s) const;
  // The three photo savers.
  FileResult SavePhotoRename(const PhotoSettings& s) const;
  FileResult SavePhotoCase(const PhotoSettings& s) const;
  FileResult SavePhotoResize(const PhotoSettings& s) const;
  FileResult SaveCompetitionEntry(const PhotoSettings& s) const;

  // Single keys of the "General" section (written by the actions that change them).
  FileResult WriteGeneralString(const QString& key, const QString& value) const;
  FileResult WriteGeneralBool(const QString& key, bool value) const;
  FileResult WriteGeneralInt(const QString& key, int value) const;

 private:
  HomeFolder home_;
};

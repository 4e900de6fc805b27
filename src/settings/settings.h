#pragma once
// The settings file: every section the program reads as a typed struct, and
// the actions that store its keys. The keys, their defaults and how they are
// stored are listed once per section (settings.cpp). Each reader or writer
// opens the file for its own keys; nothing is cached and nothing is saved on
// exit. A struct built by hand holds zeros, not the program's defaults: the
// defaults come from loading (a missing file gives every default).

#include <QLocale>
#include <QString>
#include <QStringList>

#include "core/homefolder.h"
#include "settings/inifile.h"
#include "settings/settingstable.h"

struct GeneralSettings {
  bool Debug{};
  QString CurrentFormat;
  QString NewFormat;
  bool UpperArtist{}, UpperTitle{}, UpperAlbum{};
  bool LowerArtist{}, LowerTitle{}, LowerAlbum{};
  QString LastDir;        // disc track location; default the user's home folder
  QString LastCDDVDDir;   // LastDir read again with the program's home folder as default
  QString LastBrowseDir;  // defaults: the program's home folder
  QString LastOpenListDir;
  QString LastAboutImgDir;
  QString LastTypes;
  bool InclSubDirs{};
  int NoFolders{};  // the three-state box: 0 unticked, 1 ticked, 2 greyed
  bool HideExt{};
  bool Swap{};
  QString Format;
  bool UseParentFolderAlbumTag{};
  bool StripArtistFromAlbumTag{};
  bool ApplyReplacementsToAlbumTag{};
  QString SearchFormat;
  int Relevance{};
  bool AutoUpdate{};
  bool AutoIECheck{};
  QString HelpLoc;    // default <home>/Help.pdf
  QString ReadmeLoc;  // default <home>/Readme.txt
  bool operator==(const GeneralSettings&) const = default;
};

// The actions that store keys of the "General" section; each stores its keys
// in one disk write.
enum class GeneralWriter {
  ReFormat,      // CurrentFormat, NewFormat and the six case boxes
  DiscLocation,  // LastDir
  Browse,        // LastBrowseDir, LastTypes and the four list options
  TagFormat,     // Format and the three album-tag options
  Search,        // SearchFormat, Format, Relevance
  Relevance,
  AutoUpdate,
  AutoIECheck,
  HelpLoc,
  ReadmeLoc,
  AboutImageFolder,  // LastAboutImgDir, the output folder of the About images
};

struct TagDefaults {
  QString Artist, Title, TrackNr, Album, Comment;
  bool operator==(const TagDefaults&) const = default;
};

// Where the clean-up run moves the tracks.
enum class MoveTracks { None = 0, ReleaseYear = 1, Decade = 2, YearInDecade = 3 };

struct SongTitleSettings {
  bool RemoveTrackNums{};
  bool ApplyTitleCase{};
  bool ApplyTitleCaseExceptions{};
  bool ApplyDefaultReplaceRules{};
  bool RemoveSpaces{};
  bool MoveFeaturedArtists{};
  bool VerifySpelling{};
  bool GetReleaseYear{};
  bool GetCoverImageURL{};
  bool DownloadCoverImages{};
  bool ForceExtToUpperCase{};  // after loading, at most one of the two is set
  bool ForceExtToLowerCase{};
  bool RunSimulation{};
  MoveTracks MoveTracksOption{};  // None is not stored: the key keeps its value
  bool operator==(const SongTitleSettings&) const = default;
};

enum TAboutFileTypes { atGIF, atJPG, atBMP };

struct AboutImageSettings {
  bool IMDBLanguageForceEnglish{};
  QString DefAboutFName;
  QString DefFolderFName;
  int DefFileType{};  // a TAboutFileTypes index into the file-type selector, as stored
  bool UseMovieFileName{};
  bool SaveSummary{};
  bool SaveFolderImage{};
  bool RenameSource{};
  bool CreateFolderEqualToMovieName{};
  bool IncludeReleaseYear{};
  bool UseFirstResult{};
  bool UseFirstPoster{};
  bool CreateAboutImageFolders{};
  bool ReplaceMovieExc{};
  bool RemoveSpaces{};
  bool ReplaceText{};
  bool Titlecase{};
  bool UseBGPosterImage{};
  bool UseFirstBGPoster{};
  bool UsePosterForBGImage{};
  bool PosterDownloadSmaller{};
  bool CropAboutPoster{};
  QString AboutTemplate;
  bool operator==(const AboutImageSettings&) const = default;
};

enum class PhotoOrder { ByName, ByDate };
enum class NameCase { Upper, Lower };
enum class CaseScope { NameAndExt = 1, IgnoreExt = 2, OnlyExt = 3 };
enum class ResizeUnit { Percent, Pixels };
enum class ThumbTextPlace { Before, After };

struct PhotoSettings {
  // Rename in sequence.
  QString DefaultName;
  QString DefaultExt;
  int StartValue{};
  PhotoOrder OrderBy{};
  bool PadZeros{};
  bool UpperCase{};
  bool KeepOld{};
  // File-name case.
  NameCase CaseChangeUpper{};
  CaseScope CaseChangeExtOption{CaseScope::NameAndExt};
  // Resize and thumbnails.
  bool KeepAspect{};
  int JPEGQuality{};
  double LastResizeWPerc{};
  double LastResizeHPerc{};
  int LastResizeWPx{};
  int LastResizeHPx{};
  ResizeUnit ResizePercPx{};
  bool ThumbAddText{};
  QString ThumbText;
  ThumbTextPlace ThumbTextBeforeAfter{};
  bool ThumbAddFolder{};
  QString ThumbFolder;
  bool KeepOldResize{};
  // Competition entries.
  QString KelvoClubLastPhotoDir;  // default the user's Pictures folder
  QString KelvoClubLastName;
  QString KelvoClubLastSurname;
  bool operator==(const PhotoSettings&) const = default;
};

// The writers of the "Photos" section; several run as one disk write.
enum PhotoWriter : unsigned {
  pwRename = 1,                                // at the end of every rename
  pwCase = 2,                                  // at every file-name case update
  pwResize = 4,                                // at every resize and thumbnail run
  pwCompetition = 8,                           // the competition-entry window, after a successful rename
  pwPhotosTab = pwRename | pwCase | pwResize,  // the tab's "S&ave Settings"
};

// Items 1..count of a numbered list ("Rep1", "Rep2", ...); a missing item
// reads as def. Only the items written are read when a damaged count or item
// number lies far beyond them.
QStringList ReadNumberedItems(const IniFile& ini, const QString& section, const QString& prefix, int count,
                              const QString& def);

// The 14 file types the Browse tab offers when the file has none.
QStringList BuiltInSearchTypes();

// The settings are read and written through typed sections only; the two stores
// that own whole sections of the file (the rule lists, the site addresses) are
// the only ones that open it themselves.
class Settings {
 public:
  explicit Settings(const HomeFolder& home) : home_(home) {}

  const HomeFolder& home() const { return home_; }
  QString path() const { return home_.settingsFile(); }
  // Why the settings file could not be read; empty when it was read or does not exist.
  QString LoadError() const { return Open().loadError(); }
  // Whether the file holds every key of the writer (a stored value, even an empty one).
  bool IsStored(GeneralWriter writer) const;

  GeneralSettings LoadGeneral() const;
  TagDefaults LoadTagDefaults() const;
  SongTitleSettings LoadSongTitles() const;
  AboutImageSettings LoadAboutImage() const;
  PhotoSettings LoadPhotos() const;
  // The stored file types; empty when the count is 0 or missing.
  QStringList LoadSearchTypes() const;

  // Every writer stores its keys in one disk write and returns its result;
  // the action that wrote shows a failure.
  // "Add Type": the selector's text (LastTypes) and every type it offers.
  [[nodiscard]] Result SaveSearchTypes(const QString& lastTypes, const QStringList& types) const;
  [[nodiscard]] Result SaveGeneral(const GeneralSettings& g, GeneralWriter writer) const;
  [[nodiscard]] Result SaveTagDefaults(const TagDefaults& d) const;
  [[nodiscard]] Result SaveSongTitles(const SongTitleSettings& s) const;
  [[nodiscard]] Result SaveAboutImage(const AboutImageSettings& s) const;
  // The About images' current template alone.
  [[nodiscard]] Result SaveAboutTemplate(const QString& name) const;
  // The photo writers in `writers`, in the order rename, case, resize, competition.
  [[nodiscard]] Result SavePhotos(const PhotoSettings& s, unsigned writers) const;

 private:
  friend struct Services;
  friend struct RuleStoreFile;
  IniFile Open() const { return IniFile(path()); }

  HomeFolder home_;
};

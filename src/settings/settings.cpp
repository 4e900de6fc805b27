/*
 * Maps each section of the settings file to a typed struct through function-local tables that list
 * every key with its default and are built once on first use. Each Load method opens a fresh
 * IniFile at the home folder's settings path, fills a zero-initialised struct through its table,
 * and returns it. Each Save method opens its own fresh copy, stages the keys in memory and commits
 * them in one disk write. Writers that store only part of a section choose keys by name through
 * GeneralKeysOf or PhotoKeysOf, so those names must match the table entries.
 */
#include "settings/settings.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>

#include "core/textrules.h"

// Fixed notation with two decimals in the given locale, e.g. 12.5 gives "12.50" in the C locale
// and "12,50" in a German one; ParsePercent should be given the same locale to read it back.
QString FormatPercent(double value, const QLocale& locale) { return locale.toString(value, 'f', 2); }

double ParsePercent(const QString& text, double def, const QLocale& locale) {
  bool ok = false;
  // Text the locale cannot read as a number, such as "abc" or an empty string, leaves ok false, so
  // the caller's def is returned instead of 0.
  const double v = locale.toDouble(txt::Trim(text), &ok);
  return ok ? v : def;
}

// Items 1..count of a numbered list, up to the last one written; a missing
// item reads as def. A hand-edited or damaged count can be far above the items
// written, and a damaged file may name only item 2,000,000,000: that must not
// keep the loop busy for hours or fill the memory with empty items, so when
// the gaps far outnumber the items written only the written ones are read.
QStringList ReadNumberedItems(const IniFile& ini, const QString& section, const QString& prefix, int count,
                              const QString& def) {
  // Collects the item numbers actually written: a key counts only if it starts with prefix in any
  // letter case, the rest parses as an integer, and that integer lies in 1..count, so a count of 0
  // or less yields nothing.
  QList<int> present;
  for (const QString& key : ini.ReadSection(section)) {
    if (!key.startsWith(prefix, Qt::CaseInsensitive)) continue;
    bool ok = false;
    const int n = key.mid(prefix.size()).toInt(&ok);
    if (ok && n >= 1 && n <= count) present << n;
  }
  // Two keys may parse to the same number (e.g. "Type2" and "type2"), so the numbers are sorted
  // and de-duplicated before the gaps are measured.
  std::sort(present.begin(), present.end());
  present.erase(std::unique(present.begin(), present.end()), present.end());
  QStringList items;
  if (present.isEmpty()) return items;
  const int last = present.last();
  // last minus the number of items written is the number of gaps: {1,2,5} gives 5-3=2, so items
  // 1..5 are read and 3 and 4 become def; {1,2000000000} gives far more than 10000, so only the
  // two written items are read. Since last is at most INT_MAX and size is at least 1, the
  // subtraction cannot overflow.
  if (last - present.size() <= 10000) {
    items.reserve(last);
    for (int i = 1; i <= last; ++i) items << ini.ReadString(section, prefix + QString::number(i), def);
  } else {
    items.reserve(present.size());
    // In this branch the list holds the written items in number order without placeholders, so an
    // item's position no longer equals its number.
    for (int n : present) items << ini.ReadString(section, prefix + QString::number(n), def);
  }
  return items;
}

// Returns a new list on every call, so a caller may change it freely.
QStringList BuiltInSearchTypes() {
  return {"*.mp3", "*.wav", "*.ogg", "*.wma", "*.vob", "*.avi", "*.dat",
          "*.mkv", "*.wmv", "*.pdf", "*.jpg", "*.gif", "*.bmp", "*.txt"};
}

namespace {

using namespace setting;

// A plain function usable with DefaultOf, so a default can depend on the HomeFolder that LoadTable
// passes to the table.
QString HomeRoot(const HomeFolder& h) { return h.root(); }

// "General" is read in this order at start-up.
const SettingsTable<GeneralSettings>& GeneralTable() {
  using G = GeneralSettings;
  // A function-local static, so the table is built once on the first call, with initialisation the
  // language makes thread-safe, and then shared by every load and save of General.
  static const SettingsTable<G> t{
      "General",
      {
          ReadOnly(Bool("Debug", &G::Debug, false)),
          String("CurrentFormat", &G::CurrentFormat, QStringLiteral("%T% - %A%")),
          String("NewFormat", &G::NewFormat, QStringLiteral("%A% - %T%")),
          Bool("UpperArtist", &G::UpperArtist, false),
          Bool("UpperTitle", &G::UpperTitle, false),
          Bool("UpperAlbum", &G::UpperAlbum, false),
          Bool("LowerArtist", &G::LowerArtist, false),
          Bool("LowerTitle", &G::LowerTitle, false),
          Bool("LowerAlbum", &G::LowerAlbum, false),
          String("LastDir", &G::LastDir,
                 DefaultOf<QString>([](const HomeFolder&) { return txt::IncludeTrailingSeparator(QDir::homePath()); })),
          // The same key again, for the folder the disc tools start in.
          ReadOnly(String("LastDir", &G::LastCDDVDDir, DefaultOf<QString>(HomeRoot))),
          String("LastBrowseDir", &G::LastBrowseDir, DefaultOf<QString>(HomeRoot)),
          ReadOnly(String("LastOpenListDir", &G::LastOpenListDir, DefaultOf<QString>(HomeRoot))),
          String("LastAboutImgDir", &G::LastAboutImgDir, DefaultOf<QString>(HomeRoot)),
          String("LastTypes", &G::LastTypes, QString()),
          Bool("InclSubDirs", &G::InclSubDirs, true),
          Int("NoFolders", &G::NoFolders, 0),
          Bool("HideExt", &G::HideExt, false),
          Bool("Swap", &G::Swap, false),
          String("Format", &G::Format, QStringLiteral("%A% - %T%")),
          Bool("UseParentFolderAlbumTag", &G::UseParentFolderAlbumTag, true),
          Bool("StripArtistFromAlbumTag", &G::StripArtistFromAlbumTag, true),
          Bool("ApplyReplacementsToAlbumTag", &G::ApplyReplacementsToAlbumTag, true),
          String("SearchFormat", &G::SearchFormat, QStringLiteral("%T% - %A%")),
          Int("Relevance", &G::Relevance, 77),
          Bool("AutoUpdate", &G::AutoUpdate, true),
          Bool("AutoIECheck", &G::AutoIECheck, true),
          String("HelpLoc", &G::HelpLoc, DefaultOf<QString>([](const HomeFolder& h) { return h.root() + "Help.pdf"; })),
          String("ReadmeLoc", &G::ReadmeLoc,
                 DefaultOf<QString>([](const HomeFolder& h) { return h.root() + "Readme.txt"; })),
      }};
  // The same table object is returned each time, which lets IsStored read its section name without
  // building anything.
  return t;
}

// The keys each General writer stores, in the order it stores them.
QStringList GeneralKeysOf(GeneralWriter w) {
  // The switch has no default, so a compiler can warn when a GeneralWriter is added without keys.
  // Search and TagFormat both store Format, so either writer overwrites the other's value.
  switch (w) {
    case GeneralWriter::ReFormat:
      return {"CurrentFormat", "NewFormat",   "UpperArtist", "UpperTitle",
              "UpperAlbum",    "LowerArtist", "LowerTitle",  "LowerAlbum"};
    case GeneralWriter::DiscLocation:
      return {"LastDir"};
    case GeneralWriter::Browse:
      return {"LastBrowseDir", "LastTypes", "InclSubDirs", "NoFolders", "HideExt", "Swap"};
    case GeneralWriter::TagFormat:
      return {"Format", "UseParentFolderAlbumTag", "StripArtistFromAlbumTag", "ApplyReplacementsToAlbumTag"};
    case GeneralWriter::Search:
      return {"SearchFormat", "Format", "Relevance"};
    case GeneralWriter::Relevance:
      return {"Relevance"};
    case GeneralWriter::AutoUpdate:
      return {"AutoUpdate"};
    case GeneralWriter::AutoIECheck:
      return {"AutoIECheck"};
    case GeneralWriter::HelpLoc:
      return {"HelpLoc"};
    case GeneralWriter::ReadmeLoc:
      return {"ReadmeLoc"};
    case GeneralWriter::AboutImageFolder:
      return {"LastAboutImgDir"};
  }
  // Reached only for a value outside the named enumerators; such a writer stores nothing.
  return {};
}

const SettingsTable<TagDefaults>& TagDefaultsTable() {
  using D = TagDefaults;
  // Every tag default is an empty string, so a missing file or key loads as all-empty defaults.
  static const SettingsTable<D> t{"Defaults",
                                  {
                                      String("Artist", &D::Artist, QString()),
                                      String("Title", &D::Title, QString()),
                                      String("TrackNr", &D::TrackNr, QString()),
                                      String("Album", &D::Album, QString()),
                                      String("Comment", &D::Comment, QString()),
                                  }};
  return t;
}

const SettingsTable<SongTitleSettings>& SongTitleTable() {
  using S = SongTitleSettings;
  // MoveTracksOption reads 1..3 as the matching option and any other stored number as None; with a
  // missing key the default 1 gives ReleaseYear. None is written as nothing, so a stored 7 loads
  // as None, and a later save leaves the 7 in the file.
  static const SettingsTable<S> t{
      "SongTitleCleanUp",
      {
          Bool("RemoveTrackNums", &S::RemoveTrackNums, true),
          Bool("ApplyTitleCase", &S::ApplyTitleCase, true),
          Bool("ApplyTitleCaseExceptions", &S::ApplyTitleCaseExceptions, true),
          Bool("ApplyDefaultReplaceRules", &S::ApplyDefaultReplaceRules, true),
          Bool("RemoveSpaces", &S::RemoveSpaces, true),
          Bool("MoveFeaturedArtists", &S::MoveFeaturedArtists, true),
          Bool("VerifySpelling", &S::VerifySpelling, false),
          Bool("GetReleaseYear", &S::GetReleaseYear, false),
          Bool("GetCoverImageURL", &S::GetCoverImageURL, true),
          Bool("DownloadCoverImages", &S::DownloadCoverImages, true),
          Bool("ForceExtToUpperCase", &S::ForceExtToUpperCase, true),
          Bool("ForceExtToLowerCase", &S::ForceExtToLowerCase, false),
          Bool("RunSimulation", &S::RunSimulation, true),
          Choice<S, MoveTracks>(
              "MoveTracksOption", &S::MoveTracksOption, 1,
              [](int v) { return v >= 1 && v <= 3 ? MoveTracks(v) : MoveTracks::None; },
              // Nothing is stored when no move option is selected.
              [](MoveTracks m) { return m == MoveTracks::None ? std::nullopt : std::optional<int>(int(m)); }),
      }};
  return t;
}

const SettingsTable<AboutImageSettings>& AboutImageTable() {
  using A = AboutImageSettings;
  // DefFileType's default atJPG is the unscoped enumerator with value 1 (after atGIF's 0), passed
  // as a plain int.
  static const SettingsTable<A> t{
      "AboutImage",
      {
          Bool("IMDBLanguageForceEnglish", &A::IMDBLanguageForceEnglish, false),
          String("DefAboutFName", &A::DefAboutFName, QStringLiteral("About")),
          String("DefFolderFName", &A::DefFolderFName, QStringLiteral("Folder")),
          Int("DefFileType", &A::DefFileType, atJPG),
          Bool("UseMovieFileName", &A::UseMovieFileName, true),
          Bool("SaveSummary", &A::SaveSummary, true),
          Bool("SaveFolderImage", &A::SaveFolderImage, true),
          Bool("RenameSource", &A::RenameSource, false),
          Bool("CreateFolderEqualToMovieName", &A::CreateFolderEqualToMovieName, false),
          Bool("IncludeReleaseYear", &A::IncludeReleaseYear, true),
          Bool("UseFirstResult", &A::UseFirstResult, false),
          Bool("UseFirstPoster", &A::UseFirstPoster, false),
          Bool("CreateAboutImageFolders", &A::CreateAboutImageFolders, false),
          Bool("ReplaceMovieExc", &A::ReplaceMovieExc, true),
          Bool("RemoveSpaces", &A::RemoveSpaces, true),
          Bool("ReplaceText", &A::ReplaceText, true),
          Bool("Titlecase", &A::Titlecase, true),
          Bool("UseBGPosterImage", &A::UseBGPosterImage, true),
          Bool("UseFirstBGPoster", &A::UseFirstBGPoster, false),
          Bool("UsePosterForBGImage", &A::UsePosterForBGImage, true),
          Bool("PosterDownloadSmaller", &A::PosterDownloadSmaller, false),
          Bool("CropAboutPoster", &A::CropAboutPoster, true),
          String("AboutTemplate", &A::AboutTemplate, QStringLiteral("Default 16_9 Aspect Ratio with 2 Panels")),
      }};
  return t;
}

// A choice between two options stored as 0 or 1, where any stored value other
// than `zeroValue`'s number selects the other option.
template <class E>
SettingKey<PhotoSettings> TwoWay(const QString& name, E PhotoSettings::*m, int def, E zero, E other) {
  // The read maps 0 to zero and every other number to other, while the write always stores 0 or 1;
  // a stored 5 for OrderBy loads as ByDate and is saved back as 1. def is the stored number, so
  // ThumbTextBeforeAfter's default of 1 means After.
  return Choice<PhotoSettings, E>(
      name, m, def, [=](int v) { return v == 0 ? zero : other; },
      [=](E e) { return std::optional<int>(e == zero ? 0 : 1); });
}

const SettingsTable<PhotoSettings>& PhotoTable() {
  using P = PhotoSettings;
  // CaseChangeUpper reads only 1 as Upper and saves 1 or 0; CaseChangeExtOption keeps 2 and 3 and
  // turns every other stored number, e.g. 0 or 9, into NameAndExt, which is saved back as 1.
  static const SettingsTable<P> t{
      "Photos",
      {
          String("DefaultName", &P::DefaultName, QStringLiteral("IMG_")),
          String("DefaultExt", &P::DefaultExt, QStringLiteral("JPG")),
          Int("StartValue", &P::StartValue, 1),
          TwoWay("OrderBy", &P::OrderBy, 0, PhotoOrder::ByName, PhotoOrder::ByDate),
          Bool("PadZeros", &P::PadZeros, true),
          Bool("UpperCase", &P::UpperCase, true),
          Bool("KeepOld", &P::KeepOld, true),
          // 1 is upper case, any other value lower case.
          Choice<P, NameCase>(
              "CaseChangeUpper", &P::CaseChangeUpper, 1,
              [](int v) { return v == 1 ? NameCase::Upper : NameCase::Lower; },
              [](NameCase c) { return std::optional<int>(c == NameCase::Upper ? 1 : 0); }),
          Choice<P, CaseScope>(
              "CaseChangeExtOption", &P::CaseChangeExtOption, 1,
              [](int v) { return v == 2 || v == 3 ? CaseScope(v) : CaseScope::NameAndExt; },
              [](CaseScope c) { return std::optional<int>(int(c)); }),
          Bool("KeepAspect", &P::KeepAspect, true),
          Int("JPEGQuality", &P::JPEGQuality, 90),
          Percent("LastResizeWPerc", &P::LastResizeWPerc, 50),
          Percent("LastResizeHPerc", &P::LastResizeHPerc, 50),
          Int("LastResizeWPx", &P::LastResizeWPx, 1920),
          Int("LastResizeHPx", &P::LastResizeHPx, 1080),
          TwoWay("ResizePercPx", &P::ResizePercPx, 0, ResizeUnit::Percent, ResizeUnit::Pixels),
          Bool("ThumbAddText", &P::ThumbAddText, false),
          String("ThumbText", &P::ThumbText, QStringLiteral("_tmb")),
          TwoWay("ThumbTextBeforeAfter", &P::ThumbTextBeforeAfter, 1, ThumbTextPlace::Before, ThumbTextPlace::After),
          Bool("ThumbAddFolder", &P::ThumbAddFolder, true),
          String("ThumbFolder", &P::ThumbFolder, QStringLiteral("Thumbnails")),
          Bool("KeepOldResize", &P::KeepOldResize, true),
          String("KelvoClubLastPhotoDir", &P::KelvoClubLastPhotoDir, DefaultOf<QString>([](const HomeFolder&) {
                   // Qt returns an empty string when no Pictures location can be found, and that
                   // empty string then becomes the default.
                   return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
                 })),
          String("KelvoClubLastName", &P::KelvoClubLastName, QString()),
          String("KelvoClubLastSurname", &P::KelvoClubLastSurname, QString()),
      }};
  return t;
}

// PhotoWriter is an unscoped enum, so the default branch covers any value that is not a single
// named bit, such as pwPhotosTab or 0, and gives no keys; SavePhotos passes only single bits.
QStringList PhotoKeysOf(PhotoWriter w) {
  switch (w) {
    case pwRename:
      return {"DefaultName", "DefaultExt", "StartValue", "OrderBy", "PadZeros", "UpperCase", "KeepOld"};
    case pwCase:
      return {"CaseChangeUpper", "CaseChangeExtOption"};
    case pwResize:
      return {"KeepAspect",     "JPEGQuality",  "LastResizeWPerc", "LastResizeHPerc", "LastResizeWPx",
              "LastResizeHPx",  "ResizePercPx", "ThumbAddText",    "ThumbText",       "ThumbTextBeforeAfter",
              "ThumbAddFolder", "ThumbFolder",  "KeepOldResize"};
    case pwCompetition:
      return {"KelvoClubLastPhotoDir", "KelvoClubLastName", "KelvoClubLastSurname"};
    default:
      return {};
  }
}

// s starts with the zero values of its member initialisers; Load then fills every listed field
// from the file or from its default, so the result never shows those zeros for a listed key.
template <class S>
S LoadTable(const IniFile& ini, const HomeFolder& home, const SettingsTable<S>& table) {
  S s;
  table.Load(ini, home, s);
  return s;
}

}  // namespace

// Open reads the file from disk on each call, so every Load sees the current file and two Loads
// read it twice.
GeneralSettings Settings::LoadGeneral() const { return LoadTable(Open(), home_, GeneralTable()); }

TagDefaults Settings::LoadTagDefaults() const { return LoadTable(Open(), home_, TagDefaultsTable()); }

SongTitleSettings Settings::LoadSongTitles() const {
  SongTitleSettings s = LoadTable(Open(), home_, SongTitleTable());
  // Upper case wins when the file asks for both.
  if (s.ForceExtToUpperCase) s.ForceExtToLowerCase = false;
  // This runs after the upper-case test, so when both flags were set the lower one has already
  // been cleared; either way at most one flag is left set.
  if (s.ForceExtToLowerCase) s.ForceExtToUpperCase = false;
  return s;
}

AboutImageSettings Settings::LoadAboutImage() const { return LoadTable(Open(), home_, AboutImageTable()); }

PhotoSettings Settings::LoadPhotos() const { return LoadTable(Open(), home_, PhotoTable()); }

QStringList Settings::LoadSearchTypes() const {
  const IniFile ini = Open();
  QStringList types;
  // The count defaults to 0, so a file without SearchTypeCount gives an empty list; gaps read as
  // an empty string, e.g. count 3 with Type1 and Type3 written gives ["*.mp3", "", "*.ogg"].
  types = ReadNumberedItems(ini, "SearchTypes", "Type", ini.ReadInteger("SearchTypes", "SearchTypeCount", 0), {});
  return types;
}

Result Settings::SaveSearchTypes(const QString& lastTypes, const QStringList& types) const {
  IniFile ini = Open();
  // LastTypes in General and the SearchTypes list are staged in the same IniFile, so they reach
  // the disk in the single Commit below.
  ini.SetString("General", "LastTypes", lastTypes);
  ini.SetInteger("SearchTypes", "SearchTypeCount", static_cast<int>(types.size()));
  // Items are numbered from 1. Keys left over from a longer earlier list stay in the file but lie
  // above the new count, so ReadNumberedItems ignores them.
  for (int i = 0; i < types.size(); ++i) ini.SetString("SearchTypes", "Type" + QString::number(i + 1), types[i]);
  return ini.Commit();
}

Result Settings::SaveGeneral(const GeneralSettings& g, GeneralWriter writer) const {
  IniFile ini = Open();
  // Only the writer's own keys are staged; every other General key keeps the value already in the
  // file.
  GeneralTable().Write(ini, g, GeneralKeysOf(writer));
  return ini.Commit();
}

bool Settings::IsStored(GeneralWriter writer) const {
  const IniFile ini = Open();
  for (const QString& key : GeneralKeysOf(writer))
    if (!ini.ValueExists(GeneralTable().section, key)) return false;
  return true;
}

Result Settings::SaveAboutTemplate(const QString& name) const {
  IniFile ini = Open();
  // The other fields keep their zero values but are never written, because only the AboutTemplate
  // key is passed to Write.
  AboutImageSettings s;
  s.AboutTemplate = name;
  AboutImageTable().Write(ini, s, {QStringLiteral("AboutTemplate")});
  return ini.Commit();
}

Result Settings::SaveTagDefaults(const TagDefaults& d) const {
  IniFile ini = Open();
  // WriteAll stages every key of the table, unlike Write, which takes a list of names.
  TagDefaultsTable().WriteAll(ini, d);
  return ini.Commit();
}

Result Settings::SaveSongTitles(const SongTitleSettings& s) const {
  IniFile ini = Open();
  SongTitleTable().WriteAll(ini, s);
  return ini.Commit();
}

Result Settings::SaveAboutImage(const AboutImageSettings& s) const {
  IniFile ini = Open();
  AboutImageTable().WriteAll(ini, s);
  return ini.Commit();
}

Result Settings::SavePhotos(const PhotoSettings& s, unsigned writers) const {
  IniFile ini = Open();
  for (PhotoWriter w : {pwRename, pwCase, pwResize, pwCompetition})
    if (writers & w) PhotoTable().Write(ini, s, PhotoKeysOf(w));
  return ini.Commit();
}

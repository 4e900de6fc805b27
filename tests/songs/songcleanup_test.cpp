// The song-title grid and its clean-up run on real MP3 files in a temporary
// folder: proposals, the simulation and the renames after it, covers that
// follow their tracks, and renames that never replace another file.

#include "songs/songcleanup.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "app/cli/cli.h"
#include "support/testsupport.h"

namespace {

// Every offline option on, the online ones off; the extension upper case.
SongCleanupOptions OfflineOptions() {
  SongCleanupOptions o;
  // Each chained assignment sets every flag on its line to true. Every other option keeps
  // SongCleanupOptions' own default.
  o.RemoveTrackNums = o.ApplyTitleCase = o.ApplyTitleCaseExceptions = o.ApplyDefaultReplaceRules = true;
  o.RemoveSpaces = o.MoveFeaturedArtists = o.ForceExtToUpperCase = true;
  return o;
}

// The rule lists get the start-up defaults once, in a function-local static built by an
// immediately called lambda. Each call still returns a new PreparedRules built from those lists.
PreparedRules DefaultRules() {
  static RuleLists lists = [] {
    RuleLists l;
    ApplyStartupDefaults(l);
    return l;
  }();
  return PreparedRules(lists);
}

// The temporary folder is removed together with the object. root() ends in "/" so that file names
// can be appended directly.
struct Music {
  QTemporaryDir dir;
  QString root() const { return dir.path() + "/"; }
  // A real MP3 (a second of silence) under the folder.
  QString Track(const QString& name) const {
    const QString path = root() + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(FixturePath("tagging/silence.mp3"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
  }
  QString Write(const QString& name, const QByteArray& data) const {
    QFile f(root() + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return f.fileName();
  }
  QByteArray Read(const QString& name) const {
    QFile f(root() + name);
    // A missing file reads as the marker "<missing>", so a failed comparison shows a readable
    // value instead of empty data.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  bool Has(const QString& name) const { return QFileInfo::exists(root() + name); }
};

// ctx is built from options, rules and log, which are declared before it and so constructed first.
// A later test reassigns run.options after construction and still expects ctx to act on the new
// options.
struct SongRun {
  SongCleanupOptions options = OfflineOptions();
  PreparedRules rules = DefaultRules();
  BatchLog log;
  QList<QPair<QString, QString>> renames;
  SongRunContext ctx{options, rules, {}, log, {}, {}, {}};
  SongRun() {
    // Records each from/to pair that the rename step reports, in the order the renames happen.
    ctx.renamed = [this](const QString& from, const QString& to) { renames.append({from, to}); };
  }
};

}  // namespace

TEST(SongCleanup, ProposesCleanNames) {
  struct Case {
    const char* file;
    void (*tweak)(SongCleanupOptions&);
    const char* expected;
  } cases[] = {
      {"03 - band - rain feat. anna.mp3", nullptr, "Band feat. Anna - Rain.MP3"},
      {"03 - band - rain feat. anna.mp3", [](SongCleanupOptions& o) { o.MoveFeaturedArtists = false; },
       "Band - Rain feat. Anna.MP3"},
      {"band - rain (feat. anna).mp3", nullptr, "Band feat. Anna - Rain.MP3"},
      {"band - rain [ft. anna] (club mix).mp3", nullptr, "Band feat. Anna - Rain (Club Mix).MP3"},
      {"band  -  rain.Mp3", [](SongCleanupOptions& o) { o.ForceExtToUpperCase = false; }, "Band - Rain.Mp3"},
      {"band - rain.MP3",
       [](SongCleanupOptions& o) {
         // OfflineOptions turns upper case on, so this case turns it off before asking for lower
         // case.
         o.ForceExtToUpperCase = false;
         o.ForceExtToLowerCase = true;
       },
       "Band - Rain.mp3"},
      {"07 band - rain.mp3", [](SongCleanupOptions& o) { o.RemoveTrackNums = false; }, "07 Band - Rain.MP3"},
      {"band - rain.mp3", [](SongCleanupOptions& o) { o.ApplyTitleCase = false; }, "band - rain.MP3"},
      // A name the clean-up would empty keeps its text rather than become ".MP3".
      {"01.mp3", nullptr, "01.MP3"},
  };
  // Every case starts from OfflineOptions, and tweak, when present, changes only the flags that
  // case is about.
  for (const Case& c : cases) {
    SongCleanupOptions o = OfflineOptions();
    if (c.tweak) c.tweak(o);
    // url is pre-filled with an old address to show that the call clears it when no look-up runs.
    // year must keep its value.
    QString url = "http://old/cover.jpg", year = "1999";
    // Empty online hooks are passed, so the proposal comes from the offline rules alone. The
    // streamed file name labels any failure.
    EXPECT_EQ(CleanUpSongFileName("/music/", c.file, url, year, o, DefaultRules(), {}), QString(c.expected)) << c.file;
    EXPECT_EQ(url, QString()) << "the address is only what a look-up finds";
    EXPECT_EQ(year, "1999");
  }
}

TEST(SongCleanup, MovesTheFeaturedCreditBehindTheArtist) {
  const char* cases[][2] = {
      {"Band - Rain feat. Anna", "Band feat. Anna - Rain"},
      {"Band - Rain Feat. Anna & Bo", "Band Feat. Anna & Bo - Rain"},
      {"Band feat. Anna - Rain", "Band feat. Anna - Rain"},  // already behind the artist
      {"Rain feat. Anna", "Rain feat. Anna"},                // no artist to move it to
      // A credit in brackets moves without them; the brackets never stay behind.
      {"Band - Rain (feat. Anna)", "Band feat. Anna - Rain"},
      {"Band - Rain [feat. Anna]", "Band feat. Anna - Rain"},
      {"Band - Rain (feat. Anna) (Club Mix)", "Band feat. Anna - Rain (Club Mix)"},
      {"Band - Rain (Club Mix feat. Anna)", "Band feat. Anna - Rain (Club Mix)"},
      {"Band - Rain (Club Mix [feat. Anna])", "Band feat. Anna - Rain (Club Mix)"},
      {"Band - Rain (feat. Anna (2))", "Band feat. Anna (2) - Rain"},
      {"Band - Rain (feat. Anna", "Band feat. Anna - Rain"},
      // A credit outside brackets stops where a bracketed note begins.
      {"Band - Rain feat. Anna (Club Mix)", "Band feat. Anna - Rain (Club Mix)"},
      // The other ways of writing the credit, as words of their own.
      {"Band - Rain ft. Anna", "Band ft. Anna - Rain"},
      {"Band - Rain (Featuring Anna)", "Band Featuring Anna - Rain"},
      {"Band - Rain [FT. Anna]", "Band FT. Anna - Rain"},
      {"Band - Defeat. Anna", "Band - Defeat. Anna"},
      {"Band - Rain Softly", "Band - Rain Softly"},
      {"Band - Raft. Anna", "Band - Raft. Anna"},
      // Nothing to move, or nothing left of the title.
      {"Band - Rain (feat.)", "Band - Rain (feat.)"},
      {"Band - feat. Anna", "Band - feat. Anna"},
      {"Band - (feat. Anna)", "Band - (feat. Anna)"},
  };
  // Each pair is an input and its expected result. For example, "Band - Rain (Club Mix feat.
  // Anna)" takes the credit out of the bracket and keeps "(Club Mix)" on the title. "Defeat." and
  // "Raft." only contain the credit words, so they stay unchanged.
  for (const auto& c : cases) EXPECT_EQ(MoveFeaturedArtist(c[0]), QString(c[1])) << c[0];
}

TEST(SongCleanup, LooksUpOnlyWhenAnOnlineOptionAsksAndKeepsTheNameAFileName) {
  int calls = 0;
  SongOnline online;
  // The hook checks that it receives the name already title-cased and without its extension. It
  // then returns a spelling with a "/", which a file name cannot hold.
  online.lookUp = [&](QString& name, QString& url, QString& year) {
    ++calls;
    EXPECT_EQ(name, "Acdc - Thunderstruck");
    name = "AC/DC - Thunderstruck";
    url = "https://img.example/t.jpg";
    year = "1990";
  };
  SongCleanupOptions o = OfflineOptions();
  QString url, year;
  // Only offline options are on, so the look-up hook is never invoked even though it is supplied.
  EXPECT_EQ(CleanUpSongFileName("/m/", "acdc - thunderstruck.mp3", url, year, o, DefaultRules(), online),
            "Acdc - Thunderstruck.MP3");
  EXPECT_EQ(calls, 0);

  // A known year alone does not ask again.
  o.GetReleaseYear = true;
  // GetReleaseYear is on, but a year is already known, so no look-up is made.
  year = "1990";
  (void)CleanUpSongFileName("/m/", "acdc - thunderstruck.mp3", url, year, o, DefaultRules(), online);
  EXPECT_EQ(calls, 0);

  year.clear();
  // With the year empty the look-up runs once. The slash in the returned name is dropped from the
  // proposal, while the address and year come back through the out-parameters.
  EXPECT_EQ(CleanUpSongFileName("/m/", "acdc - thunderstruck.mp3", url, year, o, DefaultRules(), online),
            "ACDC - Thunderstruck.MP3");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(url, "https://img.example/t.jpg");
  EXPECT_EQ(year, "1990");
}

TEST(SongCleanup, GridRowsComeFromTheFileList) {
  Music m;
  const QString a = m.Track("Pop/a - one.mp3");
  m.Write("Pop/a - one.jpg", "jpeg");
  const QString gone = m.root() + "Pop/gone.mp3";
  // Lines are trimmed and blank ones skipped, so four entries give two rows. A path whose file is
  // gone still gets a row.
  const QStringList lines = {"  " + a + "  ", "", "   ", gone};
  // The callback supplies year and address only for the base name "a - one", which is the name
  // without folder or extension.
  const QList<SongTitleRow> rows = BuildSongTitleGrid(lines, [](const QString& name, QString& year, QString& url) {
    if (name == "a - one") {
      year = "1987";
      url = "https://img/a.jpg";
    }
  });
  ASSERT_EQ(rows.size(), 2);
  // Expected cells in column order. The two flag columns are yes for the existing track that has a
  // .jpg beside it and no for the missing one. The folder keeps its trailing slash, and the year
  // and address come from the callback.
  const QStringList first = {kSongYes, kSongYes, "https://img/a.jpg", m.root() + "Pop/", "a - one.mp3", "", "", "1987"};
  const QStringList second = {kSongNo, kSongNo, "", m.root() + "Pop/", "gone.mp3", "", "", ""};
  for (int c = 0; c < scColumnCount; ++c) {
    EXPECT_EQ(rows[0].Cell(c), first[c]) << c;
    EXPECT_EQ(rows[1].Cell(c), second[c]) << c;
  }
}

TEST(SongCleanup, SimulationThenRenamesExactlyTheProposalsWithTheirCovers) {
  Music m;
  m.Track("03 - band - rain.mp3");
  m.Write("03 - band - rain.jpg", "cover of rain");
  m.Track("Band - Sun.MP3");  // already clean
  m.Track("07 - band - wind.mp3");
  SongRun run;
  QList<SongTitleRow> rows = BuildSongTitleGrid(
      {m.root() + "03 - band - rain.mp3", m.root() + "Band - Sun.MP3", m.root() + "07 - band - wind.mp3"});

  // Passing true makes this a simulation. It fills each row's proposal and the changed mark but
  // touches no file.
  ASSERT_TRUE(RunSongTitleCleanup(rows, true, run.ctx));
  EXPECT_EQ(rows[0].after, "Band - Rain.MP3");
  EXPECT_EQ(rows[0].Cell(scChanged), QString::fromUtf8(kSongChangedMark));
  EXPECT_EQ(rows[1].after, "Band - Sun.MP3");
  EXPECT_EQ(rows[1].Cell(scChanged), QString());
  EXPECT_TRUE(m.Has("03 - band - rain.mp3")) << "a simulation renames nothing";
  EXPECT_TRUE(run.renames.isEmpty());

  // The user edits one proposal; the rename-only pass takes them as they stand.
  rows[2].after = "Band - Gale.MP3";
  // The rename-only pass applies each row's after text as it stands, without cleaning it again, so
  // the edited "Gale" name is used.
  ASSERT_TRUE(RunSongTitleRenames(rows, run.ctx));
  EXPECT_TRUE(run.log.isEmpty()) << run.log.lines().join("\n").toStdString();
  EXPECT_TRUE(m.Has("Band - Rain.MP3"));
  EXPECT_FALSE(m.Has("03 - band - rain.mp3"));
  EXPECT_EQ(m.Read("Band - Rain.jpg"), "cover of rain");
  EXPECT_FALSE(m.Has("03 - band - rain.jpg"));
  EXPECT_TRUE(m.Has("Band - Gale.MP3"));
  EXPECT_TRUE(m.Has("Band - Sun.MP3"));
  // After a rename, after is cleared and before, hasCover and exists describe the renamed file.
  // The grid is therefore ready for another pass.
  for (const SongTitleRow& r : rows) EXPECT_TRUE(r.after.isEmpty()) << r.before;
  EXPECT_EQ(rows[0].before, "Band - Rain.MP3");
  EXPECT_TRUE(rows[0].hasCover);
  EXPECT_TRUE(rows[0].exists);
  const QList<QPair<QString, QString>> expected = {{m.root() + "03 - band - rain.mp3", m.root() + "Band - Rain.MP3"},
                                                   {m.root() + "07 - band - wind.mp3", m.root() + "Band - Gale.MP3"}};
  // Only real renames are reported. The already clean row, whose proposal equals its name, is
  // absent.
  EXPECT_EQ(run.renames, expected);
}

TEST(SongCleanup, RenamesNeverReplaceAnotherFile) {
  Music m;
  m.Track("01 - band - rain.mp3");
  m.Write("Band - Rain.MP3", "someone else's track");
  m.Track("02 - band - sun.mp3");
  m.Write("02 - band - sun.jpg", "sun cover");
  m.Write("Band - Sun.jpg", "another cover");
  SongRun run;
  QList<SongTitleRow> rows = BuildSongTitleGrid({m.root() + "01 - band - rain.mp3", m.root() + "02 - band - sun.mp3"});
  // Passing false makes this a real run: proposals and renames happen in a single pass.
  ASSERT_TRUE(RunSongTitleCleanup(rows, false, run.ctx));

  // The clash leaves both tracks as they were.
  EXPECT_EQ(m.Read("Band - Rain.MP3"), "someone else's track");
  EXPECT_TRUE(m.Has("01 - band - rain.mp3"));
  EXPECT_EQ(rows[0].before, "01 - band - rain.mp3");
  // The track is renamed; its cover cannot follow and stays, and the log says so.
  EXPECT_TRUE(m.Has("Band - Sun.MP3"));
  EXPECT_EQ(m.Read("02 - band - sun.jpg"), "sun cover");
  EXPECT_EQ(m.Read("Band - Sun.jpg"), "another cover");
  // Each log line is a bullet, the full old path and the reason. A failed cover move has its own
  // wording, separate from a failed track rename.
  const QStringList expected = {
      QString::fromUtf8("\u2022 ") + m.root() + "01 - band - rain.mp3: Rename Failed - File exists",
      QString::fromUtf8("\u2022 ") + m.root() + "02 - band - sun.mp3: Rename Failed for Cover Image - File exists"};
  EXPECT_EQ(run.log.lines(), expected);
}

TEST(SongCleanup, AProposalThatIsAPathIsRefused) {
  Music m;
  m.Track("a.mp3");
  QDir().mkpath(m.root() + "sub");
  SongRun run;
  QList<SongTitleRow> rows = BuildSongTitleGrid({m.root() + "a.mp3"});
  // Each bad proposal holds a separator or a parent reference. It is refused and logged, and the
  // track stays put, so three attempts leave three log lines.
  for (const char* bad : {"sub/a.mp3", "..", "../a.mp3"}) {
    rows[0].after = bad;
    ASSERT_TRUE(RunSongTitleRenames(rows, run.ctx));
    EXPECT_TRUE(m.Has("a.mp3")) << bad;
  }
  EXPECT_FALSE(m.Has("sub/a.mp3"));
  ASSERT_EQ(run.log.count(), 3);
  EXPECT_TRUE(run.log.lines()[0].endsWith("a.mp3: Rename Failed - \"sub/a.mp3\" is not a file name"))
      << run.log.lines()[0];
}

TEST(SongCleanup, CancellingStopsBeforeTheNextRow) {
  Music m;
  m.Track("01 - a - one.mp3");
  m.Track("02 - a - two.mp3");
  SongRun run;
  int asked = 0;
  // running answers true only the first time it is asked. The first row is therefore processed and
  // the run stops before the second, and RunSongTitleCleanup returns false.
  run.ctx.hooks.running = [&asked] { return asked++ == 0; };
  QList<SongTitleRow> rows = BuildSongTitleGrid({m.root() + "01 - a - one.mp3", m.root() + "02 - a - two.mp3"});
  EXPECT_FALSE(RunSongTitleCleanup(rows, true, run.ctx));
  EXPECT_EQ(rows[0].after, "A - One.MP3");
  EXPECT_EQ(rows[1].after, QString());
}

TEST(SongCleanup, CoverDownloadsOfTheRunAndWhatTheyLog) {
  Music m;
  for (const char* t : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}) m.Track(t);
  m.Write("e.jpg", "kept");
  SongRun run;
  // The options are reset so that only the cover download is on. ctx acts on this change, as noted
  // for SongRun.
  run.options = SongCleanupOptions{};
  run.options.DownloadCoverImages = true;
  QStringList fetched;
  // The fake fails as invalid for addresses containing "html" and as a network error for ones
  // containing "down". Otherwise it creates an empty file at the cover path it is given.
  run.ctx.online.downloadCover = [&](const QString& address, const QString& jpg) -> Result {
    fetched << address;
    if (address.contains("html"))
      return Result::Fail(ErrorKind::Invalid,
                          "The downloaded Cover Image is not a valid JPEG image (" + address + ").");
    if (address.contains("down"))
      return Result::Fail(ErrorKind::Network,
                          "Error occured while trying to download Cover Image (" + address + "): Connection refused");
    QFile f(jpg);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return Result::Ok();
  };
  QList<SongTitleRow> rows = BuildSongTitleGrid(
      {m.root() + "a.mp3", m.root() + "b.mp3", m.root() + "c.mp3", m.root() + "d.mp3", m.root() + "e.mp3"});
  // The scheme and extension are matched without regard to case, so this address is fetched.
  rows[0].imageURL = "HTTPS://img.example/A.JPG";
  // A .png address is refused before any fetch and is logged as an invalid URL.
  rows[1].imageURL = "https://img.example/b.png";
  rows[2].imageURL = "https://img.example/html.jpg";
  rows[3].imageURL = "http://down.example/d.jpeg";
  // e.jpg already exists, so this address is never fetched and the old cover stays.
  rows[4].imageURL = "https://img.example/e.jpg";  // has a cover already
  ASSERT_TRUE(RunSongTitleCleanup(rows, true, run.ctx));
  EXPECT_EQ(fetched,
            QStringList({"HTTPS://img.example/A.JPG", "https://img.example/html.jpg", "http://down.example/d.jpeg"}));
  EXPECT_TRUE(rows[0].hasCover);
  // A successful download sets hasCover. The failed one leaves it false.
  EXPECT_FALSE(rows[2].hasCover);
  const QString b = QString::fromUtf8("\u2022 ");
  const QStringList expected = {
      b + "Invalid Cover Image URL for Track: " + m.root() + "b.mp3",
      b + "The downloaded Cover Image is not a valid JPEG image (https://img.example/html.jpg).",
      b + "Error occured while trying to download Cover Image (http://down.example/d.jpeg): Connection refused"};
  EXPECT_EQ(run.log.lines(), expected);
  EXPECT_EQ(m.Read("e.jpg"), "kept");
}

TEST(SongCleanup, OnlineCallsOfARunAreASecondApart) {
  Music m;
  m.Track("a - one.mp3");
  m.Track("a - two.mp3");
  SongRun run;
  run.options.VerifySpelling = true;
  QList<qint64> when;
  QElapsedTimer clock;
  clock.start();
  // Stores the elapsed milliseconds at each look-up. VerifySpelling alone makes both rows ask.
  run.ctx.online.lookUp = [&](QString&, QString&, QString&) { when << clock.elapsed(); };
  QList<SongTitleRow> rows = BuildSongTitleGrid({m.root() + "a - one.mp3", m.root() + "a - two.mp3"});
  ASSERT_TRUE(RunSongTitleCleanup(rows, true, run.ctx));
  ASSERT_EQ(when.size(), 2);
  // The gap between two successive online calls in one run is at least
  // OnlineCallSpacing::kSpacingMs.
  EXPECT_GE(when[1] - when[0], OnlineCallSpacing::kSpacingMs);
}

TEST(SongCleanup, ChangedCharactersOfTheNameAndTheExtension) {
  auto ranges = [](const char* before, const char* after) {
    QList<QPair<int, int>> out;
    for (const HighlightRange& r : SongNameChanges(before, after)) out.append({r.start, r.length});
    return out;
  };
  using R = QList<QPair<int, int>>;
  // Ranges are start and length. "b" to "B" is at 0 and "r" to "R" at 7. In "mp3" to "MP3" only
  // "mp" changes, at 12 with length 2, because the digit 3 at 14 is the same.
  EXPECT_EQ(ranges("band - rain.mp3", "Band - Rain.MP3"), R({{0, 1}, {7, 1}, {12, 2}}));
  EXPECT_EQ(ranges("Band - Rain.mp3", "Band - Rain.mp3"), R());
  // A character added at the end shows up as a range of length 1 at index 14.
  EXPECT_EQ(ranges("Band - Rain.mp", "Band - Rain.mp3"), R({{14, 1}}));
}

TEST(SongCleanup, ReleaseYearInput) {
  const QString thisYear = QString::number(QDate::currentDate().year());
  const QString nextYear = QString::number(QDate::currentDate().year() + 1);
  // Input is trimmed, and years from 1900 to the current year are accepted. An empty input is
  // accepted as an empty year, while 1899, next year and text with non-digits are refused.
  EXPECT_EQ(AcceptReleaseYear(" 1987 "), std::optional<QString>("1987"));
  EXPECT_EQ(AcceptReleaseYear("1900"), std::optional<QString>("1900"));
  EXPECT_EQ(AcceptReleaseYear(thisYear), std::optional<QString>(thisYear));
  EXPECT_EQ(AcceptReleaseYear(""), std::optional<QString>(QString()));
  for (const QString& bad : {QString("1899"), nextYear, QString("19a0")})
    EXPECT_EQ(AcceptReleaseYear(bad), std::nullopt) << bad;
}

TEST(SongsCleanCommand, RenamesAsTheTabDoesAndFailsWhenSomethingFailed) {
  TempHome home;
  // All online options are off in the ini, so the command runs without the network.
  home.WriteFile("quillon.ini",
                 "[SongTitleCleanUp]\nVerifySpelling=0\nGetReleaseYear=0\nGetCoverImageURL=0\nDownloadCoverImages=0\n");
  Music m;
  const QString rain = m.Track("01 - band - rain.mp3");
  m.Write("01 - band - rain.jpg", "cover");

  // The exit code is 0, and the simulation leaves the file under its old name.
  EXPECT_EQ(RunCli({"songs", "clean", "--simulate", rain}), 0);
  EXPECT_TRUE(m.Has("01 - band - rain.mp3"));
  // With title case off and the extension forced to lower case, the result is "band - rain.mp3",
  // and the cover follows under the new name.
  EXPECT_EQ(RunCli({"songs", "clean", "--no-titlecase", "--ext", "lower", rain}), 0);
  EXPECT_TRUE(m.Has("band - rain.mp3"));
  EXPECT_EQ(m.Read("band - rain.jpg"), "cover");

  // A list with a track that is gone and one whose new name is taken.
  const QString sun = m.Track("02 - band - sun.mp3");
  m.Write("Band - Sun.MP3", "another track");
  const QString list = m.Write("list.txt", (sun + "\n\n" + m.root() + "gone.mp3\n").toUtf8());
  // The exit code is 1 when any track fails. Here the track is missing and the new name is taken,
  // and neither file is changed.
  EXPECT_EQ(RunCli({"songs", "clean", "--list", list}), 1);
  EXPECT_TRUE(m.Has("02 - band - sun.mp3"));
  EXPECT_EQ(m.Read("Band - Sun.MP3"), "another track");

  // A bad --ext value and a call with no tracks both give exit code 2.
  EXPECT_EQ(RunCli({"songs", "clean", "--ext", "sideways", sun}), 2);
  EXPECT_EQ(RunCli({"songs", "clean"}), 2);
}

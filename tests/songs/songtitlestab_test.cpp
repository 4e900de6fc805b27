// The "Song Titles / Covers" page driven as a user drives it: the grid from
// the file list, a simulation and the renames after it, the grid's edits and
// its popup menu.

#include "songs/ui/songtitlestab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include "support/httpserver.h"
#include "support/testsupport.h"

namespace {

// Offline options, so that no step of the page asks the network.
constexpr const char* kOfflineIni =
    "[General]\nAutoUpdate=0\nAutoIECheck=0\n"
    "[SongTitleCleanUp]\nVerifySpelling=0\nGetReleaseYear=0\nGetCoverImageURL=0\nDownloadCoverImages=0\n";

struct Page {
  TempHome home;
  std::unique_ptr<TSongTitlesTab> tab;
  QString music;

  explicit Page(const QStringList& tracks = {}, const QByteArray& ini = kOfflineIni) {
    home.WriteFile("quillon.ini", ini);
    music = home.root() + "music/";
    QDir().mkpath(music);
    QStringList lines;
    for (const QString& t : tracks) {
      QFile::copy(FixturePath("tagging/silence.mp3"), music + t);
      QFile::setPermissions(music + t, QFile::ReadOwner | QFile::WriteOwner);
      lines << music + t;
    }
    AppState& app = home.app();
    app.LoadRuleLists();
    app.fileList->SetLines(lines);
    app.BrowseVisitedSongTitles = true;
    tab = std::make_unique<TSongTitlesTab>(app);
    tab->LoadSettings();
    tab->resize(700, 560);
    tab->show();
    tab->TabShown();
  }
  QString Cell(int row, int column) const {
    const QTableWidgetItem* item = tab->sgSongTitles->item(row, column);
    return item ? item->text() : QString();
  }
  bool Has(const QString& name) const { return QFileInfo::exists(music + name); }
};

}  // namespace

TEST(SongTitlesTab, SimulationThenCleanUpRenamesTheProposedNames) {
  Page p({"01 - band - rain.mp3", "Band - Sun.MP3"});
  TSongTitlesTab& t = *p.tab;
  ASSERT_EQ(t.sgSongTitles->rowCount(), 2);
  EXPECT_EQ(t.lblSongTitleCnt->text(), "2");
  EXPECT_EQ(p.Cell(0, scExists), kSongYes);
  EXPECT_EQ(p.Cell(0, scBefore), "01 - band - rain.mp3");
  EXPECT_EQ(p.Cell(0, scFolder), p.music);

  ASSERT_TRUE(t.chkRunSimulation->isChecked());
  ASSERT_TRUE(t.btnCleanUp->isEnabled());
  t.btnCleanUp->click();
  EXPECT_EQ(p.home.prompts.lastText(), "Song Title Clean-up simulation run completed successfully");
  EXPECT_EQ(p.Cell(0, scAfter), "Band - Rain.MP3");
  EXPECT_EQ(p.Cell(0, scChanged), QString::fromUtf8(kSongChangedMark));
  EXPECT_EQ(p.Cell(1, scChanged), QString());
  EXPECT_TRUE(t.SongTitleSimulationRunComplete);
  EXPECT_TRUE(p.Has("01 - band - rain.mp3"));

  // Unticking the simulation renames the proposals after the question.
  t.chkRunSimulation->setChecked(false);
  p.home.prompts.Queue(true);
  t.btnCleanUp->click();
  EXPECT_EQ(p.home.prompts.shown().at(p.home.prompts.shown().size() - 2).text, kSongStartQuestion);
  EXPECT_EQ(p.home.prompts.lastText(), "Song Title Clean-up completed successfully");
  EXPECT_TRUE(p.Has("Band - Rain.MP3"));
  EXPECT_FALSE(p.Has("01 - band - rain.mp3"));
  EXPECT_EQ(p.Cell(0, scBefore), "Band - Rain.MP3");
  EXPECT_EQ(p.Cell(0, scAfter), QString());
  EXPECT_FALSE(t.SongTitleSimulationRunComplete);
  EXPECT_EQ(p.home.app().fileList->Lines(), QStringList({p.music + "Band - Rain.MP3", p.music + "Band - Sun.MP3"}));
  EXPECT_EQ(t.btnCleanUp->text(), "Start Song Title Clean-up");
  EXPECT_TRUE(t.btnCleanUp->isEnabled());
  EXPECT_FALSE(p.home.app().flags.SongTitleCleanupRunning);
}

// The service's answer for one release, and a cover picture to download.
TEST(SongTitlesTab, OnlineRunTakesTheServicesSpellingYearAndCover) {
  testsupport::HttpTestServer server;
  const QJsonObject release{{"title", "ABBA - Waterloo"},
                            {"thumb", server.Url("/R-90-1.jpg")},
                            {"year", "1974"},
                            {"type", "release"},
                            {"id", 1}};
  const QJsonObject answer{{"pagination", QJsonObject{{"page", 1}, {"urls", QJsonObject{}}}},
                           {"results", QJsonArray{release}}};
  server.ServeText("/database/search", QJsonDocument(answer).toJson(), "application/json");
  QImage picture(20, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "JPG"));
  server.ServeText("/R-1.jpg", jpeg, "image/jpeg");

  // The connection check's page, so the start button is enabled.
  server.ServeText("/home", "<html><head><title>Google</title></head><body></body></html>");

  const QByteArray base = server.BaseUrl().toUtf8();
  const QByteArray ini = "[General]\nAutoUpdate=0\nAutoIECheck=0\n[Services]\nImageSearch=" + base +
                         "/home\nSongService=" + base +
                         "/\n[SongTitleCleanUp]\nVerifySpelling=1\nGetReleaseYear=1\nGetCoverImageURL=1\n"
                         "DownloadCoverImages=1\n";
  Page p({"01 - abba - waterloo.mp3"}, ini);
  TSongTitlesTab& t = *p.tab;
  EXPECT_TRUE(p.home.app().web.Connected());
  ASSERT_TRUE(t.btnCleanUp->isEnabled());
  t.btnCleanUp->click();
  EXPECT_EQ(p.home.prompts.lastText(), "Song Title Clean-up simulation run completed successfully");
  EXPECT_EQ(p.Cell(0, scAfter), "ABBA - Waterloo.MP3");
  EXPECT_EQ(p.Cell(0, scYear), "1974");
  EXPECT_EQ(p.Cell(0, scImgURL), server.Url("/R-1.jpg"));
  // Covers are fetched even in a simulation; the name waits for the real run.
  EXPECT_EQ(p.Cell(0, scImage), kSongYes);
  EXPECT_TRUE(p.Has("01 - abba - waterloo.jpg"));
  const QByteArray cache = p.home.ReadFile("YearData.txt");
  EXPECT_TRUE(cache.contains("ABBA - Waterloo|1974|" + server.Url("/R-1.jpg").toUtf8())) << cache.toStdString();

  t.chkRunSimulation->setChecked(false);
  p.home.prompts.Queue(true);
  t.btnCleanUp->click();
  EXPECT_EQ(p.home.prompts.lastText(), "Song Title Clean-up completed successfully");
  EXPECT_TRUE(p.Has("ABBA - Waterloo.MP3"));
  EXPECT_EQ(QFile(p.music + "ABBA - Waterloo.jpg").size(), jpeg.size());
  EXPECT_EQ(server.CountRequests("/database/search"), 1) << "the real run renames the simulated proposal";
}

TEST(SongTitlesTab, AnEmptyListIsExplainedAndANoAnswerRenamesNothing) {
  Page empty;
  empty.tab->btnCleanUp->click();
  EXPECT_EQ(empty.home.prompts.lastText(), kSongEmptyListMessage);
  EXPECT_EQ(empty.Cell(0, scFolder), "Please browse");

  Page p({"01 - band - rain.mp3"});
  p.tab->chkRunSimulation->setChecked(false);
  p.home.prompts.Queue(false);
  p.tab->btnCleanUp->click();
  EXPECT_EQ(p.home.prompts.lastText(), kSongStartQuestion);
  EXPECT_TRUE(p.Has("01 - band - rain.mp3"));
}

TEST(SongTitlesTab, DoubleClickEditsTitleYearAndAddress) {
  Page p({"01 - band - rain.mp3"});
  TSongTitlesTab& t = *p.tab;
  ScriptedPrompts& prompts = p.home.prompts;
  t.sgSongTitles->setCurrentCell(0, 0);

  auto edit = [&](int column, const QString& answer) {
    t.SongTitleClickCol = column;
    prompts.Queue(answer);
    t.sgSongTitlesDblClick();
  };
  edit(scYear, "1987");
  EXPECT_EQ(p.Cell(0, scYear), "1987");
  edit(scYear, "1899");
  edit(scYear, QString::number(QDate::currentDate().year() + 1));
  EXPECT_EQ(p.Cell(0, scYear), "1987") << "years outside 1900 to this year are ignored";
  EXPECT_EQ(prompts.shown().last().caption, "Release Year");

  edit(scImgURL, "ftp://img.example/a.jpg");
  EXPECT_EQ(prompts.lastText(), "Invalid URL for Cover Image.");
  EXPECT_EQ(p.Cell(0, scImgURL), QString());
  edit(scImgURL, "https://img.example/a.jpg");
  EXPECT_EQ(p.Cell(0, scImgURL), "https://img.example/a.jpg");

  // The title is only edited once there is a proposal.
  const int asked = static_cast<int>(prompts.shown().size());
  t.SongTitleClickCol = scAfter;
  t.sgSongTitlesDblClick();
  EXPECT_EQ(prompts.shown().size(), asked);
  t.PerformCleanupSimulation1Click();
  EXPECT_EQ(p.Cell(0, scAfter), "Band - Rain.MP3");
  edit(scAfter, "01 - band - rain.mp3");
  EXPECT_EQ(p.Cell(0, scChanged), QString()) << "a proposal equal to the name is no change";
  EXPECT_TRUE(p.Has("01 - band - rain.mp3")) << "the single-row simulation renames nothing";
}

TEST(SongTitlesTab, HintsAndTheCoverPreviewFollowTheMouse) {
  Page p({"a.mp3", "b.mp3"});
  TSongTitlesTab& t = *p.tab;
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(p.music + "a.jpg"));
  t.SetRows(::BuildSongTitleGrid(p.home.app().fileList->Lines()));
  QWidget preview;
  QLabel* image = new QLabel(&preview);
  image->resize(197, 197);
  t.SetCoverPreview(&preview, image);

  auto moveTo = [&](QWidget* on, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, at, on->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(on, &move);
  };
  QTableWidget* grid = t.sgSongTitles;
  auto cell = [&](int r, int c) { return grid->visualItemRect(grid->item(r, c)).center(); };
  moveTo(grid->viewport(), cell(0, scImage));
  EXPECT_TRUE(preview.isVisible());
  EXPECT_FALSE(image->pixmap().isNull());
  EXPECT_EQ(preview.pos(), grid->viewport()->mapToGlobal(cell(0, scImage)) + QPoint(-35, 35));
  EXPECT_EQ(QToolTip::text(), "Local Cover Image does exist");
  moveTo(grid->viewport(), cell(1, scImage));
  EXPECT_EQ(QToolTip::text(), "Local Cover Image does not exist");
  moveTo(grid->viewport(), cell(1, scBefore));
  EXPECT_FALSE(preview.isVisible());
  EXPECT_EQ(QToolTip::text(), "b.mp3");
  QHeaderView* header = grid->horizontalHeader();
  moveTo(header->viewport(), QPoint(header->sectionViewportPosition(scExists) + 5, 5));
  EXPECT_EQ(QToolTip::text(), "Local File Exists");
}

TEST(SongTitlesTab, PopupMenuShowsWhatTheSelectionAllows) {
  Page p({"a.mp3", "b.mp3", "c.mp3"});
  TSongTitlesTab& t = *p.tab;
  QFile cover(p.music + "b.jpg");
  ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
  cover.close();
  auto visible = [&] {
    QStringList names;
    for (QAction* a : t.PopupMenu4->actions())
      if (a->isVisible()) names << a->objectName();
    return names;
  };
  t.sgSongTitles->selectRow(0);
  t.PopupMenu4Popup();
  EXPECT_EQ(visible(), QStringList({"PerformCleanupSimulation1"}));

  QList<SongTitleRow> rows = t.Rows();
  rows[1].imageURL = "https://img.example/b.jpg";
  t.SetRows(rows);
  t.sgSongTitles->selectRow(1);
  t.PopupMenu4Popup();
  EXPECT_EQ(visible(), QStringList({"PerformCleanupSimulation1", "OpenImageURLindefaultBrowser1",
                                    "DownloadCoverImageandsavelocally1", "DeletelocalCoverImage1"}));

  t.sgSongTitles->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, scBefore), true);
  t.PopupMenu4Popup();
  EXPECT_EQ(visible(),
            QStringList({"UpdateReleaseYear1", "DownloadCoverImageandsavelocally1", "DeletelocalCoverImage1"}));

  p.home.app().fileList->SetLines({});
  t.PopupMenu4Popup();
  EXPECT_EQ(visible(), QStringList());
}

TEST(SongTitlesTab, OptionRulesAndSavedSettings) {
  Page p;
  TSongTitlesTab& t = *p.tab;
  t.chkSongTitleExtLower->setChecked(true);
  EXPECT_FALSE(t.chkSongTitleExtUpper->isChecked());
  t.chkSongTitleExtUpper->setChecked(true);
  EXPECT_FALSE(t.chkSongTitleExtLower->isChecked());
  t.chkSongTitlesTitleCase->setChecked(false);
  EXPECT_FALSE(t.chkSongTitlesTitleCaseExceptions->isEnabled());
  t.chkSongTitlesTitleCase->setChecked(true);
  EXPECT_TRUE(t.chkSongTitlesTitleCaseExceptions->isEnabled());

  t.chkSongTitlesMoveFeat->setChecked(false);
  t.radSongTitleRelYearInDecade->setChecked(true);
  t.btnSaveSongTitleSettings->click();
  const SongTitleSettings s = p.home.app().settings.LoadSongTitles();
  EXPECT_FALSE(s.MoveFeaturedArtists);
  EXPECT_TRUE(s.ForceExtToUpperCase);
  EXPECT_EQ(s.MoveTracksOption, MoveTracks::YearInDecade);
  EXPECT_EQ(s, t.CurrentOptions());

  // The page picture, for a look at it (QUILLON_SHOTS=<folder>).
  const QString shots = qEnvironmentVariable("QUILLON_SHOTS");
  if (!shots.isEmpty()) {
    Page full({"01 - band - rain feat. anna.mp3", "band - sun.mp3", "Band - Wind.MP3"});
    full.tab->btnCleanUp->click();
    QDir().mkpath(shots);
    full.tab->grab().save(shots + "/song-titles.png");
  }
}

// The "Song Titles / Covers" page driven as a user drives it: the grid from
// the file list, a simulation and the renames after it, the grid's edits and
// its popup menu.

#include "songs/ui/songtitlestab.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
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
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "app/tfrmmain.h"
#include "support/child.h"
#include "support/httpserver.h"
#include "support/testsupport.h"

namespace {

// Offline options, so that no step of the page asks the network.
constexpr const char* kOfflineIni =
    "[General]\nAutoUpdate=0\nAutoIECheck=0\n"
    "[SongTitleCleanUp]\nVerifySpelling=0\nGetReleaseYear=0\nGetCoverImageURL=0\nDownloadCoverImages=0\n";

// Builds one song-titles page over a fresh temporary home. The constructor writes the options
// file, copies a silent MP3 fixture into a music folder under each given name, and puts those full
// paths in the file list. It then makes, loads, sizes, shows and opens the page the way the main
// window would. The tab member is declared after the home member, so it is destroyed first, while
// the home it was built on still exists.
struct Page {
  // Holds the temporary folder, the scripted prompts and the app state that every test reads back.
  TempHome home;
  std::unique_ptr<TSongTitlesTab> tab;
  // Ends in "/", so a file name can be appended directly, as the file list lines and the folder
  // column expect.
  QString music;

  explicit Page(const QStringList& tracks = {}, const QByteArray& ini = kOfflineIni) {
    // The options file is written before the app state and the page are made, so it is what they
    // find.
    home.WriteFile("quillon.ini", ini);
    music = home.root() + "music/";
    QDir().mkpath(music);
    QStringList lines;
    for (const QString& t : tracks) {
      // Every track is the same fixture; only the file name differs. The permissions call then
      // makes each copy readable and writable by its owner, whatever the fixture's own permissions
      // are.
      QFile::copy(FixturePath("tagging/silence.mp3"), music + t);
      QFile::setPermissions(music + t, QFile::ReadOwner | QFile::WriteOwner);
      lines << music + t;
    }
    // The file list takes full paths, one per track, in the order given.
    AppState& app = home.app();
    app.LoadRuleLists();
    app.fileList->SetLines(lines);
    // With this flag set, opening the tab builds the grid again from the file list. The hint test
    // sets it again before rebuilding.
    app.BrowseVisitedSongTitles = true;
    tab = std::make_unique<TSongTitlesTab>(app);
    tab->LoadSettings();
    tab->resize(700, 560);
    tab->show();
    // Fills the grid just as opening the tab does; without this call the grid would not have been
    // built from the file list.
    tab->TabShown();
  }
  // A cell without an item reads as an empty string, so tests can compare unset cells with
  // QString().
  QString Cell(int row, int column) const {
    const QTableWidgetItem* item = Child<QTableWidget>(*tab, "sgSongTitles")->item(row, column);
    return item ? item->text() : QString();
  }
  // Tells whether a rename happened by checking for the file in the music folder.
  bool Has(const QString& name) const { return QFileInfo::exists(music + name); }
  QTableWidget* Grid() const { return Child<QTableWidget>(*tab, "sgSongTitles"); }
  // A double-click on a cell: the click places the grid on the cell, the
  // second click is the grid's double-click signal.
  void DoubleClick(int row, int column) const {
    // The scroll keeps the cell's rectangle inside the viewport, so the click lands on that cell.
    QTableWidget* grid = Grid();
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    // The double-click is not synthesised as mouse events; the signal is emitted directly, so only
    // the page's handler runs.
    emit grid->cellDoubleClicked(row, column);
  }
  // Opens the grid's popup menu (on the selected rows) and closes it again.
  void OpenPopupMenu() const {
    // The point is arbitrary because the menu works on the selected rows. After hiding, the
    // actions keep the visibility they were given on opening, and that is what the popup test
    // reads.
    emit Grid()->customContextMenuRequested(QPoint(5, 5));
    Child<QMenu>(*tab, "PopupMenu4")->hide();
  }
};

}  // namespace

// The simulation's state is not on the screen; the test reads it here.
struct SongTitlesTabProbe {
  // True after a simulation run; the first test shows it turns false again once the real clean-up
  // has renamed the files.
  static bool SimulationComplete(const TSongTitlesTab& t) { return t.SongTitleSimulationRunComplete; }
};

namespace {}  // namespace

TEST(SongTitlesTab, SimulationThenCleanUpRenamesTheProposedNames) {
  // The first name has a track number and lower case, so it gets a proposal. The second is already
  // clean and gets none.
  Page p({"01 - band - rain.mp3", "Band - Sun.MP3"});
  TSongTitlesTab& t = *p.tab;
  auto* btnCleanUp = Child<QPushButton>(t, "btnCleanUp");
  ASSERT_EQ(Child<QTableWidget>(t, "sgSongTitles")->rowCount(), 2);
  EXPECT_EQ(Child<QLabel>(t, "lblSongTitleCnt")->text(), "2");
  // The existence column holds the yes mark, because the copy is on disk.
  EXPECT_EQ(p.Cell(0, scExists), kSongYes);
  EXPECT_EQ(p.Cell(0, scBefore), "01 - band - rain.mp3");
  EXPECT_EQ(p.Cell(0, scFolder), p.music);

  // The offline options leave the simulation ticked, so the first click only proposes names.
  ASSERT_TRUE(Child<QCheckBox>(t, "chkRunSimulation")->isChecked());
  ASSERT_TRUE(btnCleanUp->isEnabled());
  btnCleanUp->click();
  EXPECT_EQ(p.home.prompts.lastText(), "Song Title Clean-up simulation run completed successfully");
  // The proposal drops "01 - ", capitalises the words and writes the extension as ".MP3".
  EXPECT_EQ(p.Cell(0, scAfter), "Band - Rain.MP3");
  EXPECT_EQ(p.Cell(0, scChanged), QString::fromUtf8(kSongChangedMark));
  // The already clean name gets no changed mark.
  EXPECT_EQ(p.Cell(1, scChanged), QString());
  EXPECT_TRUE(SongTitlesTabProbe::SimulationComplete(t));
  // A simulation renames nothing on disk.
  EXPECT_TRUE(p.Has("01 - band - rain.mp3"));

  // Unticking the simulation renames the proposals after the question.
  Child<QCheckBox>(t, "chkRunSimulation")->setChecked(false);
  // Answers yes to the question that comes before a real run.
  p.home.prompts.Queue(true);
  btnCleanUp->click();
  // The start question is the second-to-last prompt; the completion message comes after it.
  EXPECT_EQ(p.home.prompts.shown().at(p.home.prompts.shown().size() - 2).text, kSongStartQuestion);
  EXPECT_EQ(p.home.prompts.lastText(), "Song Title Clean-up completed successfully");
  EXPECT_TRUE(p.Has("Band - Rain.MP3"));
  EXPECT_FALSE(p.Has("01 - band - rain.mp3"));
  // The grid is rebuilt from the renamed files, so the new name moves to the before column and the
  // proposal is cleared.
  EXPECT_EQ(p.Cell(0, scBefore), "Band - Rain.MP3");
  EXPECT_EQ(p.Cell(0, scAfter), QString());
  EXPECT_FALSE(SongTitlesTabProbe::SimulationComplete(t));
  // The file list is rewritten with the new names and keeps its order.
  EXPECT_EQ(p.home.app().fileList->Lines(), QStringList({p.music + "Band - Rain.MP3", p.music + "Band - Sun.MP3"}));
  EXPECT_EQ(btnCleanUp->text(), "Start Song Title Clean-up");
  EXPECT_TRUE(btnCleanUp->isEnabled());
  // The running flag is cleared once the run ends.
  EXPECT_FALSE(p.home.app().flags.SongTitleCleanupRunning);
}

// The service's answer for one release, and a cover picture to download.
TEST(SongTitlesTab, OnlineRunTakesTheServicesSpellingYearAndCover) {
  testsupport::HttpTestServer server;
  // The thumbnail is a size-90 address. The lookup removes its "R-90-" size part, so "/R-90-1.jpg"
  // becomes "/R-1.jpg", and the picture is served there.
  const QJsonObject release{{"title", "ABBA - Waterloo"},
                            {"thumb", server.Url("/R-90-1.jpg")},
                            {"year", "1974"},
                            {"type", "release"},
                            {"id", 1}};
  const QJsonObject answer{{"pagination", QJsonObject{{"page", 1}, {"urls", QJsonObject{}}}},
                           {"results", QJsonArray{release}}};
  server.ServeText("/database/search", QJsonDocument(answer).toJson(), "application/json");
  // A real JPEG, encoded in memory, so the download can later be compared with it by size.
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
  // Both services point at the local server, so the online run never leaves the machine.
  const QByteArray ini = "[General]\nAutoUpdate=0\nAutoIECheck=0\n[Services]\nImageSearch=" + base +
                         "/home\nSongService=" + base +
                         "/\n[SongTitleCleanUp]\nVerifySpelling=1\nGetReleaseYear=1\nGetCoverImageURL=1\n"
                         "DownloadCoverImages=1\n";
  Page p({"01 - abba - waterloo.mp3"}, ini);
  TSongTitlesTab& t = *p.tab;
  auto* btnCleanUp = Child<QPushButton>(t, "btnCleanUp");
  // The connection check has already succeeded against "/home" by the time the page is open.
  EXPECT_TRUE(p.home.app().web.Connected());
  ASSERT_TRUE(btnCleanUp->isEnabled());
  btnCleanUp->click();
  EXPECT_EQ(p.home.prompts.lastText(), "Song Title Clean-up simulation run completed successfully");
  EXPECT_EQ(p.Cell(0, scAfter), "ABBA - Waterloo.MP3");
  EXPECT_EQ(p.Cell(0, scYear), "1974");
  EXPECT_EQ(p.Cell(0, scImgURL), server.Url("/R-1.jpg"));
  // Covers are fetched even in a simulation; the name waits for the real run.
  EXPECT_EQ(p.Cell(0, scImage), kSongYes);
  // The cover is saved beside the track, under the track's current name with ".jpg".
  EXPECT_TRUE(p.Has("01 - abba - waterloo.jpg"));
  // The cache keeps the service's spelling together with the year and the rewritten cover address.
  const QByteArray cache = p.home.ReadFile("YearData.txt");
  EXPECT_TRUE(cache.contains("ABBA - Waterloo|1974|" + server.Url("/R-1.jpg").toUtf8())) << cache.toStdString();

  Child<QCheckBox>(t, "chkRunSimulation")->setChecked(false);
  p.home.prompts.Queue(true);
  btnCleanUp->click();
  EXPECT_EQ(p.home.prompts.lastText(), "Song Title Clean-up completed successfully");
  EXPECT_TRUE(p.Has("ABBA - Waterloo.MP3"));
  // The real run renames the cover along with the track, and the file has the served size.
  EXPECT_EQ(QFile(p.music + "ABBA - Waterloo.jpg").size(), jpeg.size());
  EXPECT_EQ(server.CountRequests("/database/search"), 1) << "the real run renames the simulated proposal";
}

TEST(SongTitlesTab, AnEmptyListIsExplainedAndANoAnswerRenamesNothing) {
  // With no tracks, the clean-up button only explains that the list is empty.
  Page empty;
  Child<QPushButton>(*empty.tab, "btnCleanUp")->click();
  EXPECT_EQ(empty.home.prompts.lastText(), kSongEmptyListMessage);
  // Even with an empty list, the grid keeps a first row whose folder cell asks the user to browse.
  EXPECT_EQ(empty.Cell(0, scFolder), "Please browse");

  Page p({"01 - band - rain.mp3"});
  Child<QCheckBox>(*p.tab, "chkRunSimulation")->setChecked(false);
  // A no to the start question stops the run before any rename.
  p.home.prompts.Queue(false);
  Child<QPushButton>(*p.tab, "btnCleanUp")->click();
  EXPECT_EQ(p.home.prompts.lastText(), kSongStartQuestion);
  EXPECT_TRUE(p.Has("01 - band - rain.mp3"));
}

TEST(SongTitlesTab, DoubleClickEditsTitleYearAndAddress) {
  Page p({"01 - band - rain.mp3"});
  TSongTitlesTab& t = *p.tab;
  ScriptedPrompts& prompts = p.home.prompts;
  // Makes row 0 current, as a user's first click would.
  Child<QTableWidget>(t, "sgSongTitles")->setCurrentCell(0, 0);
  // Queues the answer the edit prompt will take, then double-clicks the cell.
  auto edit = [&](int column, const QString& answer) {
    prompts.Queue(answer);
    p.DoubleClick(0, column);
  };
  edit(scYear, "1987");
  EXPECT_EQ(p.Cell(0, scYear), "1987");
  edit(scYear, "1899");
  // For example, with the current year 2026, "2027" is refused just as "1899" is.
  edit(scYear, QString::number(QDate::currentDate().year() + 1));
  EXPECT_EQ(p.Cell(0, scYear), "1987") << "years outside 1900 to this year are ignored";
  EXPECT_EQ(prompts.shown().last().caption, "Release Year");

  // A scheme other than http or https is refused with a message, and the cell stays empty.
  edit(scImgURL, "ftp://img.example/a.jpg");
  EXPECT_EQ(prompts.lastText(), "Invalid URL for Cover Image.");
  EXPECT_EQ(p.Cell(0, scImgURL), QString());
  edit(scImgURL, "https://img.example/a.jpg");
  EXPECT_EQ(p.Cell(0, scImgURL), "https://img.example/a.jpg");

  // The title is only edited once there is a proposal.
  const int asked = static_cast<int>(prompts.shown().size());
  p.DoubleClick(0, scAfter);
  EXPECT_EQ(prompts.shown().size(), asked);
  Child<QAction>(t, "PerformCleanupSimulation1")->trigger();
  EXPECT_EQ(p.Cell(0, scAfter), "Band - Rain.MP3");
  // Typing back the file's own name leaves nothing to rename.
  edit(scAfter, "01 - band - rain.mp3");
  EXPECT_EQ(p.Cell(0, scChanged), QString()) << "a proposal equal to the name is no change";
  EXPECT_TRUE(p.Has("01 - band - rain.mp3")) << "the single-row simulation renames nothing";
}

TEST(SongTitlesTab, HintsAndTheCoverPreviewFollowTheMouse) {
  Page p({"a.mp3", "b.mp3"});
  TSongTitlesTab& t = *p.tab;
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  // Only row 0 gets a local cover, so the two image cells give different hints.
  ASSERT_TRUE(picture.save(p.music + "a.jpg"));
  p.home.app().BrowseVisitedSongTitles = true;  // the grid is built again from the files
  t.TabShown();
  QWidget preview;
  QLabel* image = new QLabel(&preview);
  image->resize(197, 197);
  // The page moves this widget and fills the label; the test owns both.
  t.SetCoverPreview(&preview, image);

  // Sends the move event directly to the widget; the real cursor is not used.
  auto moveTo = [&](QWidget* on, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, at, on->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(on, &move);
  };
  QTableWidget* grid = Child<QTableWidget>(t, "sgSongTitles");
  auto cell = [&](int r, int c) { return grid->visualItemRect(grid->item(r, c)).center(); };
  moveTo(grid->viewport(), cell(0, scImage));
  EXPECT_TRUE(preview.isVisible());
  EXPECT_FALSE(image->pixmap().isNull());
  // The preview is placed 35 pixels left of and 35 below the pointer's global position.
  EXPECT_EQ(preview.pos(), grid->viewport()->mapToGlobal(cell(0, scImage)) + QPoint(-35, 35));
  EXPECT_EQ(QToolTip::text(), "Local Cover Image does exist");
  moveTo(grid->viewport(), cell(1, scImage));
  EXPECT_EQ(QToolTip::text(), "Local Cover Image does not exist");
  // Outside the image column the preview hides, and the hint is the cell's text.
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
  // An empty b.jpg counts as a local cover for row 1.
  QFile cover(p.music + "b.jpg");
  ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
  cover.close();
  auto visible = [&] {
    QStringList names;
    for (QAction* a : Child<QMenu>(t, "PopupMenu4")->actions())
      if (a->isVisible()) names << a->objectName();
    return names;
  };
  Child<QTableWidget>(t, "sgSongTitles")->selectRow(0);
  p.OpenPopupMenu();
  // One row with no address and no cover only allows a simulation of that row.
  EXPECT_EQ(visible(), QStringList({"PerformCleanupSimulation1"}));

  p.home.prompts.Queue(QString("https://img.example/b.jpg"));
  // Gives row 1 an address, so opening and downloading the address become possible.
  p.DoubleClick(1, scImgURL);
  ASSERT_EQ(p.Cell(1, scImgURL), "https://img.example/b.jpg");
  Child<QTableWidget>(t, "sgSongTitles")->selectRow(1);
  p.OpenPopupMenu();
  EXPECT_EQ(visible(), QStringList({"PerformCleanupSimulation1", "OpenImageURLindefaultBrowser1",
                                    "DownloadCoverImageandsavelocally1", "DeletelocalCoverImage1"}));

  // Selects rows 0 to 2, which changes which actions are shown: the simulation and address actions
  // go, and updating the year appears.
  Child<QTableWidget>(t, "sgSongTitles")->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, scBefore), true);
  p.OpenPopupMenu();
  EXPECT_EQ(visible(),
            QStringList({"UpdateReleaseYear1", "DownloadCoverImageandsavelocally1", "DeletelocalCoverImage1"}));

  // With an empty file list, every action is hidden.
  p.home.app().fileList->SetLines({});
  p.OpenPopupMenu();
  EXPECT_EQ(visible(), QStringList());
}

TEST(SongTitlesTab, OptionRulesAndSavedSettings) {
  Page p;
  TSongTitlesTab& t = *p.tab;
  // The lower-case and upper-case extension boxes exclude each other.
  Child<QCheckBox>(t, "chkSongTitleExtLower")->setChecked(true);
  EXPECT_FALSE(Child<QCheckBox>(t, "chkSongTitleExtUpper")->isChecked());
  Child<QCheckBox>(t, "chkSongTitleExtUpper")->setChecked(true);
  EXPECT_FALSE(Child<QCheckBox>(t, "chkSongTitleExtLower")->isChecked());
  // The title-case exceptions only apply while title case is ticked.
  Child<QCheckBox>(t, "chkSongTitlesTitleCase")->setChecked(false);
  EXPECT_FALSE(Child<QCheckBox>(t, "chkSongTitlesTitleCaseExceptions")->isEnabled());
  Child<QCheckBox>(t, "chkSongTitlesTitleCase")->setChecked(true);
  EXPECT_TRUE(Child<QCheckBox>(t, "chkSongTitlesTitleCaseExceptions")->isEnabled());

  Child<QCheckBox>(t, "chkSongTitlesMoveFeat")->setChecked(false);
  Child<QRadioButton>(t, "radSongTitleRelYearInDecade")->setChecked(true);
  Child<QPushButton>(t, "btnSaveSongTitleSettings")->click();
  // Read back from the saved settings, not from the page.
  const SongTitleSettings s = p.home.app().settings.LoadSongTitles();
  EXPECT_FALSE(s.MoveFeaturedArtists);
  EXPECT_TRUE(s.ForceExtToUpperCase);
  EXPECT_EQ(s.MoveTracksOption, MoveTracks::YearInDecade);
  // A page opened afterwards shows every option as it was saved.
  TSongTitlesTab reopened(p.home.app());
  reopened.LoadSettings();
  // Compares every named checkable button, so a newly added option is covered without changing the
  // test.
  for (const QAbstractButton* box : t.findChildren<QAbstractButton*>()) {
    if (!box->isCheckable() || box->objectName().isEmpty()) continue;
    EXPECT_EQ(Child<QAbstractButton>(reopened, qPrintable(box->objectName()))->isChecked(), box->isChecked())
        << box->objectName();
  }

  // The page picture, for a look at it (QUILLON_SHOTS=<folder>).
  const QString shots = qEnvironmentVariable("QUILLON_SHOTS");
  // The picture is only made when the variable names a folder.
  if (!shots.isEmpty()) {
    Page full({"01 - band - rain feat. anna.mp3", "band - sun.mp3", "Band - Wind.MP3"});
    Child<QPushButton>(*full.tab, "btnCleanUp")->click();
    QDir().mkpath(shots);
    full.tab->grab().save(shots + "/song-titles.png");
  }
}

// In the main window at its opening size the grid's captions and the file
// names can be read: no column is cut to "..." but the folder (cut in its
// middle, the whole path as its hint), and no scroll bar hides a column.
// QUILLON_SHOTS=<folder> saves a picture of the page.
TEST(SongTitlesTab, ColumnsShowCaptionsAndNamesAtTheOpeningSize) {
  TempHome home;
  home.WriteFile("quillon.ini", kOfflineIni);
  // A deep folder with spaces and brackets, so the folder column has to be cut.
  const QString folder = home.root() + "music/Various Artists/Greatest Hits Of The Eighties (Disc 2)/";
  QDir().mkpath(folder);
  const QStringList names = {"01 - simple minds - alive.mp3", "02 - tears for fears - shout.mp3",
                             "03 - a-ha - take on me.mp3", "04 - anna - rain.mp3"};
  QStringList lines;
  for (const QString& n : names) {
    // The file is written through its path relative to the home root.
    home.WriteFile(QDir(home.root()).relativeFilePath(folder + n), "x");
    lines << folder + n;
  }
  AppState& app = home.app();
  TfrmMain w(app);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Every width below is measured at this opening size.
  ASSERT_EQ(w.size(), QSize(727, 692));
  app.fileList->SetLines(lines);
  Child<QTabWidget>(w, "PageControl2")->setCurrentIndex(1);
  auto* pages = Child<QTabWidget>(w, "PageControl3");
  // Switching to another inner page first, with events processed in between, makes page 3 a real
  // change of page when it is shown.
  pages->setCurrentIndex(0);
  QApplication::processEvents();
  pages->setCurrentIndex(3);
  QApplication::processEvents();
  QTableWidget* grid = Child<QTableWidget>(w, "sgSongTitles");
  ASSERT_EQ(grid->rowCount(), names.size());
  if (const QString dir = qEnvironmentVariable("QUILLON_SHOTS"); !dir.isEmpty()) {
    QDir().mkpath(dir);
    w.grab().save(dir + "/song-titles.png");
  }

  // The captions are measured in bold.
  QFont bold = grid->horizontalHeader()->font();
  bold.setBold(true);
  const QFontMetrics header(bold), cells(grid->font());
  // A column passes when it ends inside the viewport and is at least its caption's width plus 8
  // pixels.
  auto expectCaptionsShown = [&](const char* when) {
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << when;
    for (int c = 0; c < scColumnCount; ++c) {
      const QString caption = SongTitleHeaders().at(c);
      EXPECT_LE(grid->columnViewportPosition(c) + grid->columnWidth(c), grid->viewport()->width())
          << caption.toStdString() << " " << when;
      EXPECT_GE(grid->columnWidth(c), header.horizontalAdvance(caption) + 8) << caption.toStdString() << " " << when;
    }
    // The year column holds four digits plus the same 8 pixels.
    EXPECT_GE(grid->columnWidth(scYear), cells.horizontalAdvance("2026") + 8) << when;
  };
  expectCaptionsShown("before a simulation");
  // Before a simulation the names have the room of the proposals too.
  for (const QString& n : names)
    EXPECT_GE(grid->columnWidth(scBefore), cells.horizontalAdvance(n) + 8) << n.toStdString();

  Child<QPushButton>(w, "btnCleanUp")->click();
  // The fourth name loses its track number, which shows that the simulation ran.
  ASSERT_EQ(grid->item(3, scAfter)->text(), "Anna - Rain.MP3");
  if (const QString dir = qEnvironmentVariable("QUILLON_SHOTS"); !dir.isEmpty())
    w.grab().save(dir + "/song-titles-simulated.png");
  expectCaptionsShown("after a simulation");
  for (int r = 0; r < names.size(); ++r) {
    EXPECT_GE(grid->columnWidth(scBefore), cells.horizontalAdvance(grid->item(r, scBefore)->text()) + 8) << r;
    EXPECT_GE(grid->columnWidth(scAfter), cells.horizontalAdvance(grid->item(r, scAfter)->text()) + 8) << r;
  }

  // The folder's whole path is its hint.
  const QPoint at = grid->visualItemRect(grid->item(1, scFolder)).center();
  QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &move);
  EXPECT_EQ(QToolTip::text(), folder);
}

// The "About" images tab driven as a person would: the Detail page against a
// local stand-in of the movie site, and the movie list with its runs.
//
// QUILLON_SHOTS=<folder> also saves pictures of both pages there.

#include "movies/ui/abouttab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>

#include "aboutimages/ui/abouttemplatelist.h"
#include "moviepages.h"
#include "support/child.h"
#include "support/httpserver.h"
#include "support/testdata.h"
#include "support/testsupport.h"

using namespace movies;

namespace {

QByteArray PosterJpeg() {
  QImage img(200, 300, QImage::Format_RGB888);
  img.fill(QColor(30, 60, 120));
  for (int y = 0; y < 300; y += 5) img.setPixelColor((y * 3) % 200, y, Qt::white);
  return JpegBytes(img);
}

// Creates the folder and saves a grab only when QUILLON_SHOTS is set. Otherwise it returns at once
// and normal runs write no files.
void Shot(QWidget* w, const QString& name) {
  const QString dir = qEnvironmentVariable("QUILLON_SHOTS");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  w->grab().save(dir + "/" + name + ".png");
}

// Members are declared home, server, tab, so the tab is destroyed first and the server and the
// TempHome outlive it.
struct Tab {
  TempHome home;
  testsupport::HttpTestServer server;
  std::unique_ptr<TAboutImagesTab> tab;

  Tab() {
    // The settings file naming the local server as movie site is written before the app state is
    // taken and the tab loads its settings, so later searches reach this server.
    home.WriteFile("quillon.ini", ("[Services]\nMovieSite=" + server.BaseUrl() + "\n").toUtf8());
    AppState& app = home.app();
    app.web.timeoutMs = 5000;
    // A green lamp marks the connection as up. The Detail test later turns it red to show that
    // nothing is then fetched.
    app.web.SetLamp(Lamp::Green, "Connected");
    tab = std::make_unique<TAboutImagesTab>(app);
    tab->resize(720, 600);
    tab->LoadSettings();
    tab->show();
    // Pictures come from the local site only.
    tab->searchPosters = [this](bool, MovieDetail& d) {
      d.PosterUrl = server.Url("/poster.jpg");
      d.Poster = DownloadFittedPicture(d.PosterUrl, 5000);
      d.CurrPosterImage = !d.Poster.isNull();
    };
    // Background search does nothing, so no background picture is looked up anywhere.
    tab->searchBackgrounds = [](bool, MovieDetail&) {};
    server.ServeText("/poster.jpg", PosterJpeg(), "image/jpeg");
  }
  // Answers are queued in the order the tab asks for them. lastText is the most recent message
  // shown, and shown holds every prompt so far.
  ScriptedPrompts& prompts() { return home.prompts; }
};

}  // namespace

TEST(AboutTabDetail, SearchChooseAndSave) {
  REQUIRE_SAVED_PAGES();
  Tab t;
  t.server.ServeText("/find", SavedMoviePage("imdb-search/find_archer_2021-08_findList-result_text.html").toUtf8());
  t.server.ServeText("/title/tt1486217/", SavedMoviePage("imdb-title/tt1486217_2022-03_react-nextdata.html").toUtf8());
  TAboutImagesTab& tab = *t.tab;
  auto* lblImdbID = Child<QLabel>(tab, "lblImdbID");
  auto* cmbMovieResults = Child<QComboBox>(tab, "cmbMovieResults");
  auto* btnCreateAboutImage = Child<QPushButton>(tab, "btnCreateAboutImage");
  Child<QTabWidget>(tab, "PageControl4")->setCurrentIndex(1);

  // The two search fields empty each other; Search follows the typed text.
  QTest::keyClicks(Child<QLineEdit>(tab, "edtIMDBID"), "123");
  QTest::keyClicks(Child<QLineEdit>(tab, "edtSearch"), "archer");
  EXPECT_TRUE(Child<QLineEdit>(tab, "edtIMDBID")->text().isEmpty());
  EXPECT_TRUE(Child<QPushButton>(tab, "btnSearchMovie")->isEnabled());

  QTest::keyClick(Child<QLineEdit>(tab, "edtSearch"), Qt::Key_Return);  // Enter searches
  // Entry 0 is the skip entry, so a count above 2 means several real results.
  ASSERT_GT(cmbMovieResults->count(), 2);
  EXPECT_EQ(cmbMovieResults->itemText(0), kSkipThisMovie);
  EXPECT_EQ(t.server.Requests().last().query, "s=tt&q=archer");

  // Opening the list selects "SKIP THIS MOVIE"; choosing it only re-enables the page.
  auto* results = cmbMovieResults;
  results->showPopup();
  results->hidePopup();
  EXPECT_EQ(results->currentIndex(), 0);
  // A current file is set by hand so that choosing the skip entry can be seen to clear it.
  Child<QLabel>(tab, "lblCurrFile")->setText("/films/x.avi");
  emit cmbMovieResults->activated(0);
  EXPECT_TRUE(Child<QLabel>(tab, "lblCurrFile")->text().isEmpty());
  EXPECT_TRUE(t.prompts().shown().isEmpty());

  // A real choice asks for the output folder and writes everything there.
  const QString out = t.home.path("out");
  QDir().mkpath(out);
  // The next prompt, the folder choice, gets this existing folder.
  t.prompts().Queue(out);
  cmbMovieResults->setCurrentIndex(1);
  emit cmbMovieResults->activated(1);
  EXPECT_EQ(Child<QLineEdit>(tab, "edtTitle")->text(), "Archer");
  EXPECT_EQ(lblImdbID->text(), "1486217");
  EXPECT_EQ(Child<QLabel>(tab, "lblPosterSize")->text(), "300X450");  // fitted into 300 x 500
  // The About image is named after the chosen result's full title, with its year and type.
  EXPECT_TRUE(QFile::exists(out + "/Archer (2009) (TV Series).jpg"));
  EXPECT_TRUE(QFile::exists(out + "/Folder.jpg"));
  EXPECT_TRUE(QFile::exists(t.home.path("MovieDetail/Archer.txt")));
  // The chosen folder is stored in the general settings as the last About folder.
  EXPECT_EQ(t.home.app().settings.LoadGeneral().LastAboutImgDir, out);
  EXPECT_TRUE(btnCreateAboutImage->isEnabled());
  Shot(&tab, "about-detail");

  // The identifier label points at the title page.
  QEvent enter(QEvent::Enter);
  // The tooltip is set when the mouse enters the label, so an Enter event is sent by hand before
  // reading it.
  QApplication::sendEvent(lblImdbID, &enter);
  EXPECT_EQ(lblImdbID->toolTip(), t.server.BaseUrl() + "/title/tt1486217/");

  // "Re-create Image" draws the edited record again; a folder that is gone is refused.
  Child<QLineEdit>(tab, "edtTitle")->setText("Archer Edited");
  t.prompts().Queue(t.home.path("gone"));
  btnCreateAboutImage->click();
  EXPECT_EQ(t.prompts().lastText(), "The Output Directory does not exist");
  t.prompts().Queue(QVariant());  // cancelled: only the local detail files
  btnCreateAboutImage->click();
  // The local detail file holds the edited title, so the cancelled run still wrote it from the
  // edited fields.
  EXPECT_TRUE(t.home.ReadFile("MovieDetail/Archer.txt").contains("Title=Archer Edited"));

  // Without a connection nothing is fetched.
  t.home.app().web.SetLamp(Lamp::Red, "No Connection");
  // The request count is taken before the click, so the check can show that no request was added.
  const int requests = static_cast<int>(t.server.Requests().size());
  Child<QPushButton>(tab, "btnSearchMovie")->click();
  EXPECT_EQ(t.prompts().lastText(), "There seems to be a problem with the internet connection.");
  EXPECT_EQ(t.server.Requests().size(), requests);
}

TEST(AboutTabBatch, MovieListOptionsAndRecreateRun) {
  Tab t;
  TAboutImagesTab& tab = *t.tab;
  auto* sgImages = Child<QTableWidget>(tab, "sgImages");
  auto* btnRecreateBulkImages = Child<QPushButton>(tab, "btnRecreateBulkImages");
  const QString movie = t.home.WriteFile("films/Full (1999).avi", "m");
  t.home.WriteFile("MovieDetail/Full.txt", "[MovieInfo]\nImdbID=0000001\nTitle=Full\nYear=1999\nPlot=Plot.\n");
  t.home.WriteFile("MovieDetail/Full.jpg", PosterJpeg());
  const QString bare = t.home.WriteFile("films/Bare.avi", "m");
  // The list holds a movie with local detail and poster, a bare movie and a path that does not
  // exist. TabShown turns it into one grid row each.
  t.home.app().fileList->SetLines({movie, bare, "/nowhere/Gone.avi"});
  tab.TabShown();
  ASSERT_EQ(sgImages->rowCount(), 3);
  // The grid's Yes/No cells are padded with leading spaces, and the checks compare the padded
  // text.
  EXPECT_EQ(sgImages->item(0, 2)->text(), " Yes");
  EXPECT_EQ(sgImages->item(2, 4)->text(), "  No");
  EXPECT_EQ(Child<QLabel>(tab, "lblCnt")->text(), "3");
  EXPECT_TRUE(btnRecreateBulkImages->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(tab, "btnCleanupFileNames")->isEnabled());
  EXPECT_EQ(Child<QLabel>(tab, "lblSampleAboutFilename")->text(), "About Image: Tomorrow Never Dies (2004).jpg");
  Shot(&tab, "about-settings");

  // The options rule each other.
  Child<QCheckBox>(tab, "chkRenameSource")->click();
  EXPECT_TRUE(Child<QCheckBox>(tab, "chkCreateFolderEqualToMovieName")->isEnabled());
  EXPECT_EQ(Child<QLabel>(tab, "lblSampleMovieFilename")->text(), "Movie: Tomorrow Never Dies (2004).avi");
  // Turning the movie name off makes the About name editable, and the sample then shows it.
  Child<QCheckBox>(tab, "chkUseMovieName")->click();
  EXPECT_EQ(Child<QLabel>(tab, "lblSampleAboutFilename")->text(), "About Image: About.jpg");
  EXPECT_TRUE(Child<QLineEdit>(tab, "edtAboutFName")->isEnabled());

  // The re-create run: confirmation, per-row log, report.
  t.prompts().Queue(true);   // "Re-create About images?"
  t.prompts().Queue(false);  // the report: do not copy
  btnRecreateBulkImages->click();
  EXPECT_EQ(btnRecreateBulkImages->text(), RunTexts(MovieRun::Recreate).idle);
  // With the movie name off, Full's re-created image is named About.jpg in its own folder.
  EXPECT_TRUE(QFile::exists(t.home.path("films/About.jpg")));
  const QString report = t.prompts().lastText();
  // The two errors are the bare movie, which has neither local data nor a poster, and the missing
  // path.
  EXPECT_TRUE(report.startsWith("2 Error(s) occured while re-creating images")) << report.toStdString();
  EXPECT_TRUE(report.contains("• " + bare +
                              ": About image not re-created - local data file and local poster image "
                              "unavailable."));
  // The running flag is cleared when the run ends, even though rows failed.
  EXPECT_FALSE(t.home.app().flags.RecreateImagesLocalDataRunning);

  // Double-clicking the count label shows the dummy buttons.
  EXPECT_FALSE(Child<QPushButton>(tab, "btnCreateDummies")->isVisible());
  QTest::mouseDClick(Child<QLabel>(tab, "lblCnt"), Qt::LeftButton);
  EXPECT_TRUE(Child<QPushButton>(tab, "btnCreateDummies")->isVisible());
}

TEST(AboutTabBatch, MovieMenuFollowsTheClickedRowAndRenamesWithTheMovie) {
  Tab t;
  TAboutImagesTab& tab = *t.tab;
  auto* mnuRenameFile = Child<QAction>(tab, "mnuRenameFile");
  const QString movie = t.home.WriteFile("films/Old/Old.avi", "m");
  t.home.WriteFile("films/Old/Old.jpg", "about");
  const QString other = t.home.WriteFile("films/Old/Other.avi", "m");
  // Row 0 is a path that does not exist. Rows 1 and 2 share films/Old.
  t.home.app().fileList->SetLines({"/nowhere/Gone.avi", movie, other});
  tab.TabShown();
  // Asks for the menu at the centre of the row's column-5 cell, the column holding the movie path,
  // then hides it, so the enabled items follow the clicked row.
  auto openMenuAt = [&](int row) {
    auto* grid = Child<QTableWidget>(tab, "sgImages");
    emit grid->customContextMenuRequested(grid->visualItemRect(grid->item(row, 5)).center());
    Child<QMenu>(tab, "PopupMenu2")->hide();
  };
  openMenuAt(0);
  // Renaming is disabled for the missing movie and enabled for a real one.
  EXPECT_FALSE(mnuRenameFile->isEnabled());
  openMenuAt(1);
  EXPECT_TRUE(mnuRenameFile->isEnabled());

  // Answers in order: the new base name, then yes to renaming the movie, then yes to its
  // associated files.
  t.prompts().Queue(QString("New"));
  t.prompts().Queue(true);  // rename the movie
  t.prompts().Queue(true);  // and its associated files
  mnuRenameFile->trigger();
  EXPECT_EQ(t.prompts().lastText(), "Associated file rename completed successfully");
  // The About image moved with the movie from Old.jpg to New.jpg, and the grid row now shows the
  // new movie path.
  EXPECT_EQ(t.home.ReadFile("films/Old/New.jpg"), "about");
  EXPECT_FALSE(QFile::exists(t.home.path("films/Old/Old.jpg")));
  EXPECT_EQ(Child<QTableWidget>(tab, "sgImages")->item(1, 5)->text(), t.home.path("films/Old/New.avi"));

  // Renaming the folder moves every movie of it.
  t.prompts().Queue(QString("Renamed"));
  t.prompts().Queue(true);
  Child<QAction>(tab, "mnuRenameParent")->trigger();
  EXPECT_EQ(t.prompts().lastText(), "Rename completed successfully");
  // Both movies under the renamed folder are updated in the list, while the missing path keeps its
  // text.
  EXPECT_EQ(t.home.app().fileList->Lines(), QStringList({"/nowhere/Gone.avi", t.home.path("films/Renamed/New.avi"),
                                                         t.home.path("films/Renamed/Other.avi")}));
}

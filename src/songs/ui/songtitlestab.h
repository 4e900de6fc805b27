#pragma once
// "Song Titles / Covers": the grid of the file list's songs with their
// proposed clean names, the clean-up options and the run that renames the
// files, and the cover and year actions of the grid's popup menu. The logic
// lives in songs/ (songcleanup and the look-up, cache and cover modules).

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "core/ui/tabpage.h"
#include "songs/songcleanup.h"
#include "songs/yearcache.h"

class TSongTitlesTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TSongTitlesTab(AppState& state, QWidget* parent = nullptr);
  void LoadSettings() override;
  void TabShown() override;

  // The borderless cover preview window and its picture (made at start-up).
  void SetCoverPreview(QWidget* window, QLabel* image);

  // Fills the grid from the file list.
  void BuildSongTitleGrid();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend struct SongTitlesTabProbe;  // tests read whether a simulation was completed

  void DisableSongTitleControls();
  void EnableSongTitleControls();
  // The options as the boxes show them.
  SongCleanupOptions CurrentOptions() const;
  const QList<SongTitleRow>& Rows() const { return rows_; }
  // Replaces the rows (and the grid's cells).
  void SetRows(const QList<SongTitleRow>& rows);

  // Handlers.
  void btnCleanUpClick();
  void btnSaveSongTitleSettingsClick();
  void btnSplitToFoldersClick();
  void sgSongTitlesDblClick();
  void PopupMenu4Popup();
  void UpdateReleaseYear1Click();
  void PerformCleanupSimulation1Click();
  void OpenImageURLindefaultBrowser1Click();
  void DownloadCoverImageandsavelocally1Click();
  void DeletelocalCoverImage1Click();

  QTableWidget* sgSongTitles = nullptr;
  QLabel* lblSongTitleCnt = nullptr;
  QGroupBox* grpSongTitleOptions = nullptr;
  QCheckBox* chkSongTitlesRemoveTrackNums = nullptr;
  QCheckBox* chkSongTitlesTitleCase = nullptr;
  QCheckBox* chkSongTitlesTitleCaseExceptions = nullptr;
  QCheckBox* chkSongTitlesReplaceText = nullptr;
  QCheckBox* chkSongTitlesRemoveSpaces = nullptr;
  QCheckBox* chkSongTitlesMoveFeat = nullptr;
  QCheckBox* chkSongTitlesVerifyName = nullptr;
  QCheckBox* chkSongTitlesGetReleaseYear = nullptr;
  QCheckBox* chkSongTitlesGetCoverImageURL = nullptr;
  QCheckBox* chkSongTitlesDownloadCoverImages = nullptr;
  QGroupBox* grpSongTitleExt = nullptr;
  QCheckBox* chkSongTitleExtUpper = nullptr;
  QCheckBox* chkSongTitleExtLower = nullptr;
  QCheckBox* chkRunSimulation = nullptr;
  QPushButton* btnSongTitleCaseExc = nullptr;
  QPushButton* btnSongTitleReplace = nullptr;
  QPushButton* btnSongTitleArtistExc = nullptr;
  QPushButton* btnSaveSongTitleSettings = nullptr;
  QPushButton* btnCleanUp = nullptr;
  QGroupBox* grpMoveTracks = nullptr;
  QRadioButton* radSongTitleRelYear = nullptr;
  QRadioButton* radSongTitleRelDecade = nullptr;
  QRadioButton* radSongTitleRelYearInDecade = nullptr;
  QPushButton* btnSplitToFolders = nullptr;
  QMenu* PopupMenu4 = nullptr;
  QAction* UpdateReleaseYear1 = nullptr;
  QAction* PerformCleanupSimulation1 = nullptr;
  QAction* OpenImageURLindefaultBrowser1 = nullptr;
  QAction* DownloadCoverImageandsavelocally1 = nullptr;
  QAction* DeletelocalCoverImage1 = nullptr;

  bool UpdateSongTitleGrid = true;
  bool SongTitleSimulationRunComplete = false;
  int SongTitleMoveRow = -1, SongTitleMoveCol = -1;
  int SongTitleClickRow = -1, SongTitleClickCol = -1;

  void BuildOptions();
  void BuildActions();
  void SetControlsEnabled(bool on);
  void OnlineOptionToggled(bool checked);
  void ShowRow(int row);
  // Sizes the columns to what they show within the grid's width: the names
  // whole where they fit, the folder with what is left (cut in its middle).
  void FitColumns();
  int TextWidth(int column) const;
  void ShowCount();
  void ShowPleaseBrowse();
  // Data rows that are selected, top to bottom.
  QList<int> SelectedRows() const;
  int CurrentRow() const;
  bool HasRows() const { return !rows_.isEmpty() && app.fileList->ListHasItems(); }
  void GridMouseMove(const QPoint& pos, const QPoint& globalPos);
  void HeaderMouseMove(const QPoint& pos, const QPoint& globalPos);
  void HideCoverPreview();
  SongRunContext MakeRunContext(const SongCleanupOptions& options, const PreparedRules& rules,
                                const SongOnline& online);
  // YearData.txt read for a job; a file that cannot be read is shown and
  // false returned.
  bool LoadCache(songs::YearCache& cache);
  // Writes the renames of a run into the file list, in one go.
  void ApplyRenamesToFileList();
  // The cache entry of a row after its year or address was edited.
  void StoreRowInCache(const SongTitleRow& row);

  QList<SongTitleRow> rows_;
  QList<QPair<QString, QString>> renames_;
  QList<QWidget*> songControls_;
  QWidget* coverWindow_ = nullptr;
  QLabel* coverImage_ = nullptr;
  bool loading_ = false;
  bool toldSkippedLines_ = false;
  int disabled_ = 0;  // nesting of DisableSongTitleControls
};

#pragma once
// "Tag MP3s": ID3 tags from file names.

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "core/ui/tabpage.h"
#include "tagging/tagjob.h"

class TTagTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TTagTab(AppState& state, QWidget* parent = nullptr);
  void LoadSettings() override;
  void TabShown() override;

 private:
  QLineEdit* txtFormat = nullptr;
  QLabel* lblEx = nullptr;
  QLabel* lblFldr = nullptr;  // hidden: folder of the sample
  QPushButton* btnSave = nullptr;

  QLineEdit *txtDefArtist = nullptr, *txtDefTitle = nullptr, *txtDefTrackNr = nullptr, *txtDefAlbum = nullptr,
            *txtDefComment = nullptr;
  QCheckBox *chkDefArtist = nullptr, *chkDefTitle = nullptr, *chkDefTrackNr = nullptr, *chkDefAlbum = nullptr,
            *chkDefComment = nullptr;
  QPushButton* btnSaveDefaults = nullptr;

  QLineEdit *txtArtist = nullptr, *txtTitle = nullptr, *txtTrackNr = nullptr, *txtAlbum = nullptr,
            *txtComment = nullptr;

  QCheckBox* chkFolderForAlbum = nullptr;
  QCheckBox* chkStripArtist = nullptr;
  QCheckBox* chkAlbumReplacements = nullptr;
  QPushButton* btnAlbumReplacements = nullptr;

  QCheckBox *chkV1 = nullptr, *chkV2 = nullptr, *chkClearID3v1Info = nullptr, *chkClearID3v2Info = nullptr;
  QCheckBox* chkIgnoreAttrib = nullptr;

  QPushButton* btnStart = nullptr;
  QPlainTextEdit* Memo4 = nullptr;
  QProgressBar* pb1 = nullptr;
  QLabel *lblResultFileCnt = nullptr, *lblFailedTags = nullptr, *lblDuration = nullptr;

  // The job's settings as the controls show them.
  TagJobSettings CurrentJobSettings() const;

  void BuildControls();
  void txtFormatKeyUp();
  void chkDefArtistClick();
  void chkV1Click();
  void btnSaveClick();
  void btnSaveDefaultsClick();
  void btnAlbumReplacementsClick();
  void btnStartClick();

  // The " Final Result " fields for the sample file.
  void ShowSample(const QString& format);
  // Enables the start button when the list holds an MP3 and a tag box is ticked.
  void ApplyStartRule();
  // Busy (false) or idle (true) state of the tab's controls.
  void SetIdle(bool idle);
  void FollowFolderForAlbum();
  QWidget* BrowseGroup() const;
};

#pragma once
// "CD / DVD Track Titler": the track titles group (Source, Modified) and the
// five step pages. Every action reads Source and writes Modified; the logic
// lives in titles/ (cleanup, titler, reformat, disctracks).

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <functional>

#include "core/ui/tabpage.h"
#include "titles/reformat.h"
#include "titles/titler.h"

class TRadioGroup;

class TTitlerTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TTitlerTab(AppState& state, QWidget* parent = nullptr);
  void LoadSettings() override;

  // The state the window opens in: step 1, Source and Modified empty.
  void ClearTitles();

  // Replaces the modal rule-list manager window (tests).
  std::function<void(TExceptionList)> ManageRules;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The Source and Modified lines as the editors hold them.
  QStringList SourceLines() const;
  QStringList ModifiedLines() const;
  void SetSourceLines(const QStringList& lines);
  // Fills Modified and marks the given ranges in red bold.
  void SetModifiedLines(const QStringList& lines, const QList<HighlightRange>& marks = {});
  // Shows the first Source line as the re-format step's example.
  void RefreshReformatExample();
  // Non-blank Source lines; with warn and none, shows the titler's warning.
  int CountNonBlankLines(bool warn);
  void DisableTitlerControls();
  void EnableTitlerControls();

  // Track titles group.
  QGroupBox* GroupBox4 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;  // Source
  QTextEdit* Memo2 = nullptr;       // Modified
  QLabel* lblCountLeft = nullptr;
  QLabel* lblCountRight = nullptr;
  QPushButton* Button2 = nullptr;   // <<<
  QPushButton* Button24 = nullptr;  // Open
  QPushButton* btnSaveTracks = nullptr;
  QTabWidget* PageControl1 = nullptr;

  // Step 1.
  QPushButton *Button13 = nullptr, *Button4 = nullptr, *Button6 = nullptr, *Button3 = nullptr, *Button7 = nullptr,
              *Button5 = nullptr, *Button34 = nullptr, *Button8 = nullptr, *Button33 = nullptr, *Button38 = nullptr;
  // Step 2.
  QGroupBox *grpReplace = nullptr, *grpAdd = nullptr, *grpEncapsulated = nullptr;
  QLineEdit *edtOld = nullptr, *edtNew = nullptr, *edtAddText = nullptr, *edtEncStart = nullptr, *edtEncEnd = nullptr;
  QCheckBox* chkRepIgnCase = nullptr;
  QRadioButton *radBefore = nullptr, *radAfter = nullptr;
  QPushButton *cmdReplace = nullptr, *Button1 = nullptr, *Button39 = nullptr;
  // Step 3.
  QLineEdit *edtCurrFormat = nullptr, *edtNewFormat = nullptr;
  QCheckBox *chkUpperArtist = nullptr, *chkUpperTitle = nullptr, *chkUpperAlbum = nullptr;
  QCheckBox *chkLowerArtist = nullptr, *chkLowerTitle = nullptr, *chkLowerAlbum = nullptr;
  QLabel *Label40 = nullptr, *Label41 = nullptr;
  QPushButton* Button9 = nullptr;
  // Step 4.
  QGroupBox* grpStep4 = nullptr;
  QLineEdit* edtLocation = nullptr;
  QPushButton *Button10 = nullptr, *Button12 = nullptr, *Button22 = nullptr, *Button23 = nullptr;
  TRadioGroup* rgDVDDecrypt = nullptr;
  QCheckBox *chkDest = nullptr, *chkPCMWAV = nullptr;
  // Step 5.
  QGroupBox* grpStep5 = nullptr;
  TRadioGroup* radCD_DVD = nullptr;
  QPushButton* Button11 = nullptr;

  QString LastCDDVDDir;
  bool ComparingLines = false;

  // Handlers.
  void Button13Click();
  void RunTitlerOp(TitlerOp op);
  void cmdReplaceClick();
  void Button1Click();
  void Button39Click();
  void Button2Click();
  void Button24Click();
  void btnSaveTracksClick();
  void Button9Click();
  void Button10Click();
  void Button11Click();
  void Button12Click();
  void Button22Click();
  void Button23Click();
  void rgDVDDecryptClick();
  // Layout pre-selection from the location field; -1 clears the choice.
  void SelectLayout(int layout);

  QWidget* BuildStep1();
  QWidget* BuildStep2();
  QWidget* BuildStep3();
  QWidget* BuildStep4();
  QWidget* BuildStep5();
  void Memo1Change();
  void Memo2Change();
  void CaseBoxClicked(QCheckBox* box, QCheckBox* other);
  // The re-format step's case boxes.
  ReformatCase CaseOptions() const;
  // Runs an action of the steps between disabling and enabling the controls.
  void RunAction(const std::function<void()>& body);
  QList<QWidget*> TitlerControls() const;

  int disableDepth_ = 0;
  QString openDialogFileName_;
  QString saveDialogFileName_;
};

// Whether a top-level window with this title is open (best effort: only the
// windows this program can see).
bool TopLevelWindowExists(const QString& title);

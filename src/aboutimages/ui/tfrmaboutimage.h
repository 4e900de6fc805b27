/*
 * Declares the About-image designer dialog and TRuler, the pixel ruler drawn along its sample. The
 * dialog keeps its own AboutImageTemplate in work, shows it through the widget pointers below, and
 * keeps the last drawn sample in sample_. Each private handler reacts to one control or mouse
 * action on the sample or the custom picture. app_ and host_ are references taken at construction,
 * so both must outlive the dialog. Every widget pointer starts null, so anything that reads a
 * widget needs that widget created first.
 */
#pragma once
// The "About" image designer: edits a working copy of the selected template
// with a live sample, and saves it to the template's file.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSet>
#include <QSlider>
#include <QSpinBox>

#include "aboutimages/abouttemplate.h"
#include "app/appstate.h"

// Only a reference to it is held (host_), so a declaration is enough here.
class TAboutTemplateList;

// A pixel ruler along the sample, in final-image pixels.
class TRuler : public QWidget {
 public:
  TRuler(Qt::Orientation o, QWidget* parent);
  // Keeps the ratio in scale_ and the length in length_ for paintEvent; at a ratio of 2, each
  // widget pixel stands for two image pixels.
  void SetScale(double imagePixelsPerWidgetPixel, int length);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Qt::Orientation orientation_;
  // These defaults of one and zero hold until SetScale is first called.
  double scale_ = 1;
  int length_ = 0;
};

class TfrmAboutImage : public QDialog {
  Q_OBJECT
 public:
  TfrmAboutImage(AppState& app, TAboutTemplateList& host, QWidget* parent = nullptr);

  bool TemplateModified() const;
  // The last sample drawn, at full size.
  const QImage& Sample() const { return sample_; }
  // Asks when there are unsaved changes; true when the window may close.
  bool CanClose();

  // rng_ is a QRandomGenerator; a fixed seed makes every value drawn from it repeat from one run
  // to the next.
  void SetRandomSeed(quint32 seed) { rng_.seed(seed); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  friend struct DesignerProbe;  // tests read and seed the working copy

  // The working copy and the designer's state.
  AboutImageTemplate work;
  bool DefaultsLoaded = false;
  double ScaleFactor = 1;
  bool AskUseCol = false;
  bool EnablePnlCtrls = false;

  QComboBox* cmbFields = nullptr;
  QCheckBox* chkInclude = nullptr;
  QPushButton* btnDefaults = nullptr;
  QPushButton* btnDefaultsAll = nullptr;
  QGroupBox* rgAspect = nullptr;
  QButtonGroup* aspectButtons = nullptr;
  QGroupBox* gbImage = nullptr;
  QRadioButton* radImage = nullptr;
  QRadioButton* radSolidCol = nullptr;
  QPushButton* btnImg = nullptr;
  QPushButton* btnCol = nullptr;
  QLabel* imgCustom = nullptr;
  QLabel* lblDims = nullptr;
  QLabel* pnlTransCol = nullptr;
  QPushButton* btnTransCol = nullptr;
  QPushButton* btnTransNone = nullptr;
  QGroupBox* gbPosition = nullptr;
  QSlider* tbX = nullptr;
  QSpinBox* valX = nullptr;  // the spin box's arrows are the up-down
  QSlider* tbY = nullptr;
  QSpinBox* valY = nullptr;
  QPushButton* btnUpdPos = nullptr;
  QGroupBox* gbSize = nullptr;
  QSlider* tbWidth = nullptr;
  QSpinBox* valWidth = nullptr;
  QSlider* tbHeight = nullptr;
  QSpinBox* valHeight = nullptr;
  QCheckBox* chkAspect = nullptr;
  QPushButton* btnUpdateSize = nullptr;
  QGroupBox* gbFont = nullptr;
  QLabel* lblFontName = nullptr;
  QLabel* lblFontStyle = nullptr;
  QLabel* lblFontSize = nullptr;
  QPushButton* btnFont = nullptr;
  QPushButton* btnFontCol = nullptr;
  QPushButton* btnFontBGCol = nullptr;
  QPushButton* btnNone = nullptr;
  QLabel* pnlColour = nullptr;
  QLabel* pnlBGColour = nullptr;
  QGroupBox* gbCast = nullptr;
  QSpinBox* valCastMem = nullptr;
  QPushButton* btnUpdateCast = nullptr;
  QGroupBox* gbPanels = nullptr;
  QComboBox* cmbPanel = nullptr;
  QCheckBox* chkIncPanel = nullptr;
  QPushButton* btnAddPanel = nullptr;
  QPushButton* btnDelPanel = nullptr;
  QComboBox* cmbType = nullptr;
  QLabel* pnlPanelCol = nullptr;
  QPushButton* btnPanelCol = nullptr;
  QSlider* tbOpacity = nullptr;
  QSpinBox* valOpacity = nullptr;
  QLabel* pnlBorderCol = nullptr;
  QPushButton* btnBorderCol = nullptr;
  QSpinBox* valBorderWidth = nullptr;
  QSpinBox* valRadius = nullptr;
  QPushButton* btnUpdatePanel = nullptr;
  QWidget* pnlSample = nullptr;
  QLabel* imgBackground = nullptr;
  TRuler* rlrX = nullptr;
  TRuler* rlrY = nullptr;
  QLabel* lblCurrDims = nullptr;
  QLabel* lblMousePos = nullptr;
  QPushButton* cmdSaveCoverConfig = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QLabel* Label2 = nullptr;

  // Handlers.
  void SelectField();
  void UpdateBackgroundImages();
  void DrawSample();
  void SampleMouseMove(int x, int y);  // sample pixels
  void SampleMouseLeave();
  void SampleClick();
  // Takes image pixels, while the mouse handlers take sample or control pixels, so callers convert
  // before hit-testing.
  void HitTestSample(int x, int y);  // image pixels
  void btnUpdPosClick();
  void btnUpdateSizeClick();
  void btnUpdateCastClick();
  void chkIncludeClick();
  void btnFontClick();
  void btnFontColClick();
  void btnFontBGColClick();
  void btnNoneClick();
  void radBackgroundClick();
  void btnColClick();
  void rgAspectClick();
  void btnImgClick();
  void imgCustomMouseMove(int x, int y);  // control pixels
  void imgCustomClick();
  void imgCustomMouseLeave();
  void btnTransColClick();
  void btnTransNoneClick();
  void btnAddPanelClick();
  void cmbPanelChange();
  void LoadPanel();
  void StorePanel();
  void btnDelPanelClick();
  void btnDefaultsAllClick();
  void btnDefaultsClick();
  void cmdSaveCoverConfigClick();
  void BuildControls();
  void ConnectControls();
  int Field() const;
  // Reads cmbFields directly, so it must not be called before that combo box exists; with no
  // current item it returns an empty string.
  QString FieldName() const { return cmbFields->currentText(); }
  void ResetControls();
  void ShowFont(const TemplateFont& f);
  void ShowTransColour();
  void SetSwatch(QLabel* swatch, int colour);
  void SetPanelControlsEnabled(bool on);
  void UpdateFrameControls();
  void ShowCustomPicture(const QImage& img);
  QImage IconPictureForEditing(int icon);
  int PanelNumber() const;
  int ChosenAspect() const;
  void ReportSkippedPanels(const QStringList& panels);
  void ReloadFromFile();

  // Held by reference: the dialog owns neither the application state nor the template list and
  // must be destroyed before either.
  AppState& app_;
  TAboutTemplateList& host_;
  QImage sample_;
  QImage customPicture_;  // the picture imgCustom shows
  // Starts at kNoColour until a colour is shown.
  int shownTransColour_ = kNoColour;
  // A set, so a panel name added more than once is kept only once.
  QSet<QString> reportedPanels_;
  // Default-constructed with Qt's fixed default seed, so without SetRandomSeed each dialog starts
  // the same sequence.
  QRandomGenerator rng_;
  bool closing_ = false;
};

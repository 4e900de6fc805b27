/*
 * Implements the modal About-image designer. It edits `work`, which starts equal to the host
 * list's current template and takes every change until it is saved. cmbFields chooses a field:
 * SelectField first resets every control through ResetControls, then enables and fills only what
 * that field has, and DrawSample renders `work` and shrinks it into the sample label. TRuler marks
 * image pixels along the sample's edges. Panels are edited through cmbPanel: LoadPanel fills the
 * controls while EnablePnlCtrls is set, and StorePanel writes them back as an entry. Saving and
 * restoring defaults both make the host reload the file, and closing compares `work` with the
 * host's template.
 */
#include "aboutimages/ui/tfrmaboutimage.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "aboutimages/aboutdesigner.h"
#include "aboutimages/aboutrender.h"
#include "aboutimages/ui/abouttemplatelist.h"
#include "core/textrules.h"
#include "imaging/imagehelpers.h"
#include "web/web.h"

namespace {

// The sample label's fixed height in widget pixels; the vertical ruler and the drawn sample are
// both scaled to it.
constexpr int kSampleHeight = 394;
// Side length of the square thumbnail imgCustom; mouse positions on it are scaled from this size
// to the picture's pixels.
constexpr int kCustomSize = 62;

QSlider* TrackBar(QWidget* parent, const char* name, Qt::Orientation o = Qt::Horizontal) {
  auto* t = new QSlider(o, parent);
  t->setObjectName(name);
  return t;
}

QSpinBox* ValueEdit(QWidget* parent, const char* name, int min, int max) {
  auto* v = new QSpinBox(parent);
  v->setObjectName(name);
  v->setRange(min, max);
  v->setAccelerated(true);
  return v;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QLabel* Swatch(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setFixedSize(60, 20);
  l->setFrameShape(QFrame::Box);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  return l;
}

// A track bar and its value edit show the same number.
void Mirror(QSlider* t, QSpinBox* v) {
  // No loop arises, because Qt's setValue emits valueChanged only when the value actually changes.
  // A value outside one control's range is clamped by that control, and the clamped number flows
  // back to the other.
  QObject::connect(t, &QSlider::valueChanged, v, &QSpinBox::setValue);
  QObject::connect(v, &QSpinBox::valueChanged, t, &QSlider::setValue);
}

}  // namespace

// ---- ruler -----------------------------------------------------------------

TRuler::TRuler(Qt::Orientation o, QWidget* parent) : QWidget(parent), orientation_(o) {
  // The horizontal ruler is 20 pixels high; the vertical ruler is 26 pixels wide.
  if (o == Qt::Horizontal)
    setFixedHeight(20);
  else
    setFixedWidth(26);
}

void TRuler::SetScale(double imagePixelsPerWidgetPixel, int length) {
  // A non-positive scale becomes 1, since paintEvent divides by scale_.
  scale_ = imagePixelsPerWidgetPixel > 0 ? imagePixelsPerWidgetPixel : 1;
  length_ = length;
  update();
}

void TRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  p.setPen(palette().text().color());
  QFont f = font();
  f.setPixelSize(9);
  p.setFont(f);
  const bool horizontal = orientation_ == Qt::Horizontal;
  // Shifts the horizontal ruler's zero so it lines up with the sample, which starts after the
  // vertical ruler.
  const int offset = horizontal ? 21 : 0;  // the vertical ruler's width in front of the sample
  const QFontMetrics fm(f);
  const int end = horizontal ? width() : height();
  // Ticks every 50 image pixels, numbers every 200. A number runs along the
  // ruler after its tick, or before it where the ruler ends too soon.
  for (int v = 0; v <= int(length_ * scale_); v += 50) {
    const int at = offset + int(v / scale_);
    const int tick = v % 200 == 0 ? 8 : 4;
    if (horizontal)
      p.drawLine(at, height() - tick, at, height());
    else
      p.drawLine(width() - tick, at, width(), at);
    if (v % 200 != 0) continue;
    const QString number = QString::number(v);
    const int length = fm.horizontalAdvance(number);
    // A number goes 2 pixels after its tick if it ends within the ruler; otherwise it goes 2
    // pixels before the tick. This keeps the last number visible.
    const int start = at + 2 + length <= end ? at + 2 : at - 2 - length;
    if (horizontal) {
      p.drawText(start, height() - 9, number);
    } else {
      p.save();
      // The vertical ruler's numbers are rotated 90 degrees, so `start` is measured downward along
      // the ruler and the text runs down it.
      p.translate(width() - 10, start);
      p.rotate(90);
      p.drawText(0, 0, number);
      p.restore();
    }
  }
}

// ---- window ----------------------------------------------------------------

TfrmAboutImage::TfrmAboutImage(AppState& app, TAboutTemplateList& host, QWidget* parent)
    : QDialog(parent), app_(app), host_(host), rng_(QRandomGenerator::securelySeeded()) {
  // rng_ is seeded once and later passed to NewPanel for each added panel.
  setObjectName("TfrmAboutImage");
  setWindowTitle("\"About\" Image Designer (Current selected Template: " + host.SelectedName() + ")");
  setModal(true);
  BuildControls();
  ConnectControls();
  // Must be set before SelectField and DrawSample below, since both read `work`.
  work = host.Current();
  {
    // Blocked so that filling the list and choosing the background field do not draw yet; the
    // single SelectField and DrawSample below do that.
    const QSignalBlocker block(cmbFields);
    cmbFields->addItems(DesignerFieldNames());
    cmbFields->setCurrentIndex(dfBackground);
  }
  lblCurrDims->setText(CurrentDimsText(work.BackGroundAspect));
  SelectField();
  DrawSample();
}

void TfrmAboutImage::BuildControls() {
  auto* root = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  root->addLayout(left);

  auto* fieldRow = new QGridLayout;
  auto* fieldCaption = new QLabel("Choose Field:", this);
  cmbFields = new QComboBox(this);
  cmbFields->setObjectName("cmbFields");
  fieldCaption->setBuddy(cmbFields);
  chkInclude = new QCheckBox("Include Field", this);
  chkInclude->setObjectName("chkInclude");
  btnDefaults = Button(this, "btnDefaults", "Restore Defaults (Selected field)");
  btnDefaultsAll = Button(this, "btnDefaultsAll", "Restore Defaults (All fields)");
  fieldRow->addWidget(fieldCaption, 0, 0);
  fieldRow->addWidget(cmbFields, 0, 1);
  fieldRow->addWidget(chkInclude, 0, 2);
  fieldRow->addWidget(btnDefaults, 1, 0, 1, 2);
  fieldRow->addWidget(btnDefaultsAll, 1, 2);
  left->addLayout(fieldRow);

  // Aspect ratio and picture / colour.
  auto* imageRow = new QHBoxLayout;
  rgAspect = new QGroupBox(" Aspect Ratio ", this);
  rgAspect->setObjectName("rgAspect");
  auto* aspectLayout = new QVBoxLayout(rgAspect);
  // The button ids 0, 1 and 2 are the aspect numbers stored in BackGroundAspect; ChosenAspect and
  // ResetControls rely on this.
  aspectButtons = new QButtonGroup(this);
  const char* ratios[] = {"4:3", "16:9", "16:10"};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(ratios[i], rgAspect);
    r->setObjectName(QString("rgAspect%1").arg(i));
    aspectButtons->addButton(r, i);
    aspectLayout->addWidget(r);
  }
  imageRow->addWidget(rgAspect);

  gbImage = new QGroupBox(" Image ", this);
  gbImage->setObjectName("gbImage");
  auto* imageGrid = new QGridLayout(gbImage);
  radImage = new QRadioButton("Picture", gbImage);
  radImage->setObjectName("radImage");
  radSolidCol = new QRadioButton("Solid Colour", gbImage);
  radSolidCol->setObjectName("radSolidCol");
  btnImg = Button(gbImage, "btnImg", "Change Picture");
  btnCol = Button(gbImage, "btnCol", "Change Colour");
  imgCustom = new QLabel(gbImage);
  imgCustom->setObjectName("imgCustom");
  imgCustom->setFixedSize(kCustomSize, kCustomSize);
  imgCustom->setScaledContents(true);
  imgCustom->setMouseTracking(true);
  // Mouse events on the thumbnail reach eventFilter, which routes them to the imgCustom handlers
  // used to pick a transparency colour.
  imgCustom->installEventFilter(this);
  lblDims = new QLabel(gbImage);
  lblDims->setObjectName("lblDims");
  auto* transCaption = new QLabel("Transparency:", gbImage);
  pnlTransCol = Swatch(gbImage, "pnlTransCol");
  btnTransCol = Button(gbImage, "btnTransCol", "Colour");
  btnTransNone = Button(gbImage, "btnTransNone", "None");
  imageGrid->addWidget(radImage, 0, 0);
  imageGrid->addWidget(btnImg, 0, 1);
  imageGrid->addWidget(imgCustom, 0, 2, 2, 1);
  imageGrid->addWidget(radSolidCol, 1, 0);
  imageGrid->addWidget(btnCol, 1, 1);
  imageGrid->addWidget(lblDims, 2, 2);
  imageGrid->addWidget(transCaption, 2, 0);
  imageGrid->addWidget(pnlTransCol, 2, 1);
  imageGrid->addWidget(btnTransCol, 3, 0);
  imageGrid->addWidget(btnTransNone, 3, 1);
  imageRow->addWidget(gbImage, 1);
  left->addLayout(imageRow);

  // Position and size.
  auto* geometryRow = new QHBoxLayout;
  gbPosition = new QGroupBox(" Position ", this);
  gbPosition->setObjectName("gbPosition");
  auto* posGrid = new QGridLayout(gbPosition);
  tbX = TrackBar(gbPosition, "tbX");
  // These ranges only hold until UpdateBackgroundImages sets every position and size maximum to
  // the canvas size of the chosen aspect.
  valX = ValueEdit(gbPosition, "valX", 0, 1920);
  tbY = TrackBar(gbPosition, "tbY");
  valY = ValueEdit(gbPosition, "valY", 0, 1080);
  btnUpdPos = Button(gbPosition, "btnUpdPos", "Update");
  posGrid->addWidget(new QLabel("X Position:", gbPosition), 0, 0);
  posGrid->addWidget(valX, 0, 1);
  posGrid->addWidget(tbX, 1, 0, 1, 2);
  posGrid->addWidget(new QLabel("Y Position:", gbPosition), 2, 0);
  posGrid->addWidget(valY, 2, 1);
  posGrid->addWidget(tbY, 3, 0, 1, 2);
  posGrid->addWidget(btnUpdPos, 4, 1);
  geometryRow->addWidget(gbPosition);

  gbSize = new QGroupBox(" Dimensions ", this);
  gbSize->setObjectName("gbSize");
  auto* sizeGrid = new QGridLayout(gbSize);
  tbWidth = TrackBar(gbSize, "tbWidth");
  valWidth = ValueEdit(gbSize, "valWidth", 0, 1920);
  tbHeight = TrackBar(gbSize, "tbHeight");
  valHeight = ValueEdit(gbSize, "valHeight", 0, 1080);
  chkAspect = new QCheckBox(" Keep Aspect", gbSize);
  chkAspect->setObjectName("chkAspect");
  btnUpdateSize = Button(gbSize, "btnUpdateSize", "Update");
  sizeGrid->addWidget(new QLabel("Width:", gbSize), 0, 0);
  sizeGrid->addWidget(valWidth, 0, 1);
  sizeGrid->addWidget(tbWidth, 1, 0, 1, 2);
  sizeGrid->addWidget(new QLabel("Height:", gbSize), 2, 0);
  sizeGrid->addWidget(valHeight, 2, 1);
  sizeGrid->addWidget(tbHeight, 3, 0, 1, 2);
  sizeGrid->addWidget(chkAspect, 4, 0);
  sizeGrid->addWidget(btnUpdateSize, 4, 1);
  geometryRow->addWidget(gbSize);
  left->addLayout(geometryRow);

  // Font and cast.
  auto* fontRow = new QHBoxLayout;
  gbFont = new QGroupBox(" Font Properties ", this);
  gbFont->setObjectName("gbFont");
  auto* fontGrid = new QGridLayout(gbFont);
  lblFontName = new QLabel(gbFont);
  lblFontName->setObjectName("lblFontName");
  lblFontStyle = new QLabel(gbFont);
  lblFontStyle->setObjectName("lblFontStyle");
  lblFontSize = new QLabel(gbFont);
  lblFontSize->setObjectName("lblFontSize");
  btnFont = Button(gbFont, "btnFont", "Settings");
  btnFontCol = Button(gbFont, "btnFontCol", "Colour");
  btnFontBGCol = Button(gbFont, "btnFontBGCol", "Background");
  btnNone = Button(gbFont, "btnNone", "None");
  pnlColour = Swatch(gbFont, "pnlColour");
  pnlBGColour = Swatch(gbFont, "pnlBGColour");
  fontGrid->addWidget(lblFontName, 0, 0, 1, 3);
  fontGrid->addWidget(lblFontStyle, 1, 0, 1, 3);
  fontGrid->addWidget(lblFontSize, 2, 0, 1, 2);
  fontGrid->addWidget(btnFont, 2, 2);
  fontGrid->addWidget(new QLabel("Font Colour:", gbFont), 3, 0);
  fontGrid->addWidget(pnlColour, 3, 1);
  fontGrid->addWidget(btnFontCol, 3, 2);
  fontGrid->addWidget(new QLabel("Font Background:", gbFont), 4, 0);
  fontGrid->addWidget(pnlBGColour, 4, 1);
  fontGrid->addWidget(btnFontBGCol, 4, 2);
  fontGrid->addWidget(btnNone, 4, 3);
  fontRow->addWidget(gbFont, 1);

  gbCast = new QGroupBox(" Cast members ", this);
  gbCast->setObjectName("gbCast");
  auto* castLayout = new QVBoxLayout(gbCast);
  auto* castCaption = new QLabel("Display number of cast members:", gbCast);
  castCaption->setWordWrap(true);
  valCastMem = ValueEdit(gbCast, "valCastMem", 1, 20);
  btnUpdateCast = Button(gbCast, "btnUpdateCast", "Update");
  castLayout->addWidget(castCaption);
  castLayout->addWidget(valCastMem);
  castLayout->addWidget(btnUpdateCast);
  castLayout->addStretch();
  fontRow->addWidget(gbCast);
  left->addLayout(fontRow);

  // Panels.
  gbPanels = new QGroupBox(" Panels ", this);
  gbPanels->setObjectName("gbPanels");
  auto* panelGrid = new QGridLayout(gbPanels);
  cmbPanel = new QComboBox(gbPanels);
  cmbPanel->setObjectName("cmbPanel");
  chkIncPanel = new QCheckBox("Include", gbPanels);
  chkIncPanel->setObjectName("chkIncPanel");
  btnAddPanel = Button(gbPanels, "btnAddPanel", "Add");
  btnDelPanel = Button(gbPanels, "btnDelPanel", "Delete");
  cmbType = new QComboBox(gbPanels);
  cmbType->setObjectName("cmbType");
  cmbType->addItems({"Frameless", "Framed", "Curved corners"});
  pnlPanelCol = Swatch(gbPanels, "pnlPanelCol");
  btnPanelCol = Button(gbPanels, "btnPanelCol", "Colour");
  tbOpacity = TrackBar(gbPanels, "tbOpacity", Qt::Vertical);
  // The slider holds the negated opacity; ConnectControls converts between this slider and
  // valOpacity.
  tbOpacity->setRange(-255, 0);
  tbOpacity->setInvertedAppearance(true);  // up is more opaque
  tbOpacity->setFixedHeight(90);
  valOpacity = ValueEdit(gbPanels, "valOpacity", 0, 255);
  pnlBorderCol = Swatch(gbPanels, "pnlBorderCol");
  btnBorderCol = Button(gbPanels, "btnBorderCol", "Colour");
  valBorderWidth = ValueEdit(gbPanels, "valBorderWidth", 1, 50);
  // Starting frame width and corner radius, shown until a panel is loaded or added.
  valBorderWidth->setValue(5);
  valRadius = ValueEdit(gbPanels, "valRadius", 1, 300);
  valRadius->setValue(15);
  btnUpdatePanel = Button(gbPanels, "btnUpdatePanel", "Update");
  panelGrid->addWidget(cmbPanel, 0, 0);
  panelGrid->addWidget(chkIncPanel, 0, 1);
  panelGrid->addWidget(btnAddPanel, 0, 2);
  panelGrid->addWidget(btnDelPanel, 0, 3);
  panelGrid->addWidget(cmbType, 1, 0);
  panelGrid->addWidget(new QLabel("Inner Colour:", gbPanels), 2, 0);
  panelGrid->addWidget(pnlPanelCol, 2, 1);
  panelGrid->addWidget(btnPanelCol, 2, 2);
  panelGrid->addWidget(new QLabel("Frame Colour:", gbPanels), 3, 0);
  panelGrid->addWidget(pnlBorderCol, 3, 1);
  panelGrid->addWidget(btnBorderCol, 3, 2);
  panelGrid->addWidget(new QLabel("Frame Width:", gbPanels), 4, 0);
  panelGrid->addWidget(valBorderWidth, 4, 1);
  panelGrid->addWidget(new QLabel("Corner Radius:", gbPanels), 5, 0);
  panelGrid->addWidget(valRadius, 5, 1);
  panelGrid->addWidget(btnUpdatePanel, 5, 2);
  panelGrid->addWidget(new QLabel("Opacity:", gbPanels), 1, 4);
  panelGrid->addWidget(tbOpacity, 2, 4, 3, 1, Qt::AlignHCenter);
  panelGrid->addWidget(valOpacity, 5, 4);
  left->addWidget(gbPanels);
  left->addStretch();

  // The sample with its rulers.
  auto* right = new QVBoxLayout;
  root->addLayout(right, 1);
  lblCurrDims = new QLabel(this);
  lblCurrDims->setObjectName("lblCurrDims");
  right->addWidget(lblCurrDims);
  pnlSample = new QWidget(this);
  pnlSample->setObjectName("pnlSample");
  auto* sampleGrid = new QGridLayout(pnlSample);
  sampleGrid->setContentsMargins(0, 0, 0, 0);
  sampleGrid->setSpacing(0);
  rlrX = new TRuler(Qt::Horizontal, pnlSample);
  rlrX->setObjectName("rlrX");
  rlrY = new TRuler(Qt::Vertical, pnlSample);
  rlrY->setObjectName("rlrY");
  imgBackground = new QLabel(pnlSample);
  imgBackground->setObjectName("imgBackground");
  imgBackground->setFixedHeight(kSampleHeight);
  imgBackground->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  imgBackground->setMouseTracking(true);
  // Mouse moves, presses, double-clicks and leave events on the sample go to eventFilter.
  imgBackground->installEventFilter(this);
  imgBackground->setCursor(Qt::CrossCursor);
  sampleGrid->addWidget(rlrX, 0, 0, 1, 2);
  sampleGrid->addWidget(rlrY, 1, 0);
  sampleGrid->addWidget(imgBackground, 1, 1);
  right->addWidget(pnlSample, 0, Qt::AlignLeft);
  lblMousePos = new QLabel(this);
  lblMousePos->setObjectName("lblMousePos");
  lblMousePos->setAlignment(Qt::AlignRight);
  right->addWidget(lblMousePos);
  Label2 = new QLabel(
      "All the items on the About Image will be drawn in the sequence they appear in the \"Choose Field\" selection "
      "box. All the Panels will be drawn in sequence starting from Panel01. Therefor any text or images will be on "
      "top of the Panels, because the Panels are drawn second in line, on top of the background.",
      this);
  Label2->setObjectName("Label2");
  Label2->setWordWrap(true);
  right->addWidget(Label2);
  right->addStretch();
  auto* buttons = new QHBoxLayout;
  cmdSaveCoverConfig = Button(this, "cmdSaveCoverConfig", "S&ave Settings");
  BitBtn1 = Button(this, "BitBtn1", "Close");
  // Neither button becomes the dialog's auto-default button, so pressing Enter in a field does not
  // save or close.
  BitBtn1->setAutoDefault(false);
  cmdSaveCoverConfig->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(cmdSaveCoverConfig);
  buttons->addWidget(BitBtn1);
  right->addLayout(buttons);
}

void TfrmAboutImage::ConnectControls() {
  Mirror(tbX, valX);
  Mirror(tbY, valY);
  Mirror(tbWidth, valWidth);
  Mirror(tbHeight, valHeight);
  // Example: opacity 200 in the spin box puts the slider at -200, and dragging the slider to -40
  // shows 40.
  connect(tbOpacity, &QSlider::valueChanged, valOpacity, [this](int v) { valOpacity->setValue(-v); });
  connect(valOpacity, &QSpinBox::valueChanged, tbOpacity, [this](int v) { tbOpacity->setValue(-v); });
  connect(chkAspect, &QCheckBox::toggled, this,
          [this](bool on) { gbSize->setTitle(on ? " Dimensions (Maximum) " : " Dimensions "); });
  // Every field change resets and refills the controls, then redraws, so nothing from the previous
  // field stays enabled.
  connect(cmbFields, &QComboBox::currentIndexChanged, this, [this] {
    SelectField();
    DrawSample();
  });
  connect(chkInclude, &QCheckBox::clicked, this, &TfrmAboutImage::chkIncludeClick);
  connect(btnUpdPos, &QPushButton::clicked, this, &TfrmAboutImage::btnUpdPosClick);
  connect(btnUpdateSize, &QPushButton::clicked, this, &TfrmAboutImage::btnUpdateSizeClick);
  connect(btnUpdateCast, &QPushButton::clicked, this, &TfrmAboutImage::btnUpdateCastClick);
  connect(btnFont, &QPushButton::clicked, this, &TfrmAboutImage::btnFontClick);
  connect(btnFontCol, &QPushButton::clicked, this, &TfrmAboutImage::btnFontColClick);
  connect(btnFontBGCol, &QPushButton::clicked, this, &TfrmAboutImage::btnFontBGColClick);
  connect(btnNone, &QPushButton::clicked, this, &TfrmAboutImage::btnNoneClick);
  connect(radImage, &QRadioButton::clicked, this, &TfrmAboutImage::radBackgroundClick);
  connect(radSolidCol, &QRadioButton::clicked, this, &TfrmAboutImage::radBackgroundClick);
  connect(btnCol, &QPushButton::clicked, this, &TfrmAboutImage::btnColClick);
  connect(aspectButtons, &QButtonGroup::idClicked, this, &TfrmAboutImage::rgAspectClick);
  connect(btnImg, &QPushButton::clicked, this, &TfrmAboutImage::btnImgClick);
  connect(btnTransCol, &QPushButton::clicked, this, &TfrmAboutImage::btnTransColClick);
  connect(btnTransNone, &QPushButton::clicked, this, &TfrmAboutImage::btnTransNoneClick);
  connect(btnAddPanel, &QPushButton::clicked, this, &TfrmAboutImage::btnAddPanelClick);
  connect(cmbPanel, &QComboBox::currentIndexChanged, this, &TfrmAboutImage::cmbPanelChange);
  connect(btnDelPanel, &QPushButton::clicked, this, &TfrmAboutImage::btnDelPanelClick);
  connect(btnUpdatePanel, &QPushButton::clicked, this, &TfrmAboutImage::StorePanel);
  // The frame controls follow the type at once; the panel is stored only outside LoadPanel and
  // btnAddPanelClick, which set EnablePnlCtrls.
  connect(cmbType, &QComboBox::currentIndexChanged, this, [this] {
    UpdateFrameControls();
    if (!EnablePnlCtrls) StorePanel();
  });
  connect(chkIncPanel, &QCheckBox::clicked, this, [this] {
    if (!EnablePnlCtrls) StorePanel();
  });
  // Seeds the colour dialog with the swatch's current colour. The chosen number goes into the
  // swatch's "colour" property, which StorePanel reads back, and a cancelled dialog changes
  // nothing.
  auto panelColour = [this](QLabel* swatch) {
    const std::optional<QColor> c = app_.prompts.ChooseColour(swatch->palette().window().color());
    if (!c) return;
    SetSwatch(swatch, NumberFromColour(*c));
    StorePanel();
  };
  connect(btnPanelCol, &QPushButton::clicked, this, [this, panelColour] { panelColour(pnlPanelCol); });
  connect(btnBorderCol, &QPushButton::clicked, this, [this, panelColour] { panelColour(pnlBorderCol); });
  connect(btnDefaults, &QPushButton::clicked, this, &TfrmAboutImage::btnDefaultsClick);
  connect(btnDefaultsAll, &QPushButton::clicked, this, &TfrmAboutImage::btnDefaultsAllClick);
  connect(cmdSaveCoverConfig, &QPushButton::clicked, this, &TfrmAboutImage::cmdSaveCoverConfigClick);
  // closing_ records that the close question was already answered, so closeEvent and reject let
  // the dialog go without asking again.
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    if (CanClose()) {
      closing_ = true;
      done(QDialog::Accepted);
    }
  });
}

// The field id comes from the shown text through DesignerFieldOf, not from the list index.
int TfrmAboutImage::Field() const { return DesignerFieldOf(cmbFields->currentText()); }

// Any difference from the host's template, as judged by operator==, counts as a modification.
bool TfrmAboutImage::TemplateModified() const { return !(work == host_.Current()); }

// The swatch also stores the colour number in its "colour" property. For panel colours, that
// property is where the value is kept between a pick and StorePanel.
void TfrmAboutImage::SetSwatch(QLabel* swatch, int colour) {
  QPalette pal = swatch->palette();
  // The no-colour value is shown as the button colour with the word "None" instead of a fill.
  if (colour == kNoColour) {
    pal.setColor(QPalette::Window, palette().button().color());
    swatch->setText("None");
  } else {
    pal.setColor(QPalette::Window, ColourFromNumber(colour));
    swatch->setText(QString());
  }
  swatch->setPalette(pal);
  swatch->setProperty("colour", colour);
}

// Leaves a blank state that SelectField then partly re-enables: groups disabled, swatches and
// sizes cleared, panel controls off.
void TfrmAboutImage::ResetControls() {
  btnDefaults->setEnabled(true);
  btnDefaultsAll->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{gbImage, gbPosition, gbSize, gbFont, gbCast, rgAspect})
    w->setEnabled(false);
  for (QLabel* s : {pnlTransCol, pnlColour, pnlBGColour, pnlPanelCol, pnlBorderCol}) {
    QPalette pal = s->palette();
    pal.setColor(QPalette::Window, palette().button().color());
    s->setPalette(pal);
    s->setText(QString());
  }
  for (QSpinBox* v : {valX, valY, valWidth, valHeight}) v->setValue(0);
  chkAspect->setChecked(false);
  chkAspect->setVisible(true);
  btnUpdPos->setVisible(true);
  btnUpdateSize->setVisible(true);
  gbSize->setTitle(" Dimensions ");
  SetPanelControlsEnabled(false);
  btnAddPanel->setEnabled(false);
  cmbPanel->setEnabled(false);
  lblDims->clear();
  lblFontName->clear();
  lblFontStyle->clear();
  lblFontSize->clear();
  // Sets the slider and spin-box maximums for the aspect before SelectField writes values into
  // them, so values are not clamped to an older range.
  UpdateBackgroundImages();
  {
    const QSignalBlocker block(aspectButtons);
    // Checks the template's aspect without running rgAspectClick.
    if (QAbstractButton* b = aspectButtons->button(work.BackGroundAspect)) b->setChecked(true);
  }
  // The thumbnail shows a blank square in the button colour until a field puts a picture there.
  customPicture_ = ImagePaintColour(QSize(kCustomSize, kCustomSize), palette().button().color());
  imgCustom->setPixmap(QPixmap::fromImage(customPicture_));
  chkInclude->setEnabled(true);
}

void TfrmAboutImage::ShowFont(const TemplateFont& f) {
  gbFont->setEnabled(true);
  lblFontName->setText("Font Name: " + f.FontName);
  lblFontStyle->setText("Font Style: " + FontStyleText(f.FontStyle));
  lblFontSize->setText("Font Size: " + QString::number(f.FontSize));
  SetSwatch(pnlColour, f.FontColor);
  SetSwatch(pnlBGColour, f.FontBGColor);
}

void TfrmAboutImage::ShowCustomPicture(const QImage& img) {
  customPicture_ = img;
  imgCustom->setPixmap(QPixmap::fromImage(img));
  lblDims->setText(QString("%1x%2").arg(img.width()).arg(img.height()));
}

QImage TfrmAboutImage::IconPictureForEditing(int icon) {
  // `path` refers into `work`, so clearing it below changes the template and counts as a
  // modification when the dialog closes.
  QString& path = work.icons[size_t(icon)].Image;
  if (!txt::Trim(path).isEmpty()) {
    if (QFileInfo::exists(path)) {
      const QImage img = ReadTemplateJpeg(path);
      // A file that exists but cannot be read falls through to the built-in icon and keeps its
      // path.
      if (!img.isNull()) return img;
    } else {
      path.clear();  // a picture that has gone: the built-in icon again
    }
  }
  return BuiltInIcon(icon);
}

void TfrmAboutImage::ShowTransColour() {
  const int icon = IconOfField(Field());
  // Fields that are not icons show the no-colour value.
  shownTransColour_ = icon >= 0 ? work.icons[size_t(icon)].TransColor : kNoColour;
  SetSwatch(pnlTransCol, shownTransColour_);
}

void TfrmAboutImage::SelectField() {
  ResetControls();
  const int field = Field();
  // The flags in `g` decide which groups are enabled and filled; everything else stays as
  // ResetControls left it.
  const FieldGeometry g = GeometryOf(work, field);
  {
    const QSignalBlocker block(chkInclude);
    chkInclude->setChecked(g.include);
  }
  if (g.hasPosition) {
    gbPosition->setEnabled(true);
    // Setting the sliders also fills valX and valY through Mirror; the Update buttons later read
    // the spin boxes.
    tbX->setValue(g.x);
    tbY->setValue(g.y);
  }
  if (g.hasSize) {
    gbSize->setEnabled(true);
    tbWidth->setValue(g.width);
    tbHeight->setValue(g.height);
    chkAspect->setVisible(g.hasKeepAspect);
    // Only fields that have a keep-aspect setting show the box, and only those can have it
    // checked.
    chkAspect->setChecked(g.hasKeepAspect && g.keepAspect);
  }
  // Fields without a font get null here, so the font group stays disabled.
  if (const TemplateFont* f = FontOf(work, field)) ShowFont(*f);
  // All image controls start disabled, so each branch below enables only those its field uses.
  for (QWidget* w :
       std::initializer_list<QWidget*>{radImage, radSolidCol, btnImg, btnCol, pnlTransCol, btnTransCol, btnTransNone})
    w->setEnabled(false);

  // The background is always included; the radios are set while blocked so that radBackgroundClick
  // does not run.
  if (field == dfBackground) {
    chkInclude->setEnabled(false);
    chkInclude->setChecked(true);
    gbImage->setEnabled(true);
    rgAspect->setEnabled(true);
    radImage->setEnabled(true);
    radSolidCol->setEnabled(true);
    const QSignalBlocker b1(radImage), b2(radSolidCol);
    radSolidCol->setChecked(work.BackGroundUseSolidColour);
    radImage->setChecked(!work.BackGroundUseSolidColour);
    btnCol->setEnabled(work.BackGroundUseSolidColour);
    btnImg->setEnabled(!work.BackGroundUseSolidColour);
    UpdateBackgroundImages();
  } else if (field == dfPanels) {
    gbPosition->setEnabled(true);
    gbSize->setEnabled(true);
    btnUpdPos->setVisible(false);
    btnUpdateSize->setVisible(false);
    chkAspect->setVisible(false);
    chkInclude->setEnabled(false);
    const QSignalBlocker block(cmbPanel);
    cmbPanel->clear();
    QStringList names = PanelNames(work);
    names.sort();
    cmbPanel->addItems(names);
    // No panel starts selected, so the panel controls stay disabled until an entry is chosen.
    cmbPanel->setCurrentIndex(-1);
    cmbPanel->setEnabled(true);
    btnAddPanel->setEnabled(true);
  } else if (IsIconImageField(field)) {
    const int icon = IconOfField(field);
    gbImage->setEnabled(true);
    btnImg->setEnabled(true);
    pnlTransCol->setEnabled(true);
    btnTransCol->setEnabled(true);
    btnTransNone->setEnabled(true);
    gbImage->setTitle(" Image ");
    ShowCustomPicture(IconPictureForEditing(icon));
    ShowTransColour();
  } else if (field == dfCast) {
    gbCast->setEnabled(true);
    valCastMem->setValue(work.CastMemberDisplayCount);
  }
}

int TfrmAboutImage::ChosenAspect() const {
  const int id = aspectButtons->checkedId();
  // When no aspect button is checked (id -1), the template's own aspect is used.
  return id < 0 ? work.BackGroundAspect : id;
}

void TfrmAboutImage::UpdateBackgroundImages() {
  const int aspect = ChosenAspect();
  const QSize canvas = AboutCanvasSize(aspect);
  const int sampleWidth = DesignerSampleWidth(aspect);
  const bool background = Field() == dfBackground;
  // Only the background field changes the thumbnail here; every field still gets the sizes, scales
  // and ranges below.
  if (background) {
    QImage picture;
    if (work.BackGroundUseSolidColour) {
      gbImage->setTitle(" Image (Solid Colour) ");
      picture = ImagePaintColour(canvas, ColourFromNumber(work.BackGroundColour));
    } else {
      // `file` refers into `work`; each aspect has its own background file, and a missing one is
      // cleared there, which counts as a change.
      QString& file = work.BackgroundImage(aspect);
      if (!txt::Trim(file).isEmpty() && QFileInfo::exists(file)) picture = ReadTemplateJpeg(file);
      if (!picture.isNull()) {
        gbImage->setTitle(" Image (Custom) ");
      } else {
        if (!txt::Trim(file).isEmpty() && !QFileInfo::exists(file)) file.clear();
        gbImage->setTitle(" Image (Default) ");
        picture = BuiltInBackground(aspect);
      }
    }
    ShowCustomPicture(picture);
  }
  imgBackground->setFixedWidth(sampleWidth);
  pnlSample->setFixedWidth(sampleWidth + 27);
  lblMousePos->setFixedWidth(sampleWidth + 27);
  rlrX->setFixedWidth(sampleWidth + 21);
  // Image pixels per widget pixel across the sample. Example: a canvas 1920 wide in a sample 700
  // wide gives about 2.74, so mouse x 350 reads as 960.
  ScaleFactor = double(canvas.width()) / sampleWidth;
  rlrX->SetScale(double(canvas.width()) / sampleWidth, sampleWidth);
  rlrY->SetScale(double(canvas.height()) / kSampleHeight, kSampleHeight);
  // Positions and sizes are capped at the canvas size: X and width at its width, Y and height at
  // its height.
  for (QSlider* t : {tbX, tbWidth}) t->setMaximum(canvas.width());
  for (QSpinBox* v : {valX, valWidth}) v->setMaximum(canvas.width());
  for (QSlider* t : {tbY, tbHeight}) t->setMaximum(canvas.height());
  for (QSpinBox* v : {valY, valHeight}) v->setMaximum(canvas.height());
  lblCurrDims->setText(CurrentDimsText(aspect));
}

void TfrmAboutImage::ReportSkippedPanels(const QStringList& panels) {
  for (const QString& name : panels) {
    // "Panel07".mid(5) is "07", read as 7. The key includes the entry's text, so a panel is
    // reported once per distinct bad entry during the dialog's life.
    const QString key = name + u'=' + work.Panel(name.mid(5).toInt());
    if (reportedPanels_.contains(key)) continue;
    reportedPanels_.insert(key);
    app_.prompts.Message(name + " cannot be drawn: one of its numbers is not a whole number (\"" +
                             work.Panel(name.mid(5).toInt()) + "\"). It is left out until it is corrected.",
                         "Panel not drawn", MsgKind::Warning);
  }
}

void TfrmAboutImage::DrawSample() {
  AboutDrawReport report;
  // sample_ keeps the full-size drawing; the double-click viewer uses it, and only a scaled copy
  // is shown.
  sample_ = DrawTemplateSample(work, &report);
  const QImage scaled =
      sample_.scaled(imgBackground->width(), kSampleHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  imgBackground->setPixmap(QPixmap::fromImage(scaled));
  ReportSkippedPanels(report.skippedPanels);
}

// ---- mouse on the sample ---------------------------------------------------

void TfrmAboutImage::SampleMouseMove(int x, int y) {
  if (cmbFields->currentIndex() < 0) return;
  // The label text is also the input to SampleClick, so it must show image pixels, not widget
  // pixels.
  lblMousePos->setText(QString("Mouse position: X: %1, Y: %2").arg(int(x * ScaleFactor)).arg(int(y * ScaleFactor)));
}

void TfrmAboutImage::SampleMouseLeave() { lblMousePos->clear(); }

void TfrmAboutImage::SampleClick() {
  // Reads the position back from lblMousePos. An empty label, such as when no field is selected,
  // gives no match and no hit test.
  static const QRegularExpression position(QStringLiteral("X: (-?\\d+), Y: (-?\\d+)"));
  const QRegularExpressionMatch m = position.match(lblMousePos->text());
  if (!m.hasMatch()) return;
  HitTestSample(m.captured(1).toInt(), m.captured(2).toInt());
}

void TfrmAboutImage::HitTestSample(int x, int y) {
  const SampleHit hit = ::HitTestSample(work, x, y);
  if (hit.field < 0) return;
  {
    // Blocked so the field change leads to exactly one SelectField and DrawSample, below.
    const QSignalBlocker block(cmbFields);
    cmbFields->setCurrentIndex(hit.field);
  }
  SelectField();
  DrawSample();
  // Selecting the panel is not blocked, so cmbPanelChange loads the hit panel into the controls.
  // If its name is not listed, findText gives -1 and the controls stay off.
  if (hit.field == dfPanels && hit.panel > 0) {
    const int at = cmbPanel->findText(PanelName(hit.panel));
    cmbPanel->setCurrentIndex(at);
  }
}

bool TfrmAboutImage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgBackground) {
    switch (event->type()) {
      case QEvent::MouseMove: {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        SampleMouseMove(p.x(), p.y());
        break;
      }
      case QEvent::Leave:
        SampleMouseLeave();
        break;
      case QEvent::MouseButtonPress: {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The label is updated first, because SampleClick reads its coordinates from it.
        SampleMouseMove(p.x(), p.y());
        SampleClick();
        // Presses are consumed here, so they are not passed on to the label.
        return true;
      }
      case QEvent::MouseButtonDblClick:
        // Saves the full-size sample to the covers temp folder and opens that copy; an empty
        // returned path opens nothing.
        if (const QString copy = SaveViewerCopy(sample_, app_.home.coversTemp()); !copy.isEmpty())
          OpenExternal(app_.web, copy);
        return true;
      default:
        break;
    }
  } else if (watched == imgCustom) {
    switch (event->type()) {
      case QEvent::MouseMove: {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        imgCustomMouseMove(p.x(), p.y());
        break;
      }
      case QEvent::MouseButtonPress:
        imgCustomClick();
        return true;
      case QEvent::Leave:
        imgCustomMouseLeave();
        break;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- position, size, include -------------------------------------------------

void TfrmAboutImage::btnUpdPosClick() {
  // Uses the spin boxes, not the sliders; Mirror keeps the two equal.
  SetPosition(work, Field(), valX->value(), valY->value());
  DrawSample();
}

void TfrmAboutImage::btnUpdateSizeClick() {
  // Whether the size is kept to the aspect depends on the keep-aspect box, whose effect is decided
  // inside SetSize.
  SetSize(work, Field(), valWidth->value(), valHeight->value(), chkAspect->isChecked());
  DrawSample();
}

void TfrmAboutImage::btnUpdateCastClick() {
  // Stored directly in `work` and redrawn; the count is limited to 1 to 20 by valCastMem.
  work.CastMemberDisplayCount = valCastMem->value();
  DrawSample();
}

void TfrmAboutImage::chkIncludeClick() {
  // The checkbox state is applied to the current field's include flag.
  SetInclude(work, Field(), chkInclude->isChecked());
  DrawSample();
}

// ---- fonts and colours -------------------------------------------------------

void TfrmAboutImage::btnFontClick() {
  TemplateFont* f = FontOf(work, Field());
  if (!f) return;
  QFont preset(f->FontName);
  // The preset needs a positive point size, so a stored size of 0 becomes 1.
  preset.setPointSize(std::max(1, f->FontSize));
  // FontStyle is a bit set: 1 bold, 2 italic, 4 underline, 8 strike-out. For example, 3 is bold
  // italic.
  preset.setBold(f->FontStyle & 1);
  preset.setItalic(f->FontStyle & 2);
  preset.setUnderline(f->FontStyle & 4);
  preset.setStrikeOut(f->FontStyle & 8);
  const std::optional<QFont> chosen = app_.prompts.ChooseFont(preset);
  if (!chosen) return;
  f->FontName = chosen->family();
  // A font chosen by pixel size reports pointSize -1; the old size is kept then.
  f->FontSize = chosen->pointSize() > 0 ? chosen->pointSize() : f->FontSize;
  f->FontStyle = (chosen->bold() ? 1 : 0) | (chosen->italic() ? 2 : 0) | (chosen->underline() ? 4 : 0) |
                 (chosen->strikeOut() ? 8 : 0);
  ShowFont(*f);
  DrawSample();
}

void TfrmAboutImage::btnFontColClick() {
  TemplateFont* f = FontOf(work, Field());
  if (!f) return;
  const std::optional<QColor> c = app_.prompts.ChooseColour(ColourFromNumber(f->FontColor));
  if (!c) return;
  f->FontColor = NumberFromColour(*c);
  SetSwatch(pnlColour, f->FontColor);
  DrawSample();
}

void TfrmAboutImage::btnFontBGColClick() {
  TemplateFont* f = FontOf(work, Field());
  if (!f) return;
  const std::optional<QColor> c =
      app_.prompts.ChooseColour(f->FontBGColor == kNoColour ? QColor(Qt::white) : ColourFromNumber(f->FontBGColor));
  if (!c) return;
  f->FontBGColor = NumberFromColour(*c);
  SetSwatch(pnlBGColour, f->FontBGColor);
  DrawSample();
}

void TfrmAboutImage::btnNoneClick() {
  TemplateFont* f = FontOf(work, Field());
  if (!f) return;
  // Clearing asks first; cancelling leaves the colour as it is.
  if (!app_.prompts.Question("Are you sure you want to Clear the Font Background Colour for the selected item?",
                             "Clear Font Background Colour?", false))
    return;
  f->FontBGColor = kNoColour;
  SetSwatch(pnlBGColour, kNoColour);
  DrawSample();
}

// ---- background ----------------------------------------------------------------

void TfrmAboutImage::radBackgroundClick() {
  // The radios belong to the background field only; other fields ignore them.
  if (Field() != dfBackground) return;
  work.BackGroundUseSolidColour = radSolidCol->isChecked();
  btnCol->setEnabled(work.BackGroundUseSolidColour);
  btnImg->setEnabled(!work.BackGroundUseSolidColour);
  UpdateBackgroundImages();
  DrawSample();
}

void TfrmAboutImage::btnColClick() {
  const std::optional<QColor> c = app_.prompts.ChooseColour(ColourFromNumber(work.BackGroundColour));
  if (!c) return;
  work.BackGroundColour = NumberFromColour(*c);
  UpdateBackgroundImages();
  DrawSample();
}

void TfrmAboutImage::rgAspectClick() {
  // The checked button's id becomes the template's aspect, which also changes the canvas size and
  // which background file applies.
  work.BackGroundAspect = ChosenAspect();
  UpdateBackgroundImages();
  DrawSample();
}

void TfrmAboutImage::btnImgClick() {
  FileDialogOptions o;
  o.title = "Change Picture";
  o.filter = "All (*.jpg;*.jpeg)|*.jpg;*.jpeg|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg";
  const QString file = app_.prompts.OpenFile(o);
  // A cancelled dialog only refreshes the background display.
  if (file.isEmpty()) {
    UpdateBackgroundImages();
    return;
  }
  if (!QFileInfo::exists(file)) {
    app_.prompts.Message("Cannot locate selected Image.", "Change Picture", MsgKind::Warning);
    return;
  }
  const int field = Field();
  const QImage picture = ReadTemplateJpeg(file);
  if (IsIconImageField(field)) {
    // An icon keeps the file path; the picture is read again from that path when it is drawn or
    // edited.
    work.icons[size_t(IconOfField(field))].Image = file;
  } else if (field == dfBackground) {
    // The picture is stored for the aspect now checked, leaving the files for the other aspects
    // unchanged.
    work.BackgroundImage(ChosenAspect()) = file;
    UpdateBackgroundImages();
  }
  ShowCustomPicture(picture);
  DrawSample();
}

// ---- transparency ----------------------------------------------------------------

void TfrmAboutImage::imgCustomMouseMove(int x, int y) {
  // While the confirmation question is open, AskUseCol freezes the shown colour so that it is the
  // one asked about.
  if (AskUseCol || !IsIconImageField(Field()) || customPicture_.isNull()) return;
  // Maps thumbnail coordinates to picture pixels. Example: a 200x100 picture with the mouse at
  // (31, 31) gives pixel (100, 50).
  const int px = int(double(x) * customPicture_.width() / kCustomSize);
  const int py = int(double(y) * customPicture_.height() / kCustomSize);
  // Positions past the picture's edge are ignored, so the last valid colour stays shown.
  if (!customPicture_.valid(px, py)) return;
  shownTransColour_ = NumberFromColour(customPicture_.pixelColor(px, py));
  SetSwatch(pnlTransCol, shownTransColour_);
}

void TfrmAboutImage::imgCustomClick() {
  const int icon = IconOfField(Field());
  if (icon < 0 || !IsIconImageField(Field())) return;
  AskUseCol = true;
  // Captured before the question, since the answer decides whether exactly this colour is stored.
  const int colour = shownTransColour_;
  const bool yes =
      app_.prompts.Question("Do you want to set the Transparency Colour of the selected image to the selected colour?",
                            "Set Transparency?", false);
  AskUseCol = false;
  if (!yes) return;
  work.icons[size_t(icon)].TransColor = colour;
  DrawSample();
}

void TfrmAboutImage::imgCustomMouseLeave() {
  // Leaving the thumbnail shows the stored transparency colour again instead of the last colour
  // under the mouse.
  if (IsIconImageField(Field())) ShowTransColour();
}

void TfrmAboutImage::btnTransColClick() {
  const int icon = IconOfField(Field());
  if (icon < 0) return;
  const int current = work.icons[size_t(icon)].TransColor;
  const std::optional<QColor> c =
      app_.prompts.ChooseColour(current == kNoColour ? QColor(Qt::black) : ColourFromNumber(current));
  if (!c) return;
  work.icons[size_t(icon)].TransColor = NumberFromColour(*c);
  ShowTransColour();
  DrawSample();
}

void TfrmAboutImage::btnTransNoneClick() {
  const int icon = IconOfField(Field());
  if (icon < 0) return;
  if (!app_.prompts.Question("Are you sure you want to disable Transparency for the selected image?",
                             "Clear Transparency?", false))
    return;
  work.icons[size_t(icon)].TransColor = kNoColour;
  ShowTransColour();
  DrawSample();
}

// ---- panels ------------------------------------------------------------------------

void TfrmAboutImage::SetPanelControlsEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{chkIncPanel, btnDelPanel, cmbType, pnlPanelCol, btnPanelCol,
                                                    tbOpacity, valOpacity, btnUpdatePanel})
    w->setEnabled(on);
  // When the controls are turned on, the frame controls follow the panel type; when turned off,
  // all four are disabled.
  if (on)
    UpdateFrameControls();
  else
    for (QWidget* w : std::initializer_list<QWidget*>{pnlBorderCol, btnBorderCol, valBorderWidth, valRadius})
      w->setEnabled(false);
}

void TfrmAboutImage::UpdateFrameControls() {
  // btnUpdatePanel being enabled stands for "a panel is loaded". Type 0 has no frame, type 1 adds
  // the frame colour and width, and type 2 adds the corner radius.
  const bool on = btnUpdatePanel->isEnabled();
  const int type = cmbType->currentIndex();
  for (QWidget* w : std::initializer_list<QWidget*>{pnlBorderCol, btnBorderCol, valBorderWidth})
    w->setEnabled(on && type >= 1);
  valRadius->setEnabled(on && type == 2);
}

int TfrmAboutImage::PanelNumber() const {
  const QString name = cmbPanel->currentText();
  // "Panel07" gives 7; any other text, including an empty selection, gives 0.
  return name.startsWith(QLatin1String("Panel")) ? name.mid(5, 2).toInt() : 0;
}

void TfrmAboutImage::btnAddPanelClick() {
  // The list can never hold more than kPanelCount entries; a full list is reported instead of
  // adding.
  if (cmbPanel->count() >= kPanelCount) {
    app_.prompts.Message("Only " + QString::number(kPanelCount) + " Panels can be added to a template.", "Add Panel",
                         MsgKind::Information);
    return;
  }
  QStringList names;
  for (int i = 0; i < cmbPanel->count(); ++i) names << cmbPanel->itemText(i);
  // A result of 0 means no number is free, and nothing is added.
  const int n = LowestFreePanel(names);
  if (n == 0) return;
  const QSize canvas = AboutCanvasSize(ChosenAspect());
  const TemplatePanel p = NewPanel(rng_, canvas.width(), canvas.height());
  {
    // The list is rebuilt sorted and the new name is selected while blocked, so LoadPanel does not
    // try to read an entry that does not exist yet.
    const QSignalBlocker block(cmbPanel);
    names << PanelName(n);
    names.sort();
    cmbPanel->clear();
    cmbPanel->addItems(names);
    cmbPanel->setCurrentIndex(cmbPanel->findText(PanelName(n)));
  }
  // Guards against partial stores: the type change and slider moves below do not store, and
  // StorePanel then runs once with every value in place. The type is always set to 0, so a new
  // panel is stored frameless.
  EnablePnlCtrls = true;
  chkIncPanel->setChecked(true);
  cmbType->setCurrentIndex(0);
  SetSwatch(pnlPanelCol, p.Colour);
  valOpacity->setValue(p.Opacity);
  SetSwatch(pnlBorderCol, p.BorderColour);
  valBorderWidth->setValue(p.BorderWidth);
  valRadius->setValue(p.Radius);
  // Setting the sliders fills the spin boxes through Mirror, and StorePanel reads the spin boxes.
  tbX->setValue(p.PosX);
  tbY->setValue(p.PosY);
  tbWidth->setValue(p.Width);
  tbHeight->setValue(p.Height);
  EnablePnlCtrls = false;
  SetPanelControlsEnabled(true);
  StorePanel();
}

void TfrmAboutImage::cmbPanelChange() { LoadPanel(); }

void TfrmAboutImage::LoadPanel() {
  const int n = PanelNumber();
  // A cleared selection or a number outside 1 to kPanelCount only disables the controls.
  if (cmbPanel->currentIndex() < 0 || n < 1 || n > kPanelCount) {
    SetPanelControlsEnabled(false);
    return;
  }
  const QString entry = work.Panel(n);
  const QStringList f = entry.split(u'|');
  TemplatePanel p;
  // Only the include field is replaced by "1" before parsing, so the parse checks just the
  // numbers; the include state is read separately from f below. Example: "0|0|610|..." parses as
  // "1|0|610|..." and leaves Include unchecked.
  const PanelParse parsed = ParsePanel(QStringLiteral("1") + entry.mid(entry.indexOf(u'|')), &p);
  if (parsed != PanelParse::Ok) {
    // A damaged entry is shown, not loaded: its numbers cannot be read.
    app_.prompts.Message(
        PanelName(n) + " cannot be loaded: one of its numbers is not a whole number (\"" + entry + "\").",
        "Panel not loaded", MsgKind::Warning);
    SetPanelControlsEnabled(false);
    // Delete stays available so that a damaged entry can still be removed.
    btnDelPanel->setEnabled(true);
    return;
  }
  // Set before any control changes and cleared at the end, so filling the controls never writes a
  // half-loaded panel back into `work`.
  EnablePnlCtrls = true;
  SetPanelControlsEnabled(true);
  chkIncPanel->setChecked(f.value(0) == QLatin1String("1"));
  tbX->setValue(p.PosX);
  tbY->setValue(p.PosY);
  tbWidth->setValue(p.Width);
  tbHeight->setValue(p.Height);
  cmbType->setCurrentIndex(p.style == TemplatePanel::Frame ? 1 : p.style == TemplatePanel::RoundRect ? 2 : 0);
  SetSwatch(pnlPanelCol, p.Colour);
  valOpacity->setValue(p.Opacity);
  SetSwatch(pnlBorderCol, p.BorderColour);
  valBorderWidth->setValue(p.BorderWidth);
  valRadius->setValue(p.Radius);
  UpdateFrameControls();
  EnablePnlCtrls = false;
}

void TfrmAboutImage::StorePanel() {
  const int n = PanelNumber();
  // Runs only for a selected panel and not while EnablePnlCtrls is set. Every value is taken from
  // the controls, not from the old entry.
  if (n < 1 || n > kPanelCount || EnablePnlCtrls) return;
  TemplatePanel p;
  p.Include = chkIncPanel->isChecked();
  p.PosX = valX->value();
  p.PosY = valY->value();
  p.Width = valWidth->value();
  p.Height = valHeight->value();
  const int type = cmbType->currentIndex();
  p.style = type == 1 ? TemplatePanel::Frame : type == 2 ? TemplatePanel::RoundRect : TemplatePanel::Fill;
  // The colours come from the swatch properties set by SetSwatch, not from the visible fill.
  p.Colour = pnlPanelCol->property("colour").toInt();
  p.Opacity = valOpacity->value();
  p.BorderColour = pnlBorderCol->property("colour").toInt();
  p.BorderWidth = valBorderWidth->value();
  p.Radius = valRadius->value();
  work.Panel(n) = p.ToEntry();
  DrawSample();
}

void TfrmAboutImage::btnDelPanelClick() {
  const int n = PanelNumber();
  if (n < 1) return;
  if (!app_.prompts.Question("Are you sure you want to Delete the settings for " + cmbPanel->currentText() + "?",
                             "Delete Panel?", false))
    return;
  // Clears the entry's text in `work`; the emptied panel is then no longer drawn, as the redraw
  // below shows.
  work.Panel(n).clear();
  {
    const QSignalBlocker block(cmbPanel);
    // Blocked so that LoadPanel is not run for the cleared selection; the controls are turned off
    // directly below.
    cmbPanel->setCurrentIndex(-1);
  }
  SetPanelControlsEnabled(false);
  cmbPanel->setEnabled(true);
  DrawSample();
}

// ---- restoring, saving, closing -------------------------------------------------------

void TfrmAboutImage::ReloadFromFile() { host_.LoadMovieSettings(host_.SelectedName() + ".ait"); }

void TfrmAboutImage::btnDefaultsAllClick() {
  if (app_.prompts.Question(
          "Are you sure you want to Load the current selected template's Defaults for all the fields?",
          "Load Defaults for current template?", false)) {
    // DefaultsLoaded makes closing ask even when `work` then equals the reloaded template, since
    // the host was reloaded without saving.
    DefaultsLoaded = true;
    ReloadFromFile();
    work = host_.Current();
  }
  // The field is reselected and redrawn even after "No".
  SelectField();
  DrawSample();
}

void TfrmAboutImage::btnDefaultsClick() {
  const int field = Field();
  if (field < 0) return;
  bool yes;
  // For panels the question covers all panels, since RestoreField receives the field id and the
  // panels share one id.
  if (field == dfPanels)
    yes = app_.prompts.Question(
        "Are you sure you want to Load the current selected template's Defaults for all the Panels?",
        "Load \"Panels\" field Defaults?", false);
  else
    yes = app_.prompts.Question(
        "Are you sure you want to Load the current selected template's Defaults for the " + FieldName() + " field?",
        "Load Field Defaults?", false);
  if (yes) {
    DefaultsLoaded = true;
    ReloadFromFile();
    // Only the chosen field is copied from the reloaded template; other edits in `work` are kept.
    RestoreField(work, host_.Current(), field);
  }
  SelectField();
  DrawSample();
}

void TfrmAboutImage::cmdSaveCoverConfigClick() {
  const QString name = host_.SelectedName();
  // Without the folder the save would fail, so it is created first and the save stops if that
  // fails.
  if (!ForceDirectories(host_.TemplateDir())) {
    app_.prompts.Message("The template could not be saved - the folder " + host_.TemplateDir() + " cannot be created.",
                         "Save Settings", MsgKind::Error);
    return;
  }
  const Result r = SaveAboutTemplate(work, TemplateFilePath(host_.TemplateDir(), name));
  if (!r) {
    app_.prompts.Message("The template could not be saved - " + r.message(), "Save Settings", MsgKind::Error);
    return;
  }
  // Reloading makes host_.Current() match what was written, so TemplateModified is false until the
  // next edit.
  host_.LoadMovieSettings(name + ".ait");
  DefaultsLoaded = false;
}

bool TfrmAboutImage::CanClose() {
  // A dialog with no edits and no restored defaults closes without a question.
  if (!TemplateModified() && !DefaultsLoaded) return true;
  if (!app_.prompts.Question("Are you sure you want to Close without saving?", "Close without saving?", false))
    return false;
  // Discarding reloads the host from the file, so the host's template matches what is on disk.
  ReloadFromFile();
  return true;
}

void TfrmAboutImage::closeEvent(QCloseEvent* e) {
  // After the Close button has already asked, closing_ lets the window go without a second
  // question.
  if (closing_ || CanClose()) {
    closing_ = true;
    e->accept();
  } else {
    e->ignore();
  }
}

void TfrmAboutImage::reject() {
  // Esc and the close box.
  if (closing_ || CanClose()) {
    closing_ = true;
    QDialog::reject();
  }
}

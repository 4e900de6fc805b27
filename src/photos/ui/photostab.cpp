/*
 * The Photos tab builds three groups of controls (rename in sequence, filename case change, resize
 * and thumbnails), loads and saves their settings, and runs each photo job over the shared file
 * list. Each job button both starts and stops its job: a click while a job runs only cancels it,
 * and otherwise the options are read from the controls, checked, and run inside RunPhotoJob, whose
 * hooks feed the counter label and progress bar. After each run the report is shown, the count and
 * bar are reset, and that group's settings are saved. The width and height fields serve both
 * percent and pixel modes, so the last value of each mode lives in the LastResize* fields.
 * MayUpdLastPhotoWH keeps the fields' own relayout from overwriting those values.
 */
#include "photos/ui/photostab.h"

#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/textrules.h"
#include "core/ui/busyjob.h"
#include "core/ui/named.h"
#include "photos/photojob.h"
#include "photos/ui/tfrmentryrename.h"
#include "web/web.h"

namespace {

// The six texts BusyJob gives each job's button; going by the texts, they are the label and
// tooltip when idle, while running, and while stopping, in that order.
const JobCaptions kRenameCaptions{"&Start Renaming",       "Start Renaming process", "&Stop Renaming",
                                  "Stop Renaming process", "Stopping Rename",        "Stopping Rename process"};
const JobCaptions kCaseCaptions{"&Update Case",      "Update the Case of the file names of the photos",
                                "&Stop Changing",    "Stop Case Changing process",
                                "Stopping Changing", "Stopping Case Changing process"};
const JobCaptions kResizeCaptions{"&Resize Photos",        "Start resizing process", "&Stop Resizing",
                                  "Stop Resizing process", "Stopping Resize",        "Stopping Resize process"};
const JobCaptions kThumbCaptions{"&Create Thumbnails", "Start Thumbnail creation process",
                                 "&Stop Creation",     "Stop Thumbnail creation process",
                                 "Stopping Creation",  "Stopping Thumbnail creation process"};

}  // namespace

// The groups must be built before their boxes go into the layout, and all of them must exist
// before photoControls_ is gathered below.
TPhotosTab::TPhotosTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  setToolTip("Photo manipulations");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  BuildRenameGroup();
  BuildCaseGroup();
  left->addWidget(GroupBox25);
  left->addWidget(GroupBox31);
  left->addStretch();
  BuildResizeGroup();
  top->addLayout(left, 1);
  top->addWidget(GroupBox26, 1);
  layout->addLayout(top);

  auto* bottom = new QHBoxLayout;
  lblPhotoCnt = Named(new QLabel("No. of files: 0", this), "lblPhotoCnt");
  pb3 = Named(new QProgressBar(this), "pb3");
  // A range of 0 to 1 at value 0 shows "0%" instead of the busy indicator that a 0 to 0 range
  // would give.
  pb3->setRange(0, 1);
  pb3->setValue(0);
  pb3->setTextVisible(true);  // "0%" when idle: it reads as a progress bar, not an empty field
  btnSavePhotoSettings = Named(new QPushButton("S&ave Settings", this), "btnSavePhotoSettings");
  bottom->addWidget(lblPhotoCnt);
  bottom->addWidget(pb3, 1);
  bottom->addWidget(btnSavePhotoSettings);
  layout->addStretch();
  layout->addLayout(bottom);

  // findChildren searches the whole tree, so the nested New Dimensions box's controls and the
  // grid's captions are gathered too. Check boxes and radio buttons count as QAbstractButton. The
  // save button sits outside the groups, so it is appended separately.
  for (QGroupBox* g : {GroupBox25, GroupBox31, GroupBox26})
    for (QWidget* w : g->findChildren<QWidget*>())
      if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
          qobject_cast<QLineEdit*>(w))
        photoControls_.append(w);
  photoControls_.append(btnSavePhotoSettings);

  connect(btnRenamePhotos, &QPushButton::clicked, this, &TPhotosTab::btnRenamePhotosClick);
  connect(btnUpdateCase, &QPushButton::clicked, this, &TPhotosTab::btnUpdateCaseClick);
  connect(btnResizePhotos, &QPushButton::clicked, this, &TPhotosTab::btnResizePhotosClick);
  connect(btnCreateThumbs, &QPushButton::clicked, this, &TPhotosTab::btnCreateThumbsClick);
  connect(btnSavePhotoSettings, &QPushButton::clicked, this, &TPhotosTab::btnSavePhotoSettingsClick);

  // Called once here so the example label and the size fields match the default control values
  // before any settings load.
  UpdateRenameExample();
  UpdateResizeOptions();
}

void TPhotosTab::BuildRenameGroup() {
  GroupBox25 = Named(new QGroupBox(" Rename in Sequence ", this), "GroupBox25");
  auto* g = new QGridLayout(GroupBox25);
  valStart = Named(new QSpinBox(GroupBox25), "valStart");
  // The same 1 to 9999 range that LoadSettings clamps a stored start value into.
  valStart->setRange(1, 9999);
  valStart->setValue(1);
  edtFileName = Named(new QLineEdit("IMG_", GroupBox25), "edtFileName");
  edtExt = Named(new QLineEdit("JPG", GroupBox25), "edtExt");
  edtExt->setMaxLength(3);
  chkPadZeros = Named(new QCheckBox("Add leading zeros", GroupBox25), "chkPadZeros");
  chkPadZeros->setChecked(true);
  chkPhotoNameUpperCase = Named(new QCheckBox("Force Uppercase", GroupBox25), "chkPhotoNameUpperCase");
  chkPhotoNameUpperCase->setChecked(true);
  radSDate = Named(new QRadioButton("Date", GroupBox25), "radSDate");
  radSName = Named(new QRadioButton("Name", GroupBox25), "radSName");
  radSName->setChecked(true);
  // The button group keeps Date and Name mutually exclusive.
  auto* order = new QButtonGroup(GroupBox25);
  order->addButton(radSDate);
  order->addButton(radSName);
  chkRenameBackup = Named(new QCheckBox("Back-up originals", GroupBox25), "chkRenameBackup");
  chkRenameBackup->setChecked(true);
  Label83 = Named(new QLabel(GroupBox25), "Label83");
  // A long name is cut at the group's edge rather than widening the window.
  Label83->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  btnRenamePhotos = Named(new QPushButton("&Start Renaming", GroupBox25), "btnRenamePhotos");
  btnRenamePhotos->setToolTip("Start Renaming process");

  g->addWidget(new QLabel("Start:", GroupBox25), 0, 0);
  g->addWidget(valStart, 0, 1);
  g->addWidget(new QLabel("Default Name:", GroupBox25), 1, 0);
  g->addWidget(edtFileName, 1, 1);
  g->addWidget(new QLabel("Default Extension:", GroupBox25), 2, 0);
  g->addWidget(edtExt, 2, 1);
  g->addWidget(chkPadZeros, 0, 2);
  g->addWidget(chkPhotoNameUpperCase, 1, 2);
  g->addWidget(chkRenameBackup, 2, 2);
  auto* orderRow = new QHBoxLayout;
  orderRow->addWidget(new QLabel("Order by:", GroupBox25));
  orderRow->addWidget(radSDate);
  orderRow->addWidget(radSName);
  orderRow->addStretch();
  g->addLayout(orderRow, 3, 0, 1, 3);
  auto* exampleRow = new QHBoxLayout;
  exampleRow->addWidget(new QLabel("Example:", GroupBox25));
  exampleRow->addWidget(Label83, 1);
  g->addLayout(exampleRow, 4, 0, 1, 2);
  g->addWidget(btnRenamePhotos, 4, 2);

  // Each field that feeds RenameExample refreshes Label83 as soon as it changes.
  connect(edtFileName, &QLineEdit::textChanged, this, &TPhotosTab::UpdateRenameExample);
  connect(edtExt, &QLineEdit::textChanged, this, &TPhotosTab::UpdateRenameExample);
  connect(valStart, &QSpinBox::valueChanged, this, &TPhotosTab::UpdateRenameExample);
  connect(chkPadZeros, &QCheckBox::toggled, this, &TPhotosTab::UpdateRenameExample);
  connect(chkPhotoNameUpperCase, &QCheckBox::toggled, this, &TPhotosTab::UpdateRenameExample);
}

void TPhotosTab::BuildCaseGroup() {
  GroupBox31 = Named(new QGroupBox(" Change Filename Case ", this), "GroupBox31");
  auto* g = new QGridLayout(GroupBox31);
  radPhotoUpper = Named(new QRadioButton("To UPPERCASE", GroupBox31), "radPhotoUpper");
  radPhotoLower = Named(new QRadioButton("To lowercase", GroupBox31), "radPhotoLower");
  radPhotoUpper->setChecked(true);
  // All five radio buttons share GroupBox31 as parent, so without these two button groups
  // auto-exclusivity would treat them as one set. Direction and scope each need their own group.
  auto* dir = new QButtonGroup(GroupBox31);
  dir->addButton(radPhotoUpper);
  dir->addButton(radPhotoLower);
  radPhotoIgnoreExt = Named(new QRadioButton("Ignore Extension", GroupBox31), "radPhotoIgnoreExt");
  radPhotoOnlyExt = Named(new QRadioButton("Extension Only", GroupBox31), "radPhotoOnlyExt");
  // "&&" shows one literal ampersand instead of marking a keyboard shortcut.
  radPhotoFileAndExt = Named(new QRadioButton("Filename && Extension", GroupBox31), "radPhotoFileAndExt");
  radPhotoFileAndExt->setChecked(true);
  auto* what = new QButtonGroup(GroupBox31);
  what->addButton(radPhotoIgnoreExt);
  what->addButton(radPhotoOnlyExt);
  what->addButton(radPhotoFileAndExt);
  btnUpdateCase = Named(new QPushButton("&Update Case", GroupBox31), "btnUpdateCase");
  btnUpdateCase->setToolTip("Update the Case of the file names of the photos");
  g->addWidget(radPhotoUpper, 0, 0);
  g->addWidget(radPhotoLower, 1, 0);
  g->addWidget(radPhotoIgnoreExt, 0, 1);
  g->addWidget(radPhotoOnlyExt, 1, 1);
  g->addWidget(radPhotoFileAndExt, 2, 1);
  g->addWidget(btnUpdateCase, 2, 2);
}

void TPhotosTab::BuildResizeGroup() {
  GroupBox26 = Named(new QGroupBox(" Resize / Create Thumbnails ", this), "GroupBox26");
  auto* v = new QVBoxLayout(GroupBox26);

  GroupBox28 = Named(new QGroupBox(" New Dimensions ", GroupBox26), "GroupBox28");
  auto* d = new QGridLayout(GroupBox28);
  radResizePerc = Named(new QRadioButton("Percentage of original", GroupBox28), "radResizePerc");
  radResizePx = Named(new QRadioButton("Pixels", GroupBox28), "radResizePx");
  radResizePerc->setChecked(true);
  auto* mode = new QButtonGroup(GroupBox28);
  mode->addButton(radResizePerc);
  mode->addButton(radResizePx);
  chkResizeKeepAspect = Named(new QCheckBox("Maintain original aspect ratio", GroupBox28), "chkResizeKeepAspect");
  chkResizeKeepAspect->setChecked(true);
  lblResizeWidth = Named(new QLabel("Width:", GroupBox28), "lblResizeWidth");
  lblResizeHeight = Named(new QLabel("Height:", GroupBox28), "lblResizeHeight");
  // Range and decimals are left to UpdateResizeOptions, because they depend on whether the mode is
  // percent or pixels.
  valResizeWidth = Named(new QDoubleSpinBox(GroupBox28), "valResizeWidth");
  valResizeHeight = Named(new QDoubleSpinBox(GroupBox28), "valResizeHeight");
  lblResizeWUnit = Named(new QLabel("%", GroupBox28), "lblResizeWUnit");
  lblResizeHUnit = Named(new QLabel("%", GroupBox28), "lblResizeHUnit");
  // The height row keeps its room while hidden, so the controls below it do
  // not move when the resize mode changes.
  for (QWidget* w : std::initializer_list<QWidget*>{lblResizeHeight, valResizeHeight, lblResizeHUnit}) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
  }
  d->addWidget(radResizePerc, 0, 0, 1, 2);
  d->addWidget(radResizePx, 0, 2);
  d->addWidget(chkResizeKeepAspect, 1, 0, 1, 3);
  d->addWidget(lblResizeWidth, 2, 0);
  d->addWidget(valResizeWidth, 2, 1);
  d->addWidget(lblResizeWUnit, 2, 2);
  d->addWidget(lblResizeHeight, 3, 0);
  d->addWidget(valResizeHeight, 3, 1);
  d->addWidget(lblResizeHUnit, 3, 2);
  v->addWidget(GroupBox28);

  auto* q = new QHBoxLayout;
  valJPEGQuality = Named(new QSpinBox(GroupBox26), "valJPEGQuality");
  valJPEGQuality->setRange(1, 100);
  valJPEGQuality->setValue(90);
  q->addWidget(new QLabel("JPEG Quality:", GroupBox26));
  q->addWidget(valJPEGQuality);
  q->addStretch();
  v->addLayout(q);

  auto* r = new QHBoxLayout;
  chkResizeBackup = Named(new QCheckBox("Back-up originals", GroupBox26), "chkResizeBackup");
  chkResizeBackup->setChecked(true);
  btnResizePhotos = Named(new QPushButton("&Resize Photos", GroupBox26), "btnResizePhotos");
  btnResizePhotos->setToolTip("Start resizing process");
  r->addWidget(chkResizeBackup);
  r->addStretch();
  r->addWidget(btnResizePhotos);
  v->addLayout(r);

  auto* t = new QGridLayout;
  chkThumbAddText = Named(new QCheckBox("Add text to thumb filenames", GroupBox26), "chkThumbAddText");
  edtThumbText = Named(new QLineEdit("_tmb", GroupBox26), "edtThumbText");
  edtThumbText->setMaxLength(255);
  radThumbBefore = Named(new QRadioButton("Before", GroupBox26), "radThumbBefore");
  radThumbAfter = Named(new QRadioButton("After", GroupBox26), "radThumbAfter");
  radThumbAfter->setChecked(true);
  auto* place = new QButtonGroup(GroupBox26);
  place->addButton(radThumbBefore);
  place->addButton(radThumbAfter);
  chkThumbAddFolder = Named(new QCheckBox("Place thumbnails in sub-folder", GroupBox26), "chkThumbAddFolder");
  chkThumbAddFolder->setChecked(true);
  Label75 = Named(new QLabel("Sub-folder name:", GroupBox26), "Label75");
  edtThumbFolder = Named(new QLineEdit("Thumbnails", GroupBox26), "edtThumbFolder");
  edtThumbFolder->setMaxLength(255);
  btnCreateThumbs = Named(new QPushButton("&Create Thumbnails", GroupBox26), "btnCreateThumbs");
  btnCreateThumbs->setToolTip("Start Thumbnail creation process");
  t->addWidget(chkThumbAddText, 0, 0, 1, 3);
  t->addWidget(edtThumbText, 1, 0);
  t->addWidget(radThumbBefore, 1, 1);
  t->addWidget(radThumbAfter, 1, 2);
  t->addWidget(chkThumbAddFolder, 2, 0, 1, 3);
  t->addWidget(Label75, 3, 0);
  t->addWidget(edtThumbFolder, 3, 1, 1, 2);
  t->addWidget(btnCreateThumbs, 4, 1, 1, 2);
  v->addLayout(t);

  Image6 = Named(new QLabel(GroupBox26), "Image6");
  Image6->setText("<b>Photo club</b>");
  Image6->setFrameShape(QFrame::StyledPanel);
  Image6->setAlignment(Qt::AlignCenter);
  Image6->setMinimumSize(120, 40);
  Image6->setCursor(Qt::PointingHandCursor);
  // LoadSettings sets this tooltip again after settings load.
  Image6->setToolTip(app.services.PhotoClubSite);
  // The event filter makes the label act as a link. A left click opens the club site, and a right
  // click shows the club menu.
  Image6->installEventFilter(this);
  PhotoClubMenu = Named(new QMenu(this), "PhotoClubMenu");
  CompetitionEntryPhotoRename1 = PhotoClubMenu->addAction("Rename photo for club competition entry");
  CompetitionEntryPhotoRename1->setObjectName("CompetitionEntryPhotoRename1");
  connect(CompetitionEntryPhotoRename1, &QAction::triggered, this, &TPhotosTab::CompetitionEntryPhotoRename1Click);
  v->addWidget(Image6, 0, Qt::AlignLeft);
  v->addStretch();

  // Mode and check-box changes relayout the size and thumbnail fields. Value changes go to
  // handlers that store the value under the current mode.
  connect(radResizePerc, &QRadioButton::toggled, this, &TPhotosTab::UpdateResizeOptions);
  connect(chkResizeKeepAspect, &QCheckBox::toggled, this, &TPhotosTab::UpdateResizeOptions);
  connect(chkThumbAddText, &QCheckBox::toggled, this, &TPhotosTab::UpdateResizeOptions);
  connect(chkThumbAddFolder, &QCheckBox::toggled, this, &TPhotosTab::UpdateResizeOptions);
  connect(valResizeWidth, &QDoubleSpinBox::valueChanged, this, &TPhotosTab::valResizeWidthChange);
  connect(valResizeHeight, &QDoubleSpinBox::valueChanged, this, &TPhotosTab::valResizeHeightChange);
}

// Returning true consumes the event. Every other event, and every other watched object, goes to
// the base class.
bool TPhotosTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image6) {
    if (event->type() == QEvent::ContextMenu) {
      PhotoClubMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      OpenExternal(app.web, app.services.PhotoClubSite);
      return true;
    }
  }
  return TTabPage::eventFilter(watched, event);
}

// A setChecked or setText that leaves a control unchanged emits no signal. So after loading, the
// example and the resize layout are refreshed by explicit calls.
void TPhotosTab::LoadSettings() {
  const PhotoSettings s = app.settings.LoadPhotos();
  edtFileName->setText(s.DefaultName);
  edtExt->setText(s.DefaultExt);
  // Stored values outside the spin box range are clamped, so a stored 0 shows as 1. Quality below
  // is clamped to 1 to 100 the same way.
  valStart->setValue(qBound(1, s.StartValue, 9999));
  (s.OrderBy == PhotoOrder::ByName ? radSName : radSDate)->setChecked(true);
  chkPadZeros->setChecked(s.PadZeros);
  chkPhotoNameUpperCase->setChecked(s.UpperCase);
  chkRenameBackup->setChecked(s.KeepOld);
  UpdateRenameExample();
  (s.CaseChangeUpper == NameCase::Upper ? radPhotoUpper : radPhotoLower)->setChecked(true);
  switch (s.CaseChangeExtOption) {
    case CaseScope::IgnoreExt:
      radPhotoIgnoreExt->setChecked(true);
      break;
    case CaseScope::OnlyExt:
      radPhotoOnlyExt->setChecked(true);
      break;
    case CaseScope::NameAndExt:
      radPhotoFileAndExt->setChecked(true);
      break;
  }
  MayUpdLastPhotoWH = false;
  chkResizeKeepAspect->setChecked(s.KeepAspect);
  valJPEGQuality->setValue(qBound(1, s.JPEGQuality, 100));
  // The last sizes are stored before the mode radio is set, so a toggle caused by that radio fills
  // the fields with the loaded values and not the old ones.
  LastResizeWPerc = s.LastResizeWPerc;
  LastResizeHPerc = s.LastResizeHPerc;
  LastResizeWPx = s.LastResizeWPx;
  LastResizeHPx = s.LastResizeHPx;
  (s.ResizePercPx == ResizeUnit::Percent ? radResizePerc : radResizePx)->setChecked(true);
  chkThumbAddText->setChecked(s.ThumbAddText);
  edtThumbText->setText(s.ThumbText);
  (s.ThumbTextBeforeAfter == ThumbTextPlace::Before ? radThumbBefore : radThumbAfter)->setChecked(true);
  chkThumbAddFolder->setChecked(s.ThumbAddFolder);
  edtThumbFolder->setText(s.ThumbFolder);
  chkResizeBackup->setChecked(s.KeepOldResize);
  KelvoClubLastPhotoDir = s.KelvoClubLastPhotoDir;
  // Called even when no toggle fired, so the fields show the loaded LastResize* values and the
  // thumbnail fields follow their check boxes.
  UpdateResizeOptions();
  Image6->setToolTip(app.services.PhotoClubSite);
}

void TPhotosTab::TabShown() { ShowCount(); }

// Only non-blank lines of the file list are counted, the same count each job is started with.
void TPhotosTab::ShowCount() {
  lblPhotoCnt->setText("No. of files: " + QString::number(app.fileList->CountNonBlankLines()));
}

void TPhotosTab::SetPhotoControlsEnabled(bool on) {
  for (QWidget* w : photoControls_) w->setEnabled(on);
}

// The override cursor stacks, so each call must be paired with EnablePhotoControls, which restores
// it once. processEvents lets the disabled controls and the wait cursor paint before the work
// begins.
void TPhotosTab::DisablePhotoControls() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SetPhotoControlsEnabled(false);
  QCoreApplication::processEvents();
}

void TPhotosTab::EnablePhotoControls() {
  SetPhotoControlsEnabled(true);
  // Enabling every control also enables the thumbnail text and folder fields. This call disables
  // them again when their check boxes are unchecked.
  UpdateResizeOptions();
  QApplication::restoreOverrideCursor();
}

void TPhotosTab::UpdateRenameExample() { Label83->setText(RenameExample(CurrentRenameOptions())); }

// Changing decimals, range or value emits valueChanged. The flag stays false until the end so
// those signals do not overwrite the stored sizes. For example, on switching to pixels a width of
// 37.25 % would round to 37 under setDecimals(0) while the Pixels radio is already checked, and
// would otherwise be stored as LastResizeWPx.
void TPhotosTab::UpdateResizeOptions() {
  MayUpdLastPhotoWH = false;
  const bool aspect = chkResizeKeepAspect->isChecked();
  if (radResizePerc->isChecked()) {
    for (QDoubleSpinBox* f : {valResizeWidth, valResizeHeight}) {
      f->setDecimals(2);
      f->setRange(1, 500);
    }
    lblResizeWUnit->setText("%");
    lblResizeHUnit->setText("%");
    // With the aspect ratio kept in percent mode, one field gives both width and height. The
    // height row is hidden, but LastResizeHPerc keeps its own value.
    if (aspect) {
      lblResizeWidth->setText("Width & Height:");
      valResizeWidth->setToolTip("Width & Height of resized photo / thumbnail");
    } else {
      lblResizeWidth->setText("Width:");
      lblResizeHeight->setText("Height:");
      valResizeWidth->setToolTip("Width of resized photo / thumbnail");
    }
    lblResizeHeight->setVisible(!aspect);
    valResizeHeight->setVisible(!aspect);
    lblResizeHUnit->setVisible(!aspect);
    valResizeWidth->setValue(LastResizeWPerc);
    valResizeHeight->setValue(LastResizeHPerc);
  } else {
    for (QDoubleSpinBox* f : {valResizeWidth, valResizeHeight}) {
      f->setDecimals(0);
      f->setRange(1, 9999);
    }
    lblResizeWUnit->setText("px");
    lblResizeHUnit->setText("px");
    valResizeWidth->setToolTip("Width of resized photo / thumbnail");
    lblResizeWidth->setText(aspect ? "Max Width:" : "Width:");
    lblResizeHeight->setText(aspect ? "Max Height:" : "Height:");
    lblResizeHeight->setVisible(true);
    valResizeHeight->setVisible(true);
    lblResizeHUnit->setVisible(true);
    valResizeWidth->setValue(LastResizeWPx);
    valResizeHeight->setValue(LastResizeHPx);
  }
  const bool text = chkThumbAddText->isChecked();
  const bool folder = chkThumbAddFolder->isChecked();
  // Relative to the tab: the settings load while the main window still has
  // its tabs disabled, and the fields must follow their boxes all the same.
  if (chkThumbAddText->isEnabledTo(this)) {
    edtThumbText->setEnabled(text);
    radThumbBefore->setEnabled(text);
    radThumbAfter->setEnabled(text);
    Label75->setEnabled(folder);
    edtThumbFolder->setEnabled(folder);
  }
  MayUpdLastPhotoWH = true;
}

// Stores the value under the mode now selected, so each mode keeps its own last width. In pixel
// mode the field has no decimals, so int() drops nothing.
void TPhotosTab::valResizeWidthChange() {
  if (!MayUpdLastPhotoWH) return;
  if (radResizePerc->isChecked())
    LastResizeWPerc = valResizeWidth->value();
  else
    LastResizeWPx = int(valResizeWidth->value());
}

void TPhotosTab::valResizeHeightChange() {
  if (!MayUpdLastPhotoWH) return;
  if (radResizePerc->isChecked())
    LastResizeHPerc = valResizeHeight->value();
  else
    LastResizeHPx = int(valResizeHeight->value());
}

// A snapshot of the rename controls, used both for the example text and for a run.
RenameOptions TPhotosTab::CurrentRenameOptions() const {
  RenameOptions o;
  o.start = valStart->value();
  o.name = edtFileName->text();
  o.ext = edtExt->text();
  o.padZeros = chkPadZeros->isChecked();
  o.upperCase = chkPhotoNameUpperCase->isChecked();
  o.byDate = radSDate->isChecked();
  o.backup = chkRenameBackup->isChecked();
  return o;
}

// The sizes come from the LastResize* fields and not from the spin boxes. Both modes' values are
// passed, and percent picks which pair applies.
ResizeOptions TPhotosTab::CurrentResizeOptions() const {
  ResizeOptions o;
  o.percent = radResizePerc->isChecked();
  o.keepAspect = chkResizeKeepAspect->isChecked();
  o.wPerc = LastResizeWPerc;
  o.hPerc = LastResizeHPerc;
  o.wPx = LastResizeWPx;
  o.hPx = LastResizeHPx;
  o.quality = valJPEGQuality->value();
  o.backup = chkResizeBackup->isChecked();
  o.thumbAddText = chkThumbAddText->isChecked();
  o.thumbText = edtThumbText->text();
  o.thumbAfter = radThumbAfter->isChecked();
  o.thumbAddFolder = chkThumbAddFolder->isChecked();
  o.thumbFolder = edtThumbFolder->text();
  return o;
}

// Only the groups whose bit is set in writers are read from the controls; the others keep
// PhotoSettings defaults. The same bits, limited to pwPhotosTab, go to SavePhotos. Any error is
// shown only after the controls and cursor are restored.
void TPhotosTab::SavePhotoSettings(unsigned writers) {
  DisablePhotoControls();
  PhotoSettings s;
  if (writers & pwRename) {
    const RenameOptions o = CurrentRenameOptions();
    s.DefaultName = o.name;
    s.DefaultExt = o.ext;
    s.StartValue = o.start;
    s.OrderBy = o.byDate ? PhotoOrder::ByDate : PhotoOrder::ByName;
    s.PadZeros = o.padZeros;
    s.UpperCase = o.upperCase;
    s.KeepOld = o.backup;
  }
  if (writers & pwCase) {
    s.CaseChangeUpper = radPhotoUpper->isChecked() ? NameCase::Upper : NameCase::Lower;
    s.CaseChangeExtOption = radPhotoIgnoreExt->isChecked() ? CaseScope::IgnoreExt
                            : radPhotoOnlyExt->isChecked() ? CaseScope::OnlyExt
                                                           : CaseScope::NameAndExt;
  }
  if (writers & pwResize) {
    const ResizeOptions o = CurrentResizeOptions();
    s.ResizePercPx = o.percent ? ResizeUnit::Percent : ResizeUnit::Pixels;
    s.KeepAspect = o.keepAspect;
    s.JPEGQuality = o.quality;
    s.LastResizeWPerc = LastResizeWPerc;
    s.LastResizeHPerc = LastResizeHPerc;
    s.LastResizeWPx = LastResizeWPx;
    s.LastResizeHPx = LastResizeHPx;
    s.ThumbAddText = o.thumbAddText;
    s.ThumbText = o.thumbText;
    s.ThumbTextBeforeAfter = o.thumbAfter ? ThumbTextPlace::After : ThumbTextPlace::Before;
    s.ThumbAddFolder = o.thumbAddFolder;
    s.ThumbFolder = o.thumbFolder;
    s.KeepOldResize = o.backup;
  }
  const Result r = app.settings.SavePhotos(s, writers & pwPhotosTab);
  EnablePhotoControls();
  if (!r.ok()) app.prompts.Message(r.message(), {}, MsgKind::Error);
}

// The save button passes the pwPhotosTab mask.
void TPhotosTab::btnSavePhotoSettingsClick() { SavePhotoSettings(pwPhotosTab); }

// running reads the job's state, and progress shows text such as "No. of files: 3 of 10". The bar
// maximum is at least 1 so a total of 0 does not turn it into a busy indicator. Pump processes
// events so a stop click can reach the job. job is captured by reference, so the hooks must not
// outlive it.
JobHooks TPhotosTab::Hooks(BusyJob& job) {
  JobHooks h;
  h.running = [&job] { return job.Running(); };
  h.progress = [this](int pos, int total) {
    lblPhotoCnt->setText("No. of files: " + QString::number(pos) + " of " + QString::number(total));
    pb3->setMaximum(qMax(1, total));
    pb3->setValue(pos);
    BusyJob::Pump();
  };
  return h;
}

namespace {

// Runs one photo job with the tab's busy state around it and returns
// whether it was stopped.
template <typename Body>
bool RunPhotoJob(AppState& app, QPushButton* button, const JobCaptions& captions, QLabel* counter, QProgressBar* bar,
                 int count, std::function<void(bool)> enable, Body body) {
  // BusyJob takes the shared PhotoActionRunning flag, the button and its captions. enable is the
  // callback that switches the tab's controls.
  BusyJob job(app, button, app.flags.PhotoActionRunning, captions, std::move(enable));
  counter->setText("No. of files: 0 of " + QString::number(count));
  bar->setMaximum(qMax(1, count));
  bar->setValue(0);
  // A run counts as stopped either when the body reports it or when the job was cancelled.
  const bool stopped = body(job) || job.Cancelled();
  job.Finish();
  return stopped;
}

}  // namespace

// When a job is already running, this click only cancels it and clears the bar.
void TPhotosTab::btnRenamePhotosClick() {
  if (BusyJob::CancelIfRunning(btnRenamePhotos, app.flags.PhotoActionRunning, kRenameCaptions)) {
    pb3->setValue(0);
    return;
  }
  const RenameOptions o = CurrentRenameOptions();
  const int n = app.fileList->CountNonBlankLines();
  if (!ConfirmRenameStart(n, o, app.prompts)) return;
  // The list is copied because the rename job rewrites the lines with the new names. The body puts
  // them back into the file list even when the run was stopped.
  QStringList lines = app.fileList->Lines();
  const bool stopped = RunPhotoJob(
      app, btnRenamePhotos, kRenameCaptions, lblPhotoCnt, pb3, n,
      [this](bool on) { on ? EnablePhotoControls() : DisablePhotoControls(); },
      [&](BusyJob& job) {
        const ListJobResult r = RunRenameInSequence(lines, o, app.batchLog, Hooks(job));
        app.fileList->SetLines(lines);
        return r.stopped;
      });
  // The report, recount, bar reset and settings save come after every run that started, whether it
  // finished or was stopped.
  ShowPhotoJobReport(app.batchLog, app.prompts, BatchJob::RenamePhotos, stopped);
  ShowCount();
  pb3->setValue(0);
  SavePhotoSettings(pwRename);
}

// Unlike the other jobs there is no confirm step, so an empty list is refused here with the shared
// message.
void TPhotosTab::btnUpdateCaseClick() {
  if (BusyJob::CancelIfRunning(btnUpdateCase, app.flags.PhotoActionRunning, kCaseCaptions)) {
    pb3->setValue(0);
    return;
  }
  const int n = app.fileList->CountNonBlankLines();
  if (n == 0) {
    app.prompts.Message(PhotoEmptyListMessage());
    return;
  }
  const bool upper = radPhotoUpper->isChecked();
  // The scope radios map to the job's CaseWhat, and Ignore Extension means only the name changes.
  const CaseWhat what = radPhotoIgnoreExt->isChecked() ? CaseWhat::NameOnly
                        : radPhotoOnlyExt->isChecked() ? CaseWhat::ExtOnly
                                                       : CaseWhat::NameAndExt;
  QStringList lines = app.fileList->Lines();
  const bool stopped = RunPhotoJob(
      app, btnUpdateCase, kCaseCaptions, lblPhotoCnt, pb3, n,
      [this](bool on) { on ? EnablePhotoControls() : DisablePhotoControls(); },
      [&](BusyJob& job) {
        const ListJobResult r = RunCaseChange(lines, upper, what, app.batchLog, Hooks(job));
        app.fileList->SetLines(lines);
        return r.stopped;
      });
  ShowPhotoJobReport(app.batchLog, app.prompts, BatchJob::ChangeFilenameCase, stopped);
  ShowCount();
  pb3->setValue(0);
  SavePhotoSettings(pwCase);
}

void TPhotosTab::btnResizePhotosClick() {
  if (BusyJob::CancelIfRunning(btnResizePhotos, app.flags.PhotoActionRunning, kResizeCaptions)) {
    pb3->setValue(0);
    return;
  }
  const ResizeOptions o = CurrentResizeOptions();
  const int n = app.fileList->CountNonBlankLines();
  if (!ConfirmResizeStart(n, o, app.prompts)) return;
  // Resizing leaves file names as they are, so the lines stay const and are not written back.
  const QStringList lines = app.fileList->Lines();
  const bool stopped = RunPhotoJob(
      app, btnResizePhotos, kResizeCaptions, lblPhotoCnt, pb3, n,
      [this](bool on) { on ? EnablePhotoControls() : DisablePhotoControls(); },
      [&](BusyJob& job) { return RunResizePhotos(lines, o, app.batchLog, Hooks(job)).stopped; });
  ShowPhotoJobReport(app.batchLog, app.prompts, BatchJob::ResizePhotos, stopped);
  ShowCount();
  pb3->setValue(0);
  SavePhotoSettings(pwResize);
}

// CheckThumbnailStart has already shown its message. The focus goes to the field that needs
// fixing, and any result other than Go stops here.
void TPhotosTab::btnCreateThumbsClick() {
  if (BusyJob::CancelIfRunning(btnCreateThumbs, app.flags.PhotoActionRunning, kThumbCaptions)) {
    pb3->setValue(0);
    return;
  }
  const ResizeOptions o = CurrentResizeOptions();
  const int n = app.fileList->CountNonBlankLines();
  const ThumbnailStart check = CheckThumbnailStart(n, o, app.prompts);
  if (check == ThumbnailStart::FixSubFolder) edtThumbFolder->setFocus();
  if (check == ThumbnailStart::FixText) edtThumbText->setFocus();
  if (check != ThumbnailStart::Go) return;
  const QStringList lines = app.fileList->Lines();
  // Collects the earlier thumbnails the run moves to the trash, in list order, for the closing
  // report.
  QStringList trashed;
  const bool stopped = RunPhotoJob(
      app, btnCreateThumbs, kThumbCaptions, lblPhotoCnt, pb3, n,
      [this](bool on) { on ? EnablePhotoControls() : DisablePhotoControls(); },
      [&](BusyJob& job) { return RunCreateThumbnails(lines, o, app.batchLog, Hooks(job), &trashed).stopped; });
  ShowThumbnailReport(app.batchLog, app.prompts, stopped, trashed);
  ShowCount();
  pb3->setValue(0);
  SavePhotoSettings(pwResize);
}

// The dialog is modal. The folder it last used is kept after it closes.
void TPhotosTab::CompetitionEntryPhotoRename1Click() {
  TfrmEntryRename dlg(app, window());
  dlg.exec();
  KelvoClubLastPhotoDir = dlg.LastPhotoDir();
}

/*
 * Runs a modal dialog that renames one JPEG to a name built from category, image number, name,
 * surname and title, after checking its pixel dimensions. The constructor builds the widgets and
 * wires every input edit so the proposed name is rebuilt on each change. FormCreate then fills
 * name and surname from stored settings. Opening a photo reads only the head of the file, takes
 * its JPEG size turned by the EXIF orientation, and lets the entry rules decide whether renaming
 * is allowed. Renaming checks the fields, refuses a name that would leave the photo's folder,
 * renames through RenameNoReplace and stores name, surname and folder for next time.
 */
#include "photos/ui/tfrmentryrename.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/fileops.h"
#include "core/regularfile.h"
#include "core/textrules.h"
#include "imaging/jpegcodec.h"
#include "photos/competitionentry.h"
#include "photos/photoexif.h"

TfrmEntryRename::TfrmEntryRename(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName("TfrmEntryRename");
  setWindowTitle("Rename photo - Competition entry");
  setModal(true);

  cmbCategory = new QComboBox(this);
  cmbCategory->setObjectName("cmbCategory");
  cmbCategory->addItems(entry::Categories());
  // Index -1 leaves no category selected, so currentText is empty and the tooltip shows the hint
  // for an empty category until the user picks one.
  cmbCategory->setCurrentIndex(-1);
  cmbCategory->setToolTip(entry::CategoryHint({}));
  valImageNum = new QLineEdit("1", this);
  valImageNum->setObjectName("valImageNum");
  // Together with the pattern "[12]?", this allows only "", "1" or "2". An empty value is accepted
  // while typing and is left for CheckFields to reject.
  valImageNum->setMaxLength(1);
  valImageNum->setValidator(new QRegularExpressionValidator(QRegularExpression("[12]?"), valImageNum));
  valImageNum->setToolTip("Image number (1 or 2 - only 2 images per category allowed per competition)");
  edtName = new QLineEdit(this);
  edtName->setObjectName("edtName");
  edtName->setMaxLength(50);
  edtName->setToolTip("Photographer's first name");
  edtSurname = new QLineEdit(this);
  edtSurname->setObjectName("edtSurname");
  edtSurname->setMaxLength(50);
  edtSurname->setToolTip("Photographer's last name");
  valPhotoName = new QLineEdit(this);
  valPhotoName->setObjectName("valPhotoName");
  valPhotoName->setMaxLength(24);
  // The allowed characters are escaped so a ']' or '\\' in the set cannot change the character
  // class; '*' also lets the title be empty while typing.
  valPhotoName->setValidator(new QRegularExpressionValidator(
      QRegularExpression("[" + QRegularExpression::escape(entry::TitleCharacters()) + "]*"), valPhotoName));
  valPhotoName->setToolTip("Title of the photo");
  lblOpenedPhoto = new QLabel("Opened photo:", this);
  lblOpenedPhoto->setObjectName("lblOpenedPhoto");
  lblWidth = new QLabel(this);
  lblWidth->setObjectName("lblWidth");
  lblX = new QLabel(this);
  lblX->setObjectName("lblX");
  lblHeight = new QLabel(this);
  lblHeight->setObjectName("lblHeight");
  edtProposedTitle = new QLineEdit(this);
  edtProposedTitle->setObjectName("edtProposedTitle");
  edtProposedTitle->setToolTip("Proposed filename following the club's entry rules (editable)");
  cmdOpenPhoto = new QPushButton("Open Photo", this);
  cmdOpenPhoto->setObjectName("cmdOpenPhoto");
  cmdRenamePhoto = new QPushButton("Rename Photo", this);
  cmdRenamePhoto->setObjectName("cmdRenamePhoto");
  // Rename stays disabled until OpenPhoto has read a photo whose size the entry rules allow.
  cmdRenamePhoto->setEnabled(false);
  btnCancel = new QPushButton("Close", this);
  btnCancel->setObjectName("btnCancel");

  auto* form = new QFormLayout;
  form->addRow("Category:", cmbCategory);
  form->addRow("Image number:", valImageNum);
  form->addRow("Name:", edtName);
  form->addRow("Surname:", edtSurname);
  form->addRow("Photo title:", valPhotoName);
  auto* dims = new QHBoxLayout;
  dims->addWidget(lblWidth);
  dims->addWidget(lblX);
  dims->addWidget(lblHeight);
  dims->addStretch();
  form->addRow("Dimensions:", dims);
  form->addRow("Proposed filename:", edtProposedTitle);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdOpenPhoto);
  buttons->addStretch();
  buttons->addWidget(cmdRenamePhoto);
  buttons->addWidget(btnCancel);
  auto* v = new QVBoxLayout(this);
  v->addWidget(lblOpenedPhoto);
  v->addLayout(form);
  v->addLayout(buttons);

  connect(cmbCategory, &QComboBox::currentIndexChanged, this, &TfrmEntryRename::cmbCategoryChange);
  // Each keystroke in these four edits overwrites anything typed into the proposed-name field.
  for (QLineEdit* e : {valImageNum, edtName, edtSurname, valPhotoName})
    connect(e, &QLineEdit::textChanged, this, &TfrmEntryRename::BuildProposedFileName);
  connect(cmdOpenPhoto, &QPushButton::clicked, this, &TfrmEntryRename::cmdOpenPhotoClick);
  connect(cmdRenamePhoto, &QPushButton::clicked, this, &TfrmEntryRename::cmdRenamePhotoClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmEntryRename::btnCancelClick);

  // Runs after the connections are made, so the setText calls inside FormCreate also rebuild the
  // proposed name through textChanged.
  FormCreate();
  // The width is fixed at no less than 460 pixels and the height at the layout's hint.
  setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
  if (parent) move(parent->geometry().center() - rect().center());
}

void TfrmEntryRename::FormCreate() {
  const PhotoSettings s = app_.settings.LoadPhotos();
  KelvoClubLastPhotoDir = s.KelvoClubLastPhotoDir;
  edtName->setText(txt::Trim(s.KelvoClubLastName));
  edtSurname->setText(txt::Trim(s.KelvoClubLastSurname));
  BuildProposedFileName();
}

void TfrmEntryRename::BuildProposedFileName() {
  edtProposedTitle->setText(entry::BuildProposedFileName(cmbCategory->currentText(), valImageNum->text(),
                                                         edtName->text(), edtSurname->text(), valPhotoName->text()));
}

void TfrmEntryRename::cmbCategoryChange() {
  cmbCategory->setToolTip(entry::CategoryHint(cmbCategory->currentText()));
  BuildProposedFileName();
}

// An empty style sheet returns the label to its default colour.
void TfrmEntryRename::SetLabelColour(QLabel* label, bool red) { label->setStyleSheet(red ? "color: red;" : QString()); }

void TfrmEntryRename::cmdOpenPhotoClick() {
  FileDialogOptions o;
  o.title = "Open JPEG Image";
  o.initialDir = KelvoClubLastPhotoDir;
  o.filter = "JPEG Image File|*.jpg|All Files|*.*";
  o.defaultExt = ".jpg";
  const QString path = app_.prompts.OpenFile(o);
  // A cancelled dialog gives an empty path and changes nothing.
  if (!path.isEmpty()) OpenPhoto(path);
}

void TfrmEntryRename::OpenPhoto(const QString& path) {
  // From here the folder, path and label are updated before the file is read. A later read failure
  // disables rename again but keeps openedPhoto at this path.
  if (!FileExists(path)) return;
  KelvoClubLastPhotoDir = txt::ExtractFilePath(path);
  openedPhoto = path;
  lblOpenedPhoto->setText("Opened photo: " + txt::ExtractFileName(path));
  SetLabelColour(lblOpenedPhoto, false);
  cmdRenamePhoto->setEnabled(true);
  // 1 << 20 is 1,048,576 bytes, so the size and EXIF data are read from this head only.
  const ResultOr<QByteArray> start = ReadRegularFileHead(path, 1 << 20);
  JpegDecodeResult head;
  if (start) {
    head = JpegReadSize(*start);
    // Judge the photo as it is shown: one stored on its side is measured turned.
    if (ReadExifPixelDimensions(*start).Transposed()) std::swap(head.width, head.height);
  }
  if (!start || head.error != JpegError::None) {
    // The photo's size is unknown: nothing can be checked or renamed safely.
    cmdRenamePhoto->setEnabled(false);
    lblWidth->clear();
    lblX->clear();
    lblHeight->clear();
    app_.prompts.Message("Could not open File");
    return;
  }
  lblWidth->setText(QString::number(head.width));
  lblX->setText(" x ");
  lblHeight->setText(QString::number(head.height));
  // The size rules colour each side and decide separately whether renaming is allowed, so a photo
  // can be shown but not renamed.
  const entry::DimensionCheck c = entry::CheckDimensions(head.width, head.height);
  SetLabelColour(lblWidth, c.widthRed);
  SetLabelColour(lblHeight, c.heightRed);
  lblWidth->setToolTip(c.widthHint);
  lblHeight->setToolTip(c.heightHint);
  cmdRenamePhoto->setEnabled(c.renameAllowed);
}

void TfrmEntryRename::cmdRenamePhotoClick() {
  const entry::FieldProblem p = entry::CheckFields(cmbCategory->currentText(), valImageNum->text(), edtName->text(),
                                                   edtSurname->text(), valPhotoName->text());
  // Field 0 means no problem. Values 1 to 5 index the array below in the order category, number,
  // name, surname, title, so focus lands on the field at fault.
  if (p.field != 0) {
    app_.prompts.Message(p.message);
    QWidget* fields[] = {nullptr, cmbCategory, valImageNum, edtName, edtSurname, valPhotoName};
    fields[p.field]->setFocus();
    return;
  }
  // Manual edits to the proposed name are kept, but surrounding spaces are trimmed.
  const QString newName = txt::Trim(edtProposedTitle->text());
  const QString target = txt::ExtractFilePath(openedPhoto) + newName;
  // The name is typed by hand: it must stay a name in the photo's folder.
  const Result r = newName.isEmpty() || newName.contains(u'/') || newName == "." || newName == ".."
                       ? Result::FromErrno(EINVAL)
                       : RenameNoReplace(openedPhoto, target);
  if (!r.ok()) {
    app_.prompts.Message("Rename failed with error: " + r.message());
    return;
  }
  // After success, rename stays disabled until another photo is opened, and openedPhoto follows
  // the file to its new name.
  cmdRenamePhoto->setEnabled(false);
  lblOpenedPhoto->setText("Renamed photo: " + newName);
  SetLabelColour(lblOpenedPhoto, true);
  lblWidth->clear();
  lblX->clear();
  lblHeight->clear();
  openedPhoto = target;
  // Only these three members are set in this fresh value, and pwCompetition is passed as the
  // writer flag.
  PhotoSettings s;
  s.KelvoClubLastName = txt::Trim(edtName->text());
  s.KelvoClubLastSurname = txt::Trim(edtSurname->text());
  s.KelvoClubLastPhotoDir = KelvoClubLastPhotoDir;
  const Result saved = app_.settings.SavePhotos(s, pwCompetition);
  // A failed save is reported, but the rename has already taken effect.
  if (!saved.ok()) app_.prompts.Message(saved.message(), {}, MsgKind::Error);
}

void TfrmEntryRename::btnCancelClick() { close(); }

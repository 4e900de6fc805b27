/*
 * Builds the fixed-size Help & About dialog with absolute geometry, drawing its emblem and donate
 * picture in code, and wires each control. The link labels open addresses from app_.services. The
 * two buttons go through OpenDocument, each check box writes its one setting at once, and Label4
 * runs the update check. CloseOK ties that check to closing: Label4Click clears it while the check
 * runs, and both reject and closeEvent refuse to close while it is false.
 */
#include "app/tfrmhelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include "core/fileops.h"
#include "core/textrules.h"
#include "web/web.h"

namespace {

// The window's picture: the program's emblem, drawn so it needs no resource file.
QPixmap Emblem(int size) {
  QPixmap pm(size, size);
  // A new QPixmap's contents are undefined, so it is cleared first or the rounded corners would
  // show garbage.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x2B, 0x57, 0x9A));
  p.setPen(Qt::NoPen);
  // Inset one pixel on each side so the antialiased edge is not clipped; the corner radius scales
  // with size, e.g. 64 gives about 10.7.
  p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
  QFont f(QStringLiteral("Liberation Serif"));
  // The glyph is two thirds of the square in integer pixels: 64 * 2 / 3 = 42.
  f.setPixelSize(size * 2 / 3);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Q"));
  return pm;
}

QPixmap DonateImage() {
  QPixmap pm(86, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0xFF, 0xC4, 0x39));
  p.setPen(QColor(0xB0, 0x80, 0x20));
  // Half-pixel offsets put the one-pixel pen on pixel centres, so the outline runs from 0 to 86 by
  // 24 and fits the pixmap exactly.
  p.drawRoundedRect(QRectF(0.5, 0.5, 85, 23), 11, 11);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(13);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0x00, 0x30, 0x87));
  p.drawText(QRect(0, 0, 86, 24), Qt::AlignCenter, QStringLiteral("Donate"));
  return pm;
}

}  // namespace

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  QFont f = font();
  f.setUnderline(true);
  setFont(f);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::blue);
  setPalette(pal);
  setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* e) {
  // Emits only for a left-button release inside the label while it is enabled, so releasing after
  // dragging off cancels the click; the base handler still runs.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isEnabled()) Q_EMIT clicked();
  QLabel::mouseReleaseEvent(e);
}

TfrmHelp::TfrmHelp(AppState& state, QWidget* parent) : QDialog(parent), app_(state) {
  setObjectName("frmHelp");
  setWindowTitle("Help & About");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // The window cannot be resized, which the absolute geometries below depend on.
  setFixedSize(385, 292);
  // A compact font so every text fits the fixed window whatever the desktop's default.
  QFont small(QStringLiteral("Liberation Sans"));
  small.setPixelSize(11);
  setFont(small);
  const QString title = QString::fromLatin1(kAppTitle);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(Emblem(64));
  Image1->setGeometry(12, 12, 64, 64);

  lblTitle = new QLabel(title, this);
  lblTitle->setObjectName("lblTitle");
  QFont tf = lblTitle->font();
  tf.setBold(true);
  tf.setPixelSize(16);
  lblTitle->setFont(tf);
  lblTitle->setAlignment(Qt::AlignCenter);
  lblTitle->setGeometry(84, 10, 290, 26);

  auto* lblVersion = new QLabel("Version: ", this);
  lblVersion->setObjectName("lblVersion");
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblVersion->setGeometry(84, 38, 140, 18);
  // The version is taken from app_.AppVer once, when the dialog is built.
  lblVer = new QLabel(app_.AppVer, this);
  lblVer->setObjectName("lblVer");
  QFont vf = lblVer->font();
  vf.setBold(true);
  lblVer->setFont(vf);
  lblVer->setGeometry(226, 38, 148, 18);

  Label1 = new TLinkLabel("Download latest", this);
  Label1->setObjectName("Label1");
  Label1->setToolTip("Download the latest version of " + title);
  Label1->setGeometry(90, 64, 130, 18);
  Label4 = new TLinkLabel("Check for updates", this);
  Label4->setObjectName("Label4");
  Label4->setGeometry(230, 64, 145, 18);
  Label3 = new TLinkLabel("Download Help File", this);
  Label3->setObjectName("Label3");
  Label3->setGeometry(90, 86, 130, 18);
  Label5 = new TLinkLabel("Download latest Readme File", this);
  Label5->setObjectName("Label5");
  Label5->setGeometry(230, 86, 150, 18);

  Button1 = new QPushButton("Open Help", this);
  Button1->setObjectName("Button1");
  Button1->setToolTip("Open Help (Only if already downloaded)");
  Button1->setGeometry(90, 110, 120, 25);
  Button2 = new QPushButton("Open Readme", this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(230, 110, 120, 25);

  chkAutoUpdate = new QCheckBox("Automatically check for updates", this);
  chkAutoUpdate->setObjectName("chkAutoUpdate");
  chkAutoUpdate->setGeometry(12, 146, 360, 20);
  chkAutoIEStatus = new QCheckBox("Check Internet Connection status at startup", this);
  chkAutoIEStatus->setObjectName("chkAutoIEStatus");
  chkAutoIEStatus->setGeometry(12, 168, 360, 20);

  const char* donation[] = {"If you enjoy using this software and can spare a few bucks, please make",
                            "a donation.  It is absolutely voluntary.", "Thank you very much!"};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(QString::fromLatin1(donation[i]), this);
    l->setObjectName(QStringLiteral("lblDonate%1").arg(i + 1));
    l->setGeometry(12, 196 + i * 16, 366, 16);
  }

  imgButDonate = new QToolButton(this);
  imgButDonate->setObjectName("imgButDonate");
  imgButDonate->setToolTip("PayPal Donate");
  imgButDonate->setIcon(DonateImage());
  imgButDonate->setIconSize(QSize(86, 24));
  imgButDonate->setAutoRaise(true);
  imgButDonate->setCursor(Qt::PointingHandCursor);
  imgButDonate->setGeometry(12, 252, 92, 30);

  BitBtn1 = new QPushButton("Close", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(290, 256, 85, 27);

  // SpeedButton1Click's part: the window opens filled from the main window's state.
  CloseOK = true;
  // The boxes start from the live values in app_.web, not from the settings file.
  chkAutoUpdate->setChecked(app_.web.AutoUpd);
  chkAutoIEStatus->setChecked(app_.web.AutoIECheck);

  connect(Button1, &QPushButton::clicked, this, &TfrmHelp::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TfrmHelp::Button2Click);
  connect(Label4, &TLinkLabel::clicked, this, &TfrmHelp::Label4Click);
  connect(Label1, &TLinkLabel::clicked, this, [this] { OpenExternal(app_.web, app_.services.PackageUrl()); });
  connect(Label3, &TLinkLabel::clicked, this, [this] { OpenExternal(app_.web, app_.services.HelpFileUrl()); });
  connect(Label5, &TLinkLabel::clicked, this, [this] { OpenExternal(app_.web, app_.services.ReadmeFileUrl()); });
  connect(imgButDonate, &QToolButton::clicked, this, [this] { OpenExternal(app_.web, app_.services.DonationPage); });
  // Connected to clicked, not toggled, so the setChecked calls above save nothing. A click changes
  // app_.web at once and then saves just this field; if the save fails, an error is shown but the
  // in-memory value stays changed.
  connect(chkAutoUpdate, &QCheckBox::clicked, this, [this](bool on) {
    app_.web.AutoUpd = on;
    GeneralSettings g;
    g.AutoUpdate = on;
    const Result r = app_.settings.SaveGeneral(g, GeneralWriter::AutoUpdate);
    if (!r.ok()) app_.prompts.Message(r.message(), {}, MsgKind::Error);
  });
  // Same pattern for the connection check at start-up.
  connect(chkAutoIEStatus, &QCheckBox::clicked, this, [this](bool on) {
    app_.web.AutoIECheck = on;
    GeneralSettings g;
    g.AutoIECheck = on;
    const Result r = app_.settings.SaveGeneral(g, GeneralWriter::AutoIECheck);
    if (!r.ok()) app_.prompts.Message(r.message(), {}, MsgKind::Error);
  });
  // Close goes through close(), so closeEvent's CloseOK test applies to it too.
  connect(BitBtn1, &QPushButton::clicked, this, &TfrmHelp::close);
}

void TfrmHelp::Button1Click() { OpenDocument(Doc::Help); }

void TfrmHelp::Button2Click() { OpenDocument(Doc::Readme); }

// Looks in the stored location, then for a shipped copy if no location was ever stored, then in a
// chooser whose pick is saved; it opens whatever existing file it ends with.
void TfrmHelp::OpenDocument(Doc doc) {
  const bool help = doc == Doc::Help;
  const QString name = help ? QStringLiteral("Help.pdf") : QStringLiteral("Readme.txt");
  const GeneralSettings g = app_.settings.LoadGeneral();
  QString loc = help ? g.HelpLoc : g.ReadmeLoc;

  // The program's own copy ships beside the executable (which need not be the
  // home folder), or in share/doc/quillon when the program is installed.
  if (!FileExists(loc) && !app_.settings.IsStored(help ? GeneralWriter::HelpLoc : GeneralWriter::ReadmeLoc)) {
    // Reached only when no location is stored, so a stored but missing path goes straight to the
    // chooser.
    const QString exeDir = txt::IncludeTrailingSeparator(QCoreApplication::applicationDirPath());
    // The copy beside the executable wins; e.g. with the program in /usr/bin the second candidate
    // cleans to /usr/share/doc/quillon/Help.pdf.
    for (const QString& shipped : {exeDir + name, exeDir + "../share/doc/quillon/" + name})
      if (FileExists(shipped)) {
        loc = QDir::cleanPath(shipped);
        break;
      }
  }

  // The user is told first, then asked to browse; a cancelled chooser returns empty and nothing
  // opens.
  if (!FileExists(loc)) {
    app_.prompts.Message("Unable to locate the " + name +
                         " file - please close this message window and browse to the file by using the dialogue.");
    FileDialogOptions o;
    o.defaultExt = help ? ".pdf" : ".txt";
    o.fileName = name;
    o.filter = help ? "Adobe Acrobat Reader File|*.pdf|All Files|*.*" : "Text File|*.txt|All Files|*.*";
    o.title = "Browse to " + name + " File";
    o.initialDir = QCoreApplication::applicationDirPath();
    const QString chosen = app_.prompts.OpenFile(o);
    if (!chosen.isEmpty()) {
      // A fresh GeneralSettings carrying only this field, saved with the writer that names it.
      GeneralSettings stored;
      (help ? stored.HelpLoc : stored.ReadmeLoc) = chosen;
      // The pick is used only if the file exists and its location was saved; otherwise loc keeps
      // the missing path.
      if (FileExists(chosen) &&
          app_.settings.SaveGeneral(stored, help ? GeneralWriter::HelpLoc : GeneralWriter::ReadmeLoc).ok())
        loc = chosen;
      else
        app_.prompts.Message("Could not open File");
    }
  }
  // When loc still does not exist, nothing more is shown after the messages above.
  if (FileExists(loc) && !OpenExternal(app_.web, loc)) app_.prompts.Message("Could not open File");
}

void TfrmHelp::SetControlsEnabled(bool on) {
  // The labels stay visible but disabled, so a second check or close cannot start mid-check.
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label3, Label4, Label5, Button1, Button2, chkAutoUpdate,
                                                    chkAutoIEStatus, imgButDonate, BitBtn1})
    w->setEnabled(on);
}

void TfrmHelp::Label4Click() {
  // The main window's lblUpdate status line is cleared when the parent has one.
  if (QWidget* main = parentWidget())
    if (auto* status = main->findChild<QLabel*>("lblUpdate")) status->clear();
  // CheckForUpdates runs inside this call, so the controls stay disabled and CloseOK false for its
  // whole length; both are restored before the result is shown.
  SetControlsEnabled(false);
  CloseOK = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString r = CheckForUpdates(app_.Web(), false);
  QApplication::restoreOverrideCursor();
  SetControlsEnabled(true);
  CloseOK = true;
  // A blank result is reported as missing version information.
  app_.prompts.Message(txt::IsBlank(r) ? QStringLiteral("Unable to get version information") : r);
}

void TfrmHelp::reject() {
  // Escape and other rejects do nothing while CloseOK is false.
  if (CloseOK) QDialog::reject();
}

void TfrmHelp::closeEvent(QCloseEvent* e) {
  if (!CloseOK) {
    // Title-bar close is refused the same way during the check.
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

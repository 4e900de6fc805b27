/*
 * Shows how a sample file from the list parses with the typed format and the chosen defaults,
 * saves the format and the defaults, and runs the tagging job. The constructor builds the controls
 * and wires their signals. CurrentJobSettings reads every control into one TagJobSettings that
 * both ShowSample and the job use, so the sample always reflects what the job will write.
 * app.flags.StopTagging is shared with BusyJob and is false while a job runs. btnStartClick either
 * stops a running job or runs RunTagJob inside a BusyJob, adding each outcome to the log and
 * counters once its batch is on disk.
 */
#include "tagging/ui/tagtab.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/textrules.h"
#include "core/ui/busyjob.h"
#include "rules/ui/tfrmexceptions.h"

namespace {

// Caption and tooltip pairs for the start, stop and stopping states of the start button, handed to
// BusyJob.
const JobCaptions kCaptions{"&Start Tagging",       "Start tagging process", "&Stop Tagging",
                            "Stop tagging process", "Stopping Tag",          "Stopping tag process"};

// Each helper gives its widget an object name, by which it can be found with findChild.
QLineEdit* Edit(QWidget* parent, const char* name, const char* hint) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setToolTip(hint);
  return e;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, bool checked = false) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  c->setChecked(checked);
  return c;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

TTagTab::TTagTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  setToolTip("Tag / Untag MP3 files");
  BuildControls();

  // textEdited fires only on the user's edits, not on setText, so TabShown and LoadSettings call
  // ShowSample or set the fields themselves.
  connect(txtFormat, &QLineEdit::textEdited, this, &TTagTab::txtFormatKeyUp);
  // Every default box and album option changes the sample, so they share one handler that redraws
  // it and updates which album options are enabled.
  for (QCheckBox* c : {chkDefArtist, chkDefTitle, chkDefTrackNr, chkDefAlbum, chkDefComment, chkFolderForAlbum,
                       chkStripArtist, chkAlbumReplacements})
    connect(c, &QCheckBox::clicked, this, &TTagTab::chkDefArtistClick);
  // The four tag boxes decide whether the job may start, so they share the handler that rechecks
  // the start rule.
  for (QCheckBox* c : {chkV1, chkV2, chkClearID3v1Info, chkClearID3v2Info})
    connect(c, &QCheckBox::clicked, this, &TTagTab::chkV1Click);
  connect(btnSave, &QPushButton::clicked, this, &TTagTab::btnSaveClick);
  connect(btnSaveDefaults, &QPushButton::clicked, this, &TTagTab::btnSaveDefaultsClick);
  connect(btnAlbumReplacements, &QPushButton::clicked, this, &TTagTab::btnAlbumReplacementsClick);
  connect(btnStart, &QPushButton::clicked, this, &TTagTab::btnStartClick);
}

void TTagTab::BuildControls() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(4);

  // Format, its sample file and the worked example.
  auto* formatBox = new QGroupBox(" Filename Format ", this);
  auto* fl = new QGridLayout(formatBox);
  fl->setVerticalSpacing(4);
  txtFormat = Edit(formatBox, "txtFormat", "Format of the filename");
  btnSave = Button(formatBox, "btnSave", "S&ave Format");
  lblEx = new QLabel(formatBox);
  lblEx->setObjectName("lblEx");
  lblEx->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long sample name is cut at the window's edge rather than widening it.
  lblEx->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lblFldr = new QLabel(formatBox);
  lblFldr->setObjectName("lblFldr");
  // ShowSample passes this folder to ParseNameFormat as the sample's path when the album comes
  // from the parent folder.
  lblFldr->setVisible(false);
  fl->addWidget(new QLabel("Format:", formatBox), 0, 0);
  fl->addWidget(txtFormat, 0, 1);
  fl->addWidget(btnSave, 0, 2);
  fl->addWidget(new QLabel("Sample:", formatBox), 1, 0);
  // Spans two columns so a long sample name can also use the space under the Save button.
  fl->addWidget(lblEx, 1, 1, 1, 2);
  fl->addWidget(lblFldr, 2, 1);
  auto* example = new QGroupBox(" Example ", formatBox);
  auto* el = new QVBoxLayout(example);
  el->setContentsMargins(8, 2, 8, 4);
  el->addWidget(
      new QLabel("Filename:  07 - Lanterns - Let It Rain.mp3      Format:  %N% - %A% - %T%\n"
                 "Result:  Track 07, Artist \"Lanterns\", Title \"Let It Rain\"\n"
                 "Tokens:  %A% Artist, %T% Title, %N% Track no., %M% Album, %C% Comment",
                 example));
  fl->addWidget(example, 3, 0, 1, 3);
  top->addWidget(formatBox);

  auto* middle = new QHBoxLayout();
  // Default values.
  auto* defBox = new QGroupBox(" Default Values ", this);
  auto* dl = new QGridLayout(defBox);
  // One row per default: its label, the members to fill, their object names and the edit's
  // tooltip, so one loop creates and places all five.
  const struct {
    const char* label;
    QLineEdit** edit;
    const char* editName;
    const char* hint;
    QCheckBox** box;
    const char* boxName;
  } defaults[] = {
      {"Artist:", &txtDefArtist, "txtDefArtist", "Default Artist", &chkDefArtist, "chkDefArtist"},
      {"Title:", &txtDefTitle, "txtDefTitle", "Default Title", &chkDefTitle, "chkDefTitle"},
      {"Track no.:", &txtDefTrackNr, "txtDefTrackNr", "Default Track number", &chkDefTrackNr, "chkDefTrackNr"},
      {"Album:", &txtDefAlbum, "txtDefAlbum", "Default Album", &chkDefAlbum, "chkDefAlbum"},
      {"Comment:", &txtDefComment, "txtDefComment", "Default Comment", &chkDefComment, "chkDefComment"},
  };
  int row = 0;
  for (const auto& d : defaults) {
    *d.edit = Edit(defBox, d.editName, d.hint);
    *d.box = Check(defBox, d.boxName, "Use default value");
    dl->addWidget(new QLabel(d.label, defBox), row, 0);
    dl->addWidget(*d.edit, row, 1);
    dl->addWidget(*d.box, row, 2);
    ++row;
  }
  txtDefTrackNr->setMaxLength(3);
  btnSaveDefaults = Button(defBox, "btnSaveDefaults", "Save &Defaults");
  // Goes in the row after the last default and spans the edit and box columns.
  dl->addWidget(btnSaveDefaults, row, 1, 1, 2, Qt::AlignRight);
  // The stretch factors 3 and 2 give the defaults box three fifths of the row's width and the
  // result box two fifths.
  middle->addWidget(defBox, 3);

  // The sample's fields.
  auto* resultBox = new QGroupBox(" Final Result ", this);
  auto* rl = new QGridLayout(resultBox);
  const struct {
    const char* label;
    QLineEdit** edit;
    const char* name;
    const char* hint;
  } results[] = {
      {"Artist:", &txtArtist, "txtArtist", "Sample Artist result"},
      {"Title:", &txtTitle, "txtTitle", "Sample Title result"},
      {"Track no.:", &txtTrackNr, "txtTrackNr", "Sample Track number result"},
      {"Album:", &txtAlbum, "txtAlbum", "Sample Album result"},
      {"Comment:", &txtComment, "txtComment", "Sample Comment result"},
  };
  row = 0;
  for (const auto& r : results) {
    *r.edit = Edit(resultBox, r.name, r.hint);
    (*r.edit)->setReadOnly(true);
    rl->addWidget(new QLabel(r.label, resultBox), row, 0);
    rl->addWidget(*r.edit, row, 1);
    ++row;
  }
  middle->addWidget(resultBox, 2);
  top->addLayout(middle);

  // Album and tag options, the start button and the counters.
  auto* options = new QHBoxLayout();
  auto* albumCol = new QVBoxLayout();
  // Ticked by default until LoadSettings sets these boxes from the stored settings.
  chkFolderForAlbum = Check(this, "chkFolderForAlbum", "Use Parent folder name for Album Tag", true);
  chkStripArtist = Check(this, "chkStripArtist", "Strip Artist from Album Tag", true);
  chkAlbumReplacements = Check(this, "chkAlbumReplacements", "Apply Replacements", true);
  btnAlbumReplacements = Button(this, "btnAlbumReplacements", "Replacements");
  albumCol->addWidget(chkFolderForAlbum);
  auto* indent = new QVBoxLayout();
  indent->setContentsMargins(20, 0, 0, 0);
  indent->addWidget(chkStripArtist);
  auto* repRow = new QHBoxLayout();
  repRow->addWidget(chkAlbumReplacements);
  repRow->addWidget(btnAlbumReplacements);
  repRow->addStretch();
  indent->addLayout(repRow);
  albumCol->addLayout(indent);
  albumCol->addStretch();
  options->addLayout(albumCol, 1);

  auto* tagGrid = new QGridLayout();
  chkV1 = Check(this, "chkV1", "Update ID3v1 Info", true);
  chkV2 = Check(this, "chkV2", "Update ID3v2 Info", true);
  chkClearID3v1Info = Check(this, "chkClearID3v1Info", "Clear ID3v1 Info", true);
  chkClearID3v2Info = Check(this, "chkClearID3v2Info", "Clear ID3v2 Info", true);
  chkIgnoreAttrib = Check(this, "chkIgnoreAttrib", "Ignore File Attributes", true);
  tagGrid->addWidget(chkClearID3v1Info, 0, 0);
  tagGrid->addWidget(chkV1, 0, 1);
  tagGrid->addWidget(chkClearID3v2Info, 1, 0);
  tagGrid->addWidget(chkV2, 1, 1);
  tagGrid->addWidget(chkIgnoreAttrib, 2, 0);
  options->addLayout(tagGrid, 1);

  top->addLayout(options);

  // The job: start button and counters above its log.
  auto* startRow = new QHBoxLayout();
  btnStart = Button(this, "btnStart", "&Start Tagging");
  btnStart->setToolTip("Start tagging process");
  // Stays disabled until ApplyStartRule finds an MP3 in the list and a ticked tag box.
  btnStart->setEnabled(false);
  lblResultFileCnt = new QLabel("No. of files:", this);
  lblResultFileCnt->setObjectName("lblResultFileCnt");
  lblFailedTags = new QLabel("No. of tags failed:", this);
  lblFailedTags->setObjectName("lblFailedTags");
  lblDuration = new QLabel("Duration: ", this);
  lblDuration->setObjectName("lblDuration");
  startRow->addWidget(btnStart);
  startRow->addSpacing(12);
  startRow->addWidget(lblResultFileCnt, 1);
  startRow->addWidget(lblFailedTags, 1);
  startRow->addWidget(lblDuration, 1);
  top->addLayout(startRow);

  Memo4 = new QPlainTextEdit(this);
  Memo4->setObjectName("Memo4");
  Memo4->setReadOnly(true);
  Memo4->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Stretch 1 gives the log all spare height.
  top->addWidget(Memo4, 1);
  pb1 = new QProgressBar(this);
  pb1->setObjectName("pb1");
  pb1->setTextVisible(true);  // "0%" when idle: it reads as a progress bar, not an empty field
  pb1->setValue(0);
  top->addWidget(pb1);
}

void TTagTab::LoadSettings() {
  const GeneralSettings g = app.settings.LoadGeneral();
  txtFormat->setText(g.Format);
  chkFolderForAlbum->setChecked(g.UseParentFolderAlbumTag);
  chkStripArtist->setChecked(g.StripArtistFromAlbumTag);
  chkAlbumReplacements->setChecked(g.ApplyReplacementsToAlbumTag);
  const TagDefaults d = app.settings.LoadTagDefaults();
  const TagDefaultChoice use = TagDefaultChoice::FromStored(d);
  txtDefArtist->setText(d.Artist);
  txtDefTitle->setText(d.Title);
  txtDefTrackNr->setText(d.TrackNr);
  txtDefAlbum->setText(d.Album);
  txtDefComment->setText(d.Comment);
  chkDefArtist->setChecked(use.artist);
  chkDefTitle->setChecked(use.title);
  chkDefTrackNr->setChecked(use.trackNr);
  chkDefAlbum->setChecked(use.album);
  chkDefComment->setChecked(use.comment);
  // setChecked emits no clicked signal, so the enabled state of the album options is brought in
  // line with the loaded box here.
  FollowFolderForAlbum();
}

TagJobSettings TTagTab::CurrentJobSettings() const {
  TagJobSettings s;
  s.format = txtFormat->text();
  s.folderForAlbum = chkFolderForAlbum->isChecked();
  s.album.stripArtist = chkStripArtist->isChecked();
  s.album.applyReplacements = chkAlbumReplacements->isChecked();
  // The album rules are read from the app's rules on each call, so edits made in the rule manager
  // reach the next sample and the next job.
  s.album.albumRules = app.rules.AlbumRep.items();
  s.defaults.values = {txtDefArtist->text(), txtDefTitle->text(), txtDefTrackNr->text(), txtDefAlbum->text(),
                       txtDefComment->text()};
  s.defaults.artist = chkDefArtist->isChecked();
  s.defaults.title = chkDefTitle->isChecked();
  s.defaults.trackNr = chkDefTrackNr->isChecked();
  s.defaults.album = chkDefAlbum->isChecked();
  s.defaults.comment = chkDefComment->isChecked();
  s.tag.writeV1 = chkV1->isChecked();
  s.tag.writeV2 = chkV2->isChecked();
  s.tag.clearV1 = chkClearID3v1Info->isChecked();
  s.tag.clearV2 = chkClearID3v2Info->isChecked();
  s.tag.ignoreAttrib = chkIgnoreAttrib->isChecked();
  return s;
}

void TTagTab::ShowSample(const QString& format) {
  TagJobSettings s = CurrentJobSettings();
  s.format = format;
  TagFields f;
  // With no MP3 in the list the sample name is empty, and the result fields are cleared instead of
  // being parsed from an empty name; no defaults are applied then.
  if (!lblEx->text().isEmpty()) {
    // lblFldr takes the place of the file's folder that FieldsForPath would take from a list path.
    f = ParseNameFormat(lblEx->text(), s.format, s.folderForAlbum, lblFldr->text(), s.album);
    ApplyTagDefaults(f, s.defaults);
  }
  txtArtist->setText(f.artist);
  txtTitle->setText(f.title);
  txtTrackNr->setText(f.trackNr);
  txtAlbum->setText(f.album);
  txtComment->setText(f.comment);
}

void TTagTab::TabShown() {
  // Showing the tab again while a job runs must not wipe its log.
  if (!app.flags.StopTagging) return;
  // Reloads the saved format, so an unsaved edit of the format is dropped when the tab is shown
  // again while idle.
  txtFormat->setText(app.settings.LoadGeneral().Format);
  Memo4->clear();
  // The first MP3 of the list is the sample; with none, the text is empty, which leaves lblEx and
  // lblFldr empty and the result fields blank.
  const QString first = FirstMp3Line(app.fileList->Lines());
  lblEx->setText(txt::ExtractFileName(first));
  lblFldr->setText(txt::ExtractFilePath(first));
  ShowSample(txtFormat->text());
  ApplyStartRule();
}

void TTagTab::ApplyStartRule() {
  const bool hasMp3 = !FirstMp3Line(app.fileList->Lines()).isEmpty();
  btnStart->setEnabled(TaggingCanStart(hasMp3, CurrentJobSettings().tag));
  // The log then holds only the hint that the list has no MP3.
  if (!hasMp3) Memo4->setPlainText(kNoMp3sMessage);
}

void TTagTab::txtFormatKeyUp() { ShowSample(txtFormat->text()); }

void TTagTab::chkDefArtistClick() {
  ShowSample(txtFormat->text());
  // Clicking chkFolderForAlbum turns the album options on or off with it.
  FollowFolderForAlbum();
}

void TTagTab::FollowFolderForAlbum() {
  // Relative to the tab: the settings load while the main window still has
  // its tabs disabled, which must not leave the album options off.
  const bool on = chkFolderForAlbum->isChecked() && chkFolderForAlbum->isEnabledTo(this);
  chkStripArtist->setEnabled(on);
  chkAlbumReplacements->setEnabled(on);
  btnAlbumReplacements->setEnabled(on);
}

void TTagTab::chkV1Click() {
  // Cleared first so that a hint left by ApplyStartRule shows only while it still applies.
  Memo4->clear();
  ApplyStartRule();
}

void TTagTab::btnSaveClick() {
  GeneralSettings g;
  g.Format = txtFormat->text();
  g.UseParentFolderAlbumTag = chkFolderForAlbum->isChecked();
  g.StripArtistFromAlbumTag = chkStripArtist->isChecked();
  g.ApplyReplacementsToAlbumTag = chkAlbumReplacements->isChecked();
  const Result r = app.settings.SaveGeneral(g, GeneralWriter::TagFormat);
  // The settings are only saved here; on failure the controls keep their values and the error is
  // shown.
  if (!r.ok()) app.prompts.Message(r.message(), {}, MsgKind::Error);
}

void TTagTab::btnSaveDefaultsClick() {
  // Only the texts are stored, not the "Use default value" boxes; on the next load FromStored
  // ticks each box whose stored text is not blank.
  const Result r = app.settings.SaveTagDefaults(
      {txtDefArtist->text(), txtDefTitle->text(), txtDefTrackNr->text(), txtDefAlbum->text(), txtDefComment->text()});
  if (!r.ok()) app.prompts.Message(r.message(), {}, MsgKind::Error);
}

void TTagTab::btnAlbumReplacementsClick() {
  // The manager re-orders the list by find length when it closes.
  ShowRuleListManager(app, elAlbumReplacements, this);
  // The album rules may have changed, so the sample is parsed again with them.
  ShowSample(txtFormat->text());
}

// Looked up by name in the main window; with no window or no such child this is nullptr and
// SetIdle leaves it alone.
QWidget* TTagTab::BrowseGroup() const { return window() ? window()->findChild<QWidget*>("GroupBox9") : nullptr; }

void TTagTab::SetIdle(bool idle) {
  // The album options are left out: they depend on chkFolderForAlbum, and FollowFolderForAlbum
  // below sets them.
  for (QWidget* w : std::initializer_list<QWidget*>{
           txtFormat, chkFolderForAlbum, btnSave, txtDefArtist, txtDefTitle, txtDefTrackNr, txtDefAlbum, txtDefComment,
           chkDefArtist, chkDefTitle, chkDefTrackNr, chkDefAlbum, chkDefComment, btnSaveDefaults, chkV1, chkV2,
           chkIgnoreAttrib, chkClearID3v1Info, chkClearID3v2Info})
    w->setEnabled(idle);
  if (QWidget* g = BrowseGroup()) g->setEnabled(idle);
  // Runs after chkFolderForAlbum has changed its enabled state, so isEnabledTo turns the album
  // options off while busy and, if the box is ticked, back on when idle.
  FollowFolderForAlbum();
}

void TTagTab::btnStartClick() {
  // A click during a job reaches here while the first call is still inside RunTagJob, whose
  // progress hook pumps events. It asks the job to stop and returns, and the running call finishes
  // the job.
  if (BusyJob::CancelIfRunning(btnStart, app.flags.StopTagging, kCaptions, false)) {
    pb1->setValue(0);
    return;
  }
  // The job tags with the format shown, which is also the one the sample uses.
  const TagJobSettings settings = CurrentJobSettings();
  const QStringList lines = app.fileList->Lines();
  const QString total = QString::number(lines.size());

  BusyJob job(
      app, btnStart, app.flags.StopTagging, kCaptions, [this](bool on) { SetIdle(on); }, false);
  Memo4->clear();
  lblResultFileCnt->setText("No. of files: 0 of " + total);
  // At least 1, because a bar whose minimum and maximum are both 0 shows as busy instead of 0%.
  pb1->setMaximum(std::max<int>(1, static_cast<int>(lines.size())));
  pb1->setValue(0);
  lblFailedTags->setText("No. of tags failed: 0");
  QElapsedTimer clock;
  clock.start();

  // Files are put on disk in batches; their log lines appear when a batch is done.
  JobHooks hooks;
  // The job checks this between lines; once a stop is asked, it returns false and no more lines
  // join a batch.
  hooks.running = [&job] { return job.Running(); };
  // Pump lets the window repaint and handle a stop click while the loop runs on this thread.
  hooks.progress = [this](int pos, int) {
    pb1->setValue(pos);
    BusyJob::Pump();
  };
  // Counted here as each outcome arrives, so the labels update per batch instead of waiting for
  // RunTagJob's return.
  TagJobCounts shown;
  const auto outcome = [&](const TagLineOutcome& o) {
    Memo4->appendPlainText(o.logLine);
    ++shown.logLines;
    if (!o.ok) ++shown.failed;
    // Whole seconds, truncated: after 2999 ms the label reads "Duration: 2 Seconds".
    lblDuration->setText("Duration: " + QString::number(clock.elapsed() / 1000) + " Seconds");
    lblResultFileCnt->setText("No. of files: " + QString::number(shown.logLines) + " of " + total);
    lblFailedTags->setText("No. of tags failed: " + QString::number(shown.failed));
  };
  (void)RunTagJob(lines, settings, hooks, outcome);  // the outcomes are shown as they come
  job.Finish();
  // Back to 0 after the job, so the bar reads "0%" as it does when idle.
  pb1->setValue(0);
}

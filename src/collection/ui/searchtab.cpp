/*
 * Builds the duplicate-search tab: a memo of wanted names, read-only memos for found and not-found
 * results, the match options, and one button that starts a search and, while one runs, cancels it.
 * A click saves the formats and relevance, then runs SearchCollection over the Browse tab's list
 * inside a BusyJob. Each found line is appended to Memo6 as it is reported, and Memo7 gets the
 * not-found lines once the search returns. Count labels follow the memos' text-change signals, and
 * SetBusy locks the inputs and the Browse tab's list group during the run.
 */
#include "collection/ui/searchtab.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTextBlock>
#include <QVBoxLayout>

#include "collection/collectionsearch.h"
#include "collection/namematching.h"
#include "core/textrules.h"
#include "core/ui/busyjob.h"
#include "core/ui/named.h"

using namespace collection;

namespace {

const JobCaptions kSearchCaptions{"Start &Searching", "Search for file matches",
                                  "Stop &Searching",  "Stop Searching for file matches",
                                  "Stopping Search",  "Stopping Search"};
// Shown in both result memos when the Browse list is empty; FileCount treats exactly this text as
// zero files.
const char* const kNoFiles = "No Files in list - please browse or open a list of files by using the first tab.";

// Lines of a memo as a list box counts them: blank ones included, none for an empty text.
int LineCount(const QPlainTextEdit* m) {
  const QTextDocument* d = m->document();
  int n = d->blockCount();
  // A document always has at least one block, so an empty text counts 1 - 1 = 0. "a\nb" counts 2,
  // and "a\nb\n" ends in an empty block and also counts 2, while "a\n\nb" counts 3.
  if (d->lastBlock().text().isEmpty()) --n;
  return n;
}

}  // namespace

TSearchTab::TSearchTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  setToolTip("Search for duplicate files amongst the selected list of files");
  auto* grid = new QGridLayout(this);

  Memo5 = Named(new QPlainTextEdit(this), "Memo5", "Paste or type files to search for");
  Memo6 = Named(new QPlainTextEdit(this), "Memo6", "List of files found in Source List in first tab");
  Memo7 = Named(new QPlainTextEdit(this), "Memo7", "List of files not found in Source List in first tab");
  // Long lines (a close match names both files) wrap rather than hide their end.
  for (QPlainTextEdit* m : {Memo5, Memo6, Memo7}) m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo6->setReadOnly(true);
  Memo7->setReadOnly(true);
  lblSearchFileCount = Named(new QLabel("No of lines: 0", this), "lblSearchFileCount");
  lblFilesFoundCnt = Named(new QLabel("No of files: 0", this), "lblFilesFoundCnt");
  lblFilesNotFoundCnt = Named(new QLabel("No of files: 0", this), "lblFilesNotFoundCnt");

  rgOptions = Named(new TRadioGroup(" Match Options ", MatchOptionCaptions(), this), "rgOptions");
  Label37 = Named(new QLabel("Search File Format: ", this), "Label37");
  Label47 = Named(new QLabel("Source File Format: ", this), "Label47");
  Label36 = Named(new QLabel("Relevance (%):", this), "Label36");
  edtSearchFormat = Named(new QLineEdit(this), "edtSearchFormat");
  edtSourceFormat = Named(new QLineEdit(this), "edtSourceFormat");
  edtRel = Named(new QLineEdit("100", this), "edtRel");
  edtRel->setMaxLength(3);
  edtRel->setMaximumWidth(50);
  btnSearch = Named(new QPushButton(kSearchCaptions.start, this), "btnSearch", kSearchCaptions.startHint);
  pb2 = Named(new QProgressBar(this), "pb2");
  pb2->setValue(0);
  pb2->setTextVisible(true);  // "0%" when idle: it reads as a progress bar, not an empty field

  // Each result column stacks a caption, its memo, which takes the spare height, and its count
  // label.
  auto memoColumn = [this](const QString& caption, QPlainTextEdit* memo, QLabel* count) {
    auto* col = new QVBoxLayout;
    col->addWidget(new QLabel(caption, this));
    col->addWidget(memo, 1);
    col->addWidget(count);
    return col;
  };
  grid->addLayout(memoColumn("Files to search for:", Memo5, lblSearchFileCount), 0, 0);
  grid->addLayout(memoColumn("Files found:", Memo6, lblFilesFoundCnt), 0, 1);
  grid->addLayout(memoColumn("Files not found:", Memo7, lblFilesNotFoundCnt), 0, 2);
  grid->setRowStretch(0, 1);

  auto* fields = new QGridLayout;
  fields->addWidget(Label37, 0, 0);
  fields->addWidget(edtSearchFormat, 0, 1);
  fields->addWidget(Label47, 1, 0);
  fields->addWidget(edtSourceFormat, 1, 1);
  fields->addWidget(Label36, 2, 0);
  fields->addWidget(edtRel, 2, 1, Qt::AlignLeft);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(rgOptions);
  bottom->addLayout(fields, 1);
  auto* go = new QVBoxLayout;
  go->addStretch();
  go->addWidget(btnSearch);
  bottom->addLayout(go);
  grid->addLayout(bottom, 1, 0, 1, 3);
  grid->addWidget(pb2, 2, 0, 1, 3);

  connect(Memo5, &QPlainTextEdit::textChanged, this, &TSearchTab::Memo5Change);
  connect(Memo6, &QPlainTextEdit::textChanged, this, &TSearchTab::Memo6Change);
  connect(Memo7, &QPlainTextEdit::textChanged, this, &TSearchTab::Memo7Change);
  connect(rgOptions, &TRadioGroup::Clicked, this, &TSearchTab::rgOptionsClick);
  connect(btnSearch, &QPushButton::clicked, this, &TSearchTab::btnSearchClick);
  // Run once so the enabled fields match the option selected at start.
  rgOptionsClick();
}

void TSearchTab::LoadSettings() {
  const GeneralSettings g = app.settings.LoadGeneral();
  edtRel->setText(QString::number(g.Relevance));
}

// Each showing reloads the formats and relevance, resets the option to exact match and clears both
// results, so an earlier search's results do not outlive leaving the tab.
void TSearchTab::TabShown() {
  const GeneralSettings g = app.settings.LoadGeneral();
  edtSearchFormat->setText(g.SearchFormat);
  edtSourceFormat->setText(g.Format);
  edtRel->setText(QString::number(g.Relevance));
  // SetItemIndex emits no Clicked, so the field states are refreshed by the explicit call that
  // follows.
  rgOptions->SetItemIndex(moExact);
  rgOptionsClick();
  Memo6->clear();
  Memo7->clear();
  const bool hasFiles = app.fileList->ListHasItems();
  btnSearch->setEnabled(hasFiles);
  // With an empty Browse list the search button stays disabled and both result memos carry
  // kNoFiles.
  if (!hasFiles) {
    Memo6->setPlainText(kNoFiles);
    Memo7->setPlainText(kNoFiles);
  }
}

void TSearchTab::Memo5Change() {
  const int n = LineCount(Memo5);
  lblSearchFileCount->setText("No of lines: " + QString::number(n));
  // Only while StopSearching is set does the count drive the button: the first line enables it and
  // emptying the memo disables it.
  if (app.flags.StopSearching) btnSearch->setEnabled(n > 0);
}

// The "no files" message in a result memo is not a file.
static int FileCount(const QPlainTextEdit* m) { return m->toPlainText() == kNoFiles ? 0 : LineCount(m); }

void TSearchTab::Memo6Change() { lblFilesFoundCnt->setText("No of files: " + QString::number(FileCount(Memo6))); }

void TSearchTab::Memo7Change() { lblFilesNotFoundCnt->setText("No of files: " + QString::number(FileCount(Memo7))); }

void TSearchTab::rgOptionsClick() {
  // Close match uses only the relevance field, and the other options use only the two format
  // fields, so one set is enabled and the other is not.
  const bool close = rgOptions->ItemIndex() == moCloseMatch;
  Label36->setEnabled(close);
  edtRel->setEnabled(close);
  for (QWidget* w : std::initializer_list<QWidget*>{Label47, Label37, edtSourceFormat, edtSearchFormat})
    w->setEnabled(!close);
}

void TSearchTab::SetBusy(bool busy) {
  for (QWidget* w : std::initializer_list<QWidget*>{Memo5, rgOptions, Label36, Label37, Label47, edtSearchFormat,
                                                    edtSourceFormat, edtRel})
    w->setEnabled(!busy);
  // The Browse tab's list must not change while it is being searched.
  if (QWidget* group = window()->findChild<QWidget*>("GroupBox9")) group->setEnabled(!busy);
  // Unlocking enables every field first, so rgOptionsClick runs again to disable the set the
  // current option does not use.
  if (!busy) rgOptionsClick();
}

void TSearchTab::btnSearchClick() {
  SearchRequest req;
  req.searchFormat = edtSearchFormat->text();
  req.sourceFormat = edtSourceFormat->text();
  bool valid = true;
  // When ReadThreshold reports the text invalid, the box is reset to show 85, while req.relevance
  // keeps the value ReadThreshold returned.
  req.relevance = ReadThreshold(edtRel->text(), &valid);
  if (!valid) edtRel->setText("85");
  GeneralSettings g;
  g.SearchFormat = req.searchFormat;
  g.Format = req.sourceFormat;
  g.Relevance = req.relevance;
  // Saving comes before the running check, so a click that cancels a search also stores the
  // fields. A failed save is reported, and the search still goes on.
  const Result saved = app.settings.SaveGeneral(g, GeneralWriter::Search);
  if (!saved.ok()) app.prompts.Message(saved.message(), {}, MsgKind::Error);

  // While a search runs, this click is handled as a cancel: it only resets the progress bar and
  // returns.
  if (BusyJob::CancelIfRunning(btnSearch, app.flags.StopSearching, kSearchCaptions, false)) {
    pb2->setValue(0);
    BusyJob::Pump();
    return;
  }
  BusyJob job(
      app, btnSearch, app.flags.StopSearching, kSearchCaptions, [this](bool on) { SetBusy(!on); }, false);
  Memo6->clear();
  Memo7->clear();
  req.source = app.fileList->Lines();
  req.wanted = txt::SplitLines(Memo5->toPlainText());
  req.option = rgOptions->ItemIndex();
  // Progress counts source lines. hooks.progress moves the bar and pumps events between steps so
  // the window keeps repainting.
  pb2->setMaximum(int(req.source.size()));
  pb2->setValue(0);
  JobHooks hooks;
  // SearchCollection reads job.Running() through this hook, so the search can end early once the
  // job stops.
  hooks.running = [&job] { return job.Running(); };
  hooks.progress = [this](int pos, int) {
    pb2->setValue(pos);
    BusyJob::Pump();
  };
  // Found lines are appended as they are reported, while the not-found lines arrive only in the
  // result and fill Memo7 in one go.
  const SearchResult r = SearchCollection(req, hooks, [this](const QString& line) { Memo6->appendPlainText(line); });
  Memo7->setPlainText(r.notFound.join(u'\n'));
  // The busy state ends before the bar returns to 0.
  job.Finish();
  pb2->setValue(0);
}

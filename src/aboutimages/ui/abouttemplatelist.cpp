/*
 * Provides the template chooser of the About images tab. It keeps two pieces of state:
 * AboutTemplate, the name of the current template, and current_, the template read from
 * "<name>.ait" in the template folder. Every load goes through LoadMovieSettings, which replaces
 * current_ and emits TemplateLoaded. Choosing an entry in the list loads its file. New only adds
 * an entry to the list. Delete removes the file and the entry and records the new choice in the
 * settings. Edit reloads the file and opens TfrmAboutImage, which reads and reloads this object as
 * its host.
 */
#include "aboutimages/ui/abouttemplatelist.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "aboutimages/ui/tfrmaboutimage.h"
#include "core/fileops.h"
#include "core/textrules.h"
#include "settings/inifile.h"

TAboutTemplateList::TAboutTemplateList(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {
  // Two rows, so the page keeps its width at the window's opening size.
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  auto* buttons = new QHBoxLayout;
  rows->addLayout(row);
  rows->addLayout(buttons);
  auto* caption = new QLabel("About Image Template:", this);
  cmbAboutTemplates = new QComboBox(this);
  cmbAboutTemplates->setObjectName("cmbAboutTemplates");
  // Sizes the combo for 16 characters, so a long template name does not widen the page.
  cmbAboutTemplates->setMinimumContentsLength(16);
  cmbAboutTemplates->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  caption->setBuddy(cmbAboutTemplates);
  btnNewAboutImgTemplate = new QPushButton("New Template", this);
  btnNewAboutImgTemplate->setObjectName("btnNewAboutImgTemplate");
  btnDelAboutImgTemplate = new QPushButton("Delete Template", this);
  btnDelAboutImgTemplate->setObjectName("btnDelAboutImgTemplate");
  btnEditAboutImgTemplate = new QPushButton("Edit Template", this);
  btnEditAboutImgTemplate->setObjectName("btnEditAboutImgTemplate");
  row->addWidget(caption);
  row->addWidget(cmbAboutTemplates, 1);
  buttons->addWidget(btnNewAboutImgTemplate);
  buttons->addWidget(btnDelAboutImgTemplate);
  buttons->addWidget(btnEditAboutImgTemplate);
  buttons->addStretch(1);

  // Connected to the index, so every selection change that is not blocked, including programmatic
  // ones, reloads a template file.
  connect(cmbAboutTemplates, &QComboBox::currentIndexChanged, this, &TAboutTemplateList::cmbAboutTemplatesChange);
  connect(btnNewAboutImgTemplate, &QPushButton::clicked, this, &TAboutTemplateList::btnNewAboutImgTemplateClick);
  connect(btnDelAboutImgTemplate, &QPushButton::clicked, this, &TAboutTemplateList::btnDelAboutImgTemplateClick);
  connect(btnEditAboutImgTemplate, &QPushButton::clicked, this, &TAboutTemplateList::btnEditAboutImgTemplateClick);
}

QString TAboutTemplateList::TemplateDir() const { return app_.home.aboutTemplates(); }

void TAboutTemplateList::LoadSettings() {
  // The order matters: the name must be known before ListAboutTemplates can select it. Filling the
  // list is signal-blocked, so the template is loaded explicitly afterwards.
  AboutTemplate = app_.settings.LoadAboutImage().AboutTemplate;
  ListAboutTemplates();
  LoadMovieSettings(AboutTemplate + ".ait");
}

void TAboutTemplateList::ListAboutTemplates() {
  // Blocked so that clearing, refilling and selecting do not run cmbAboutTemplatesChange and load
  // a file in the middle of filling.
  const QSignalBlocker block(cmbAboutTemplates);
  cmbAboutTemplates->clear();
  cmbAboutTemplates->addItems(::ListAboutTemplates(TemplateDir()));
  int selected = -1;
  // The comparison ignores ASCII case, and the first match wins. If no entry matches, selected
  // stays -1 and the list shows no selection.
  for (int i = 0; i < cmbAboutTemplates->count() && selected < 0; ++i)
    if (txt::LowerAscii(cmbAboutTemplates->itemText(i)) == txt::LowerAscii(AboutTemplate)) selected = i;
  cmbAboutTemplates->setCurrentIndex(selected);
}

void TAboutTemplateList::LoadMovieSettings(const QString& fileName) {
  QString dir = TemplateDir();
  current_ = LoadAboutTemplate(dir + fileName);
  Q_EMIT TemplateLoaded();
}

void TAboutTemplateList::cmbAboutTemplatesChange() {
  // A cleared selection (index -1) loads nothing and keeps the previous template.
  if (cmbAboutTemplates->currentIndex() < 0) return;
  AboutTemplate = txt::Trim(cmbAboutTemplates->currentText());
  LoadMovieSettings(cmbAboutTemplates->currentText() + ".ait");
}

void TAboutTemplateList::btnNewAboutImgTemplateClick() {
  const std::optional<QString> typed =
      app_.prompts.Input("Please enter a Template Name", "Template Name (max 50 chars):", QString());
  // A cancelled prompt or a name that is only spaces ends here without any change.
  if (!typed || txt::Trim(*typed).isEmpty()) return;
  const QString name = CleanTemplateName(*typed);
  // Nothing usable left, or a name the list already has: the list stays as it is.
  if (name.isEmpty()) return;
  // A name already in the list, ignoring ASCII case, selects that entry instead. That selection is
  // not blocked, so it loads that template's file.
  for (int i = 0; i < cmbAboutTemplates->count(); ++i)
    if (txt::LowerAscii(cmbAboutTemplates->itemText(i)) == txt::LowerAscii(name)) {
      cmbAboutTemplates->setCurrentIndex(i);
      return;
    }
  // The new template starts as a copy of the current one; it gets its file
  // when the designer first saves it.
  const QSignalBlocker block(cmbAboutTemplates);
  cmbAboutTemplates->addItem(name);
  cmbAboutTemplates->setCurrentIndex(cmbAboutTemplates->count() - 1);
  AboutTemplate = name;
}

void TAboutTemplateList::btnDelAboutImgTemplateClick() {
  const QString name = cmbAboutTemplates->currentText();
  // Nothing is deleted when no entry is selected.
  if (cmbAboutTemplates->currentIndex() < 0) return;
  // Protected names are refused before the confirmation question is asked.
  if (IsProtectedTemplate(name)) {
    app_.prompts.Message("Default template(s) cannot be deleted!", "Delete Template", MsgKind::Warning);
    return;
  }
  if (!app_.prompts.Question("Are you sure you want to Delete the template with name: " + name + "?",
                             "Delete Template?", false))
    return;
  const QString file = TemplateFilePath(TemplateDir(), name);
  // An entry without a file, such as a new template never saved, is still removed from the list.
  if (FileExists(file)) {
    (void)ClearReadOnly(file);
    // The read-only flag is cleared first so that the delete can succeed on such a file; a failed
    // delete keeps the entry and stops here.
    const Result r = DeleteFileAt(file);
    if (!r) {
      app_.prompts.Message("Unable to delete the template - " + r.message(), "Delete Template", MsgKind::Error);
      return;
    }
  }
  {
    const QSignalBlocker block(cmbAboutTemplates);
    cmbAboutTemplates->removeItem(cmbAboutTemplates->currentIndex());
    // Blocked, so removing the entry and selecting the first one loads nothing; the load happens
    // once, below, after the name is saved.
    cmbAboutTemplates->setCurrentIndex(0);
  }
  AboutTemplate = txt::Trim(cmbAboutTemplates->currentText());
  // A settings write failure is only reported; the first entry still becomes the loaded template.
  const Result saved = app_.settings.SaveAboutTemplate(AboutTemplate);
  if (!saved)
    app_.prompts.Message("The settings file could not be written - " + saved.message(), "Delete Template",
                         MsgKind::Error);
  LoadMovieSettings(AboutTemplate + ".ait");
}

void TAboutTemplateList::btnEditAboutImgTemplateClick() {
  if (cmbAboutTemplates->currentIndex() < 0) return;
  // Reloads from the file so the designer starts from the saved state of the selected template.
  LoadMovieSettings(cmbAboutTemplates->currentText() + ".ait");
  // The designer gets this list as its host and reads Current() and SelectedName() from it; exec()
  // blocks until the designer closes.
  TfrmAboutImage designer(app_, *this, window());
  designer.exec();
}

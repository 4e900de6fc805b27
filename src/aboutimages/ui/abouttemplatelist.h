#pragma once
// The About-image template list of the "About" images tab: choosing the
// current template, making a new one, deleting one and opening the designer.
// It holds the current template that the About images are drawn with.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "aboutimages/abouttemplate.h"
#include "app/appstate.h"

class TAboutTemplateList : public QWidget {
  Q_OBJECT
 public:
  explicit TAboutTemplateList(AppState& app, QWidget* parent = nullptr);

  // The template folder of the home folder.
  QString TemplateDir() const;
  // Reads AboutTemplate from the settings file and fills the list.
  void LoadSettings();
  // Makes the named file (relative to the template folder) the current template.
  void LoadMovieSettings(const QString& fileName);
  // The list's text: the name of the template being edited or saved.
  QString SelectedName() const { return cmbAboutTemplates->currentText(); }
  // Whether the list has an entry selected.
  bool HasSelection() const { return cmbAboutTemplates->currentIndex() >= 0; }
  // The current template's name (AboutTemplate of the settings file).
  const QString& TemplateName() const { return AboutTemplate; }

  const AboutImageTemplate& Current() const { return current_; }

 Q_SIGNALS:
  // The current template changed (the preview follows its aspect ratio).
  void TemplateLoaded();

 private:
  // Fills the list (built-in first, then the files) and selects AboutTemplate.
  void ListAboutTemplates();
  void cmbAboutTemplatesChange();
  void btnNewAboutImgTemplateClick();
  void btnDelAboutImgTemplateClick();
  void btnEditAboutImgTemplateClick();

  QString AboutTemplate;
  QComboBox* cmbAboutTemplates = nullptr;
  QPushButton* btnNewAboutImgTemplate = nullptr;
  QPushButton* btnDelAboutImgTemplate = nullptr;
  QPushButton* btnEditAboutImgTemplate = nullptr;
  AppState& app_;
  AboutImageTemplate current_;
};

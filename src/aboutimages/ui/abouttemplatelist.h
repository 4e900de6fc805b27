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
  // Fills the list (built-in first, then the files) and selects AboutTemplate.
  void ListAboutTemplates();
  // Makes the named file (relative to the template folder) the current template.
  void LoadMovieSettings(const QString& fileName);
  // The list's text: the name of the template being edited or saved.
  QString SelectedName() const { return cmbAboutTemplates->currentText(); }

  const AboutImageTemplate& Current() const { return current_; }

  void cmbAboutTemplatesChange();
  void btnNewAboutImgTemplateClick();
  void btnDelAboutImgTemplateClick();
  void btnEditAboutImgTemplateClick();

  QString AboutTemplate;  // the current template's name
  QComboBox* cmbAboutTemplates = nullptr;
  QPushButton* btnNewAboutImgTemplate = nullptr;
  QPushButton* btnDelAboutImgTemplate = nullptr;
  QPushButton* btnEditAboutImgTemplate = nullptr;

 Q_SIGNALS:
  // The current template changed (the preview follows its aspect ratio).
  void TemplateLoaded();

 private:
  AppState& app_;
  AboutImageTemplate current_;
};

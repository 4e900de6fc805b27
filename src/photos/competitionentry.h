#pragma once
// The photo club's naming rule for competition entries and the checks of
// the entry window, without the window.

#include <QString>
#include <QStringList>

namespace entry {

// "Creative", "Set", "Open", "Storytelling".
QStringList Categories();
// The hint shown for a category (the general hint when none is chosen).
QString CategoryHint(const QString& category);
// The characters a photo title may use.
QString TitleCharacters();

// letter + image number + "-" + surname + " " + first name + "-" + title + ".jpg",
// lower case.
QString BuildProposedFileName(const QString& category, const QString& imageNumber, const QString& firstName,
                              const QString& surname, const QString& title);

// The dimension check against the club's 1920 x 1080 limit.
struct DimensionCheck {
  bool widthRed = false;
  bool heightRed = false;
  QString widthHint;
  QString heightHint;
  bool renameAllowed = true;
};
DimensionCheck CheckDimensions(int width, int height);

// The first failing field check before a rename: which field (0 none,
// 1 category, 2 image number, 3 first name, 4 surname, 5 title) and its
// message.
struct FieldProblem {
  int field = 0;
  QString message;
};
FieldProblem CheckFields(const QString& category, const QString& imageNumber, const QString& firstName,
                         const QString& surname, const QString& title);

}  // namespace entry

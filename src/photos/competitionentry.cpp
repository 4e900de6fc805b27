/*
 * The photo club's entry rules, kept as plain functions with no window: the list of categories and
 * their hints, the characters allowed in a title, how a proposed file name is built, the size
 * check against 1920 x 1080, and the field checks made before a rename. Each function depends only
 * on its arguments.
 */
#include "photos/competitionentry.h"

#include "core/textrules.h"

namespace entry {

namespace {
const QString kBasicEdits =
    QStringLiteral("Only basic manipulation like levels, dust/scratch removal, sharpening and cropping allowed");
}

QStringList Categories() { return {"Creative", "Set", "Open", "Storytelling"}; }

// Any text that is not an exact, case-sensitive category name, including an empty one, gets the
// general hint.
QString CategoryHint(const QString& category) {
  if (category == "Creative")
    return QStringLiteral(
        "Anyhting goes; extensive digital manipulation is allowed and one must be able to see that the image has been "
        "manipulated");
  if (category == "Set")
    return QStringLiteral("Images entered must clearly portray the set theme for the month. ") + kBasicEdits;
  if (category == "Open")
    return QStringLiteral("Images that do not fall into any of the other categories are entered here. ") + kBasicEdits;
  if (category == "Storytelling") return QStringLiteral("Images should tell a story. ") + kBasicEdits;
  return QStringLiteral("Choose the photo's category");
}

QString TitleCharacters() {
  return QString::fromUtf8("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 _|()[]{}~üéâäàåêëèïîì");
}

// Example: "Set", "1", " Ann ", "Lee", "Dusk" gives "s1-lee ann-dusk.jpg". An unknown category
// gives an empty letter, so the name starts with the number.
QString BuildProposedFileName(const QString& category, const QString& imageNumber, const QString& firstName,
                              const QString& surname, const QString& title) {
  QString letter;
  if (category == "Creative")
    letter = "c";
  else if (category == "Set")
    letter = "s";
  else if (category == "Open")
    letter = "o";
  else if (category == "Storytelling")
    letter = "t";
  const QString name =
      letter + imageNumber + "-" + txt::Trim(surname) + " " + txt::Trim(firstName) + "-" + txt::Trim(title) + ".jpg";
  return txt::LowerAscii(txt::Trim(name));
}

// Traced cases: 1920x1080 and 1920x700 enter the first branch with nothing flagged. 2000x900 flags
// only the width and blocks the rename. 1280x720 flags both sides with the enlarge hint, but
// renameAllowed stays true.
DimensionCheck CheckDimensions(int width, int height) {
  DimensionCheck c;
  if (width >= 1920 || height >= 1080) {
    if (width > 1920) {
      c.widthRed = true;
      c.widthHint = QStringLiteral(
          "The Width of the photo is larger than the maximum allowed width of 1920 pixels - please resize the photo.");
      c.renameAllowed = false;
    }
    if (height > 1080) {
      c.heightRed = true;
      c.heightHint = QStringLiteral(
          "The Height of the photo is larger than the maximum allowed height of 1080 pixels - please resize the "
          "photo.");
      c.renameAllowed = false;
    }
  } else {
    c.widthRed = c.heightRed = true;
    c.widthHint = c.heightHint = QStringLiteral(
        "The Width and Height of the photo are both smaller than the maximum dimensions of 1920 x 1080 - try to "
        "enlarge the photo.");
  }
  return c;
}

// Checks run in field order and the first failure is returned. The image number must be exactly
// "1" or "2". A default result, field 0 with an empty message, means every check passed.
FieldProblem CheckFields(const QString& category, const QString& imageNumber, const QString& firstName,
                         const QString& surname, const QString& title) {
  if (!Categories().contains(category)) return {1, QStringLiteral("Please select a category.")};
  if (imageNumber != "1" && imageNumber != "2") return {2, QStringLiteral("Please select a number for the image.")};
  if (txt::IsBlank(firstName)) return {3, QStringLiteral("Please enter a name for the photographer.")};
  if (txt::IsBlank(surname)) return {4, QStringLiteral("Please enter a surname for the photographer.")};
  if (txt::IsBlank(title)) return {5, QStringLiteral("Please enter a title for the photo.")};
  return {};
}

}  // namespace entry

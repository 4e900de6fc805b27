#pragma once
// The decisions of the template designer that need no window: its field
// list, hit testing on the sample, restoring saved values, new panels.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include "aboutimages/abouttemplate.h"

// The designer's field list, in drawing order.
enum DesignerField {
  dfBackground,
  dfPanels,
  dfPoster,
  dfRuntimeImage,
  dfRuntimeText,
  dfYearImage,
  dfYearText,
  dfMPAAImage,
  dfMPAAText,
  dfRatingImage,
  dfRatingText,
  dfTitle,
  dfGenre,
  dfTagline,
  dfPlot,
  dfCast,
  dfDirector,
  dfWriter,
  dfReleaseDate,
  dfFieldCount
};

// "Background", "Panel(s)", "Poster", "Runtime Image", ...
const QStringList& DesignerFieldNames();
// The entry a list text stands for (by its lower-cased name); -1 when none.
int DesignerFieldOf(const QString& entry);

// Icon field (tiRuntime ..) of an image or text entry; -1 for other entries.
int IconOfField(int field);
bool IsIconImageField(int field);
bool IsIconTextField(int field);
// Text field (ttTitle ..) of an entry; -1 for other entries.
int TextOfField(int field);

// "Bold, Italic, Underline, Strikeout" for the bits that are set; "Regular".
QString FontStyleText(int style);

// The designer's sample width for an aspect (its height is 394).
int DesignerSampleWidth(int aspect);
// "Current "About" Image dimensions (16:9): 1920 x 1080".
QString CurrentDimsText(int aspect);

// The sample texts, as the designer draws them.
QString SampleCaption(int iconField);
QString SampleText(int textField);
QString SampleCastLine(int n);  // n from 1

// What a click on the sample at (x, y) in image pixels selects.
struct SampleHit {
  int field = -1;  // a DesignerField, or -1 for nothing
  int panel = 0;   // 1..50 when a panel was hit
};
SampleHit HitTestSample(const AboutImageTemplate& t, int x, int y);

// Copies the saved values of one entry (for "Panel(s)" all fifty panels)
// into the working copy.
void RestoreField(AboutImageTemplate& work, const AboutImageTemplate& saved, int field);

// The lowest panel number (1..50) not among the names ("Panel01", ..);
// 0 when all fifty are taken.
int LowestFreePanel(const QStringList& names);
// The names of the non-empty panel entries ("Panel01", ..).
QStringList PanelNames(const AboutImageTemplate& t);
QString PanelName(int n);

// A new panel as "Add" presets it: grey, frameless, opacity 128, at a random
// place inside a canvas of maxX x maxY.
TemplatePanel NewPanel(QRandomGenerator& rng, int maxX, int maxY);

// The position, size and include keys the designer's groups edit for an entry.
struct FieldGeometry {
  bool include = false;
  int x = 0, y = 0, width = 0, height = 0;
  bool keepAspect = false;
  bool hasSize = false, hasKeepAspect = false, hasPosition = false, hasFont = false;
};
FieldGeometry GeometryOf(const AboutImageTemplate& t, int field);
void SetPosition(AboutImageTemplate& t, int field, int x, int y);
void SetSize(AboutImageTemplate& t, int field, int w, int h, bool keepAspect);
void SetInclude(AboutImageTemplate& t, int field, bool include);
// The font of a text-bearing entry; nullptr for others.
TemplateFont* FontOf(AboutImageTemplate& t, int field);
const TemplateFont* FontOf(const AboutImageTemplate& t, int field);

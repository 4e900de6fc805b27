#pragma once
// Drawing a movie's About image from a template: background, translucent
// panels, poster, the four icons with captions, and the texts. A pure
// function of its inputs; the Detail page, the batch runs, the command line
// and the template designer all draw through it.

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "aboutimages/abouttemplate.h"

// The movie texts an About image shows, as the Detail page holds them.
struct AboutMovieText {
  QString Title, Year, Runtime, Tagline, Rating, Director, Writer, Genre, MPAA, ReleaseDate, Plot;
  QStringList Cast;  // one member a line
};

struct AboutDrawOptions {
  // Use the quad poster for the background when there is one.
  bool useQuadBackground = true;
};

// What a drawing skipped (panel entries that cannot be read) and which
// template values it had to bring into range.
struct AboutDrawReport {
  QStringList skippedPanels;  // "Panel03", ...
  QStringList adjusted;       // "PosterPosX=2147483647 is outside -32768..32768: 32768 is used", ...
};

// The range a template value must lie in to be drawn: positions within a
// margin around the largest picture, sizes no larger than a few pictures.
// Anything outside changes nothing visible or cannot be meant, and would
// overflow the drawing's arithmetic or its memory.
constexpr int kMaxTemplatePosition = 32768;  // -32768 .. 32768
constexpr int kMaxTemplateSize = 4096;       // 0 .. 4096 (widths, heights, frame widths, radii)
constexpr int kMaxTemplateFontSize = 500;    // 0 .. 500 points
constexpr int kMaxTemplateCastLines = 1000;  // 0 .. 1000
// The most characters of one line of text that are laid out: far more than
// the widest picture shows.
constexpr int kMaxDrawnLineChars = 4096;

// The template with every position, size, font size and count brought into
// its range; each change is described in notes when given.
AboutImageTemplate SaneTemplate(const AboutImageTemplate& t, QStringList* notes = nullptr);
// The same for a panel entry (name: "Panel03").
TemplatePanel SanePanel(const TemplatePanel& p, const QString& name, QStringList* notes = nullptr);

// The canvas size of an aspect ratio (0 4:3, 1 16:9, 2 16:10); an unknown
// value draws at 16:9.
QSize AboutCanvasSize(int aspect);
// The width of the small preview on the Detail page (its height is 168).
int AboutPreviewWidth(int aspect);

// The About image. poster and quad may be null images (none). A quad is
// cropped to the canvas's proportions when cropQuad, else stretched.
QImage DrawAboutImage(const AboutImageTemplate& t, const AboutMovieText& movie, const QImage& poster,
                      const QImage& quad, bool cropQuad, const AboutDrawOptions& options,
                      AboutDrawReport* report = nullptr);

// The designer's sample: the same drawing with sample texts, the sample
// poster, and every panel labelled with its name.
QImage DrawTemplateSample(const AboutImageTemplate& t, AboutDrawReport* report = nullptr);

// The captions under the Runtime and MPAA icons, cut from the detail texts.
QString RuntimeCaption(const QString& runtime);
QString MPAACaption(const QString& mpaa);

// The lines of a wrapped plot as drawn (the ellipsis applied), for a box of
// width w and height h. Wrapping stops when the box is full, or after
// maxLines lines when the rest would fall outside the picture (-1: no limit).
QStringList WrapPlotLines(const QString& text, const QFont& font, int w, int h, int maxLines = -1);

// A template font as drawn: points at 96 dots an inch, style bits.
QFont TemplateQFont(const QString& name, int sizePt, int style);
// A colour number (red in the lowest byte) as a colour.
QColor ColourFromNumber(int c);
int NumberFromColour(const QColor& c);

// The text sizes the designer's hit test uses: the box of text drawn at
// (left, top) in the font.
QRect TextBox(const QString& text, const TemplateFont& font, int left, int top);

// Built-in pictures (see aboutart.qrc).
QImage BuiltInIcon(int field);         // 220 x 220
QImage BuiltInBackground(int aspect);  // at the canvas size
QImage SamplePoster();

// Reads a picture file the template names (an icon or background); only a
// regular JPEG file of a sane size is read. Null when it cannot be used.
QImage ReadTemplateJpeg(const QString& path);

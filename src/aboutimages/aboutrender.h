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

// What a drawing skipped (panel entries that cannot be read).
struct AboutDrawReport {
  QStringList skippedPanels;  // "Panel03", ...
};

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
// width w and height h; lineHeight is the text height in the font.
QStringList WrapPlotLines(const QString& text, const QFont& font, int w, int h);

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

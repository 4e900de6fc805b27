#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Small picture operations shared by the About images, the poster and
// background pickers and the photo jobs. All work on 24-bit RGB images and
// keep no state.

// Bilinear resample of src into dst at dst's current size. Both images are
// converted to 24 bits a pixel first (src in place). Returns false, leaving
// dst untouched, when either image is empty.
bool SmoothResize(QImage& src, QImage& dst);

// Raw form used by the photo jobs: resamples a packed 24-bit source into a
// packed 24-bit destination. Rows are addressed through their strides.
void SmoothResizeRows(const uchar* src, int srcW, int srcH, qsizetype srcStride, uchar* dst, int dstW, int dstH,
                      qsizetype dstStride);

// Crops src in place, around its centre, to the proportions of a picture of
// dstSize. Returns false when either size is empty.
bool CropCentre(QImage& src, const QSize& dstSize);

// Whether the picture is more than a single-colour fill (four random probes).
bool ImageContainsPic(const QImage& img);

// 32 upper-case hexadecimal digits + ".jpg".
QString CreateUniqueJPGFileName();

// A picture of the control's size filled with col.
QImage ImagePaintColour(const QSize& controlSize, const QColor& col);

// Saves img as a JPEG copy under folder (the home folder's CoversTemp) with a
// unique name for the system's viewer, which the window opens with
// OpenExternal. Returns the full path, or an empty string when nothing was
// written.
QString SaveViewerCopy(const QImage& img, const QString& folder);

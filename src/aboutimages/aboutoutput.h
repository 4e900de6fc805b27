#pragma once
// Writing a finished About image: GIF (a 256-colour palette chosen for the
// picture, with dithering so gradients and posters do not band), JPEG or a
// bitmap file, as the file-type selector says; PNG for the command line.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "core/fileops.h"

// The order of the file-type selector ("GIF", "JPG", "BMP"), then PNG.
enum class AboutFileFormat { Gif, Jpeg, Bmp, Png };

// The format a file name's extension names (".gif", ".jpg"/".jpeg", ".bmp", ".png").
std::optional<AboutFileFormat> AboutFormatOfPath(const QString& path);
// The selector's index (0 GIF, 1 JPG, 2 BMP); anything else is JPG.
AboutFileFormat AboutFormatOfIndex(int index);
// "gif", "jpg", "bmp", "png".
QString AboutFormatExtension(AboutFileFormat f);

// The image encoded, or why it could not be.
ResultOr<QByteArray> EncodeAboutImage(const QImage& img, AboutFileFormat f);
// A GIF of the picture: palette by quantisation, Floyd-Steinberg dithering.
ResultOr<QByteArray> EncodeGif(const QImage& img);

// Encodes and writes the file atomically (an existing file is replaced only
// by a complete new one).
Result SaveAboutImageFile(const QImage& img, const QString& path, AboutFileFormat f);

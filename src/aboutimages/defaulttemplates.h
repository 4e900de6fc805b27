#pragma once
// The two About-image template files the program writes when they are missing.

#include <QString>

#include "core/fileops.h"

// The text of "Default 4_3 Aspect Ratio.ait" and
// "Default 16_9 Aspect Ratio with 2 Panels.ait" (CR LF line ends).
QString DefaultTemplate43Text();
QString DefaultTemplate169Text();

// Writes both files into the folder (replacing files of those names).
Result WriteDefaultTemplates(const QString& templateDir);

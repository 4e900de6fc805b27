#pragma once
// The movie texts of a detail file (section [MovieInfo]: Title, Year,
// Runtime, Tagline, Rating, Director, Writer, Genre, MPAA, ReleaseDate, Plot,
// CastCnt and Cast1 ..), as the About image shows them.

#include <QString>
#include <optional>

#include "aboutimages/aboutrender.h"

// Nothing, with *error saying why, when the file is not a readable detail file.
std::optional<AboutMovieText> ReadAboutDetailFile(const QString& path, QString* error);

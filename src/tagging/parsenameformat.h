#pragma once
// Reading tag fields out of a file name through a format such as
// "%A% - %T%": the tokens %A% artist, %T% title, %N% track number, %M% album
// and %C% comment, separated by literal text. Used by the tagging job and by
// the search in the collection.

#include <QString>
#include <QStringList>

struct TagFields {
  QString artist;
  QString title;
  QString trackNr;
  QString album;
  QString comment;

  bool operator==(const TagFields&) const = default;
};

// How an album taken from the parent folder's name is cleaned.
struct FolderAlbumOptions {
  bool stripArtist = false;        // remove the artist's name from the album
  bool applyReplacements = false;  // apply the album rules below
  QStringList albumRules;          // "find|replace" entries, applied in order
};

// The tokens of the format in the order they occur (a token written twice
// appears twice; at most five are taken).
QStringList FormatTokens(const QString& upperFormat);
// The literal text in front of each token, in order; adjacent tokens give none.
QStringList FormatSeparators(const QString& upperFormat, const QStringList& tokens);

// name is the file name without its folder; the format is used upper-cased.
// With useParentFolder and a folder that is not blank, the album comes from
// the folder's name (or the one above it when that is shorter than 8 characters).
TagFields ParseNameFormat(const QString& name, const QString& format, bool useParentFolder = false,
                          const QString& folder = QString(), const FolderAlbumOptions& albumOptions = {});

// The album name the folder gives: the last folder of the path, or the one
// above it when the last is shorter than 8 characters, trimmed.
QString AlbumFromFolder(const QString& folder);
// Removes the artist's name from an album name.
QString StripArtistFromAlbum(const QString& album, const QString& artist);
// Applies "find|replace" rules in order, each replacing every match of its
// find text (IndexOfRuleMatch: whole words at letter or digit ends), case ignored.
QString ApplyAlbumRules(const QString& album, const QStringList& rules);

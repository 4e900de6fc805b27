#pragma once
// Reading lists and playlists, list ordering and de-duplication, and the
// Virtual DJ playlist writer and clean-ups.

#include <QString>
#include <QStringList>

#include "core/fileops.h"

namespace collection {

// Decodes list text: a byte-order mark names the encoding; otherwise UTF-8,
// and bytes that are not valid UTF-8 are read as Latin-1 (older players).
QString DecodeListText(const QByteArray& data);

// The largest list or playlist read: far more lines than any collection has.
constexpr qint64 kMaxListFileBytes = 256LL << 20;

// Reads a list or a playlist. Playlists (.m3u, .m3u8) drop every line whose
// first or fourth character is "#"; other files are taken line by line. Only
// a regular file of at most kMaxListFileBytes is read, so a pipe or a device
// given as the list neither stalls the program nor fills its memory.
ResultOr<QStringList> ReadListFile(const QString& path);
bool IsPlaylistFile(const QString& path);

// Sorts ascending by the user's locale collation, case ignored; blank lines first.
QStringList OrderLines(const QStringList& lines);
// Keeps a line only when no later line is exactly equal to it.
QStringList RemoveDuplicateLines(const QStringList& lines);

// Writes lines as a text file (UTF-8, one line each), replacing the file.
Result WriteListFile(const QString& path, const QStringList& lines);

// Virtual DJ playlist options.
QStringList MixTypeCaptions();
QStringList MixLengthCaptions();
bool MixTypeHasLength(int mixIndex);

struct VdjOptions {
  int mixType = 0;    // index into MixTypeCaptions
  int mixLength = 3;  // index into MixLengthCaptions
  bool repeat = false;
  QString appVersion;
};

QStringList VirtualDJPlaylistLines(const QStringList& fileList, const VdjOptions& opt);
Result WriteVirtualDJPlaylist(const QString& fileName, const QStringList& fileList, const VdjOptions& opt);

// The user's Virtual DJ playlist folder when it exists, else empty.
QString GetVirtualDJPlaylistFolder();

// Drops every line that does not name an existing file (blank lines too).
QStringList RemoveDeletedFiles(const QStringList& lines);

// Drops every line that duplicates a later one by file name under the match
// option (0 exact, 1 punctuation removed, 2 close match with threshold).
QStringList RemovePlaylistDuplicates(const QStringList& lines, int option, bool ignoreTypes, int threshold);

}  // namespace collection

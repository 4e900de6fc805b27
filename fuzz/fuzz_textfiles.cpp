// Title files, lists and m3u playlists as the program reads them from disk.
#include <QSet>

#include "collection/playlists.h"
#include "fuzzsupport.h"
#include "titles/titlefiles.h"

namespace {

// Decoding never makes more characters than there are bytes, nor more lines
// than line breaks.
void CheckLines(const QStringList& lines, qsizetype bytes) {
  FUZZ_CHECK("bound", fuzz::TotalSize(lines) <= bytes, QString::number(fuzz::TotalSize(lines)));
  FUZZ_CHECK("bound", lines.size() <= bytes + 1, QString::number(lines.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const QByteArray bytes = fuzz::Bytes(data, size);

  const ResultOr<QStringList> titles = LoadTitleFile(fuzz::WriteScratchFile(QStringLiteral("titles.txt"), bytes));
  FUZZ_CHECK("property", titles.ok(), titles.message());
  CheckLines(*titles, bytes.size());
  FUZZ_CHECK("property", *titles == DecodeTitleText(bytes), {});

  const ResultOr<QStringList> list =
      collection::ReadListFile(fuzz::WriteScratchFile(QStringLiteral("list.txt"), bytes));
  FUZZ_CHECK("property", list.ok(), list.message());
  CheckLines(*list, bytes.size());

  // A playlist keeps the list's lines that are not comments, in order.
  const ResultOr<QStringList> playlist =
      collection::ReadListFile(fuzz::WriteScratchFile(QStringLiteral("list.m3u"), bytes));
  FUZZ_CHECK("property", playlist.ok(), playlist.message());
  qsizetype at = 0;
  for (const QString& line : *playlist) {
    FUZZ_CHECK("property", !line.startsWith(u'#'), line);
    while (at < list->size() && list->at(at) != line) ++at;
    FUZZ_CHECK("property", at < list->size(), line);
    ++at;
  }

  // Tidying keeps each line once, in the order of its last appearance.
  const QStringList unique = collection::RemoveDuplicateLines(*list);
  FUZZ_CHECK("property", unique.size() == QSet<QString>(list->begin(), list->end()).size(), {});
  return 0;
}

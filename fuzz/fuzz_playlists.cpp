// Virtual DJ playlists made from a list, and the playlist clean-ups.
#include "collection/playlists.h"
#include "core/textrules.h"
#include "fuzzsupport.h"

namespace {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  if (size < 2) return 0;
  // The first two bytes choose the options; the rest is the list.
  const QByteArray bytes = fuzz::Bytes(data + 2, size - 2);
  const QStringList lines = txt::SplitLines(collection::DecodeListText(bytes));

  collection::VdjOptions options;
  options.mixType = data[0] % collection::MixTypeCaptions().size();
  options.mixLength = (data[0] >> 4) % collection::MixLengthCaptions().size();
  options.repeat = data[1] & 1;
  options.appVersion = QStringLiteral("8.0");
  const QStringList vdj = collection::VirtualDJPlaylistLines(lines, options);
  // The header lines, then every entry of the list that is not blank.
  const qsizetype out = fuzz::TotalSize(vdj);
  FUZZ_CHECK("bound", out <= bytes.size() + 128, QString::number(out));
  qsizetype entries = 0;
  for (const QString& l : lines) entries += txt::IsBlank(l) ? 0 : 1;
  FUZZ_CHECK("bound", vdj.size() - entries >= 3 && vdj.size() - entries <= 5, QString::number(vdj.size()));

  const QStringList kept =
      collection::RemovePlaylistDuplicates(lines, data[1] % 3, (data[1] >> 2) & 1, 50 + (data[1] >> 3) % 50);
  FUZZ_CHECK("bound", kept.size() <= lines.size(), {});
  qsizetype at = 0;
  for (const QString& line : kept) {
    while (at < lines.size() && lines[at] != line) ++at;
    FUZZ_CHECK("property", at < lines.size(), line);
    ++at;
  }
  return 0;
}

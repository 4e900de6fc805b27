// MP3 files: the check of the leading ID3v2 tag's header against the file,
// the tag readers, and tagging itself.
#include "fuzzsupport.h"
#include "tagging/tagfile.h"

namespace {

void Tag(const QByteArray& bytes, const TagOptions& options) {
  const QString path = fuzz::WriteScratchFile(QStringLiteral("song.mp3"), bytes);
  const TagFields fields{QStringLiteral("Fuzz Artist"), QStringLiteral("Fuzz Title"), QStringLiteral("7"),
                         QStringLiteral("Fuzz Album"), QString()};
  const Result tagged = TagFile(path, fields, options);
  const QByteArray after = fuzz::ReadWholeFile(path);
  if (!tagged) {
    // A file that was refused is left byte for byte as it was (a tag that
    // reads back differently is reported but written).
    if (!tagged.message().contains(QLatin1String("does not match tag")))
      FUZZ_CHECK("refused-unchanged", after == bytes, tagged.message());
    return;
  }
  // The audio stays; only the tags change, and ours are small.
  FUZZ_CHECK("bound", after.size() <= bytes.size() + 4096, QString::number(after.size()));
  if (options.writeV2) {
    const Id3v2Info v2 = ReadId3v2(path);
    FUZZ_CHECK("property", v2.present && v2.title == fields.title, v2.title);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString path = fuzz::WriteScratchFile(QStringLiteral("read.mp3"), bytes);
  const Id3v1Info v1 = ReadId3v1(path);
  const Id3v2Info v2 = ReadId3v2(path);
  FUZZ_CHECK("bound", v1.title.size() + v1.artist.size() + v1.album.size() + v1.comment.size() <= 128, {});
  FUZZ_CHECK("bound", v2.frameIds.size() <= bytes.size() / 10 + 1, QString::number(v2.frameIds.size()));

  TagOptions rewrite;  // both tags cleared and written anew
  Tag(bytes, rewrite);
  TagOptions keepV2;  // the ID3v2 tag copied as it stands
  keepV2.writeV2 = false;
  keepV2.clearV2 = false;
  Tag(bytes, keepV2);
  return 0;
}

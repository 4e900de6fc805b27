/*
 * Tests TagFile, which writes ID3v1 and ID3v2 tags into MP3 files through a working copy, and
 * TagBatch, which queues several files and commits them together. Hand-made ID3v2.3 tags are put
 * in front of a silent fixture, and Stream strips tags off again so that the audio can be compared
 * byte for byte with the fixture. Each failure is checked for its " - path - reason" message, for
 * the file keeping its exact bytes and for the folder holding no leftover working copy.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>

#include "core/fileops.h"
#include "support/testdata.h"
#include "support/testsupport.h"
#include "tagging/tagfile.h"

namespace {

QByteArray Fixture() { return FixtureBytes("tagging/silence.mp3"); }

// A hand-made ID3v2.3 tag holding the given Latin-1 text frames.
QByteArray Id3v23(const QList<QPair<QByteArray, QByteArray>>& frames) {
  QByteArray body;
  for (const auto& [id, text] : frames) {
    // The leading zero byte is the frame's text encoding byte, and zero selects Latin-1.
    const QByteArray payload = QByteArray(1, '\0') + text;
    const quint32 n = static_cast<quint32>(payload.size());
    body += id;
    // Frame sizes in ID3v2.3 are plain big-endian 32-bit numbers, followed by two zero flag bytes.
    body += char(n >> 24);
    body += char(n >> 16);
    body += char(n >> 8);
    body += char(n);
    body += QByteArray(2, '\0');
    body += payload;
  }
  const quint32 n = static_cast<quint32>(body.size());
  QByteArray header("ID3\x03\x00\x00", 6);
  // The tag size is written synch-safe, seven bits per byte: a body of 300 bytes gives 0, 0, 2, 44
  // since 300 = 2 × 128 + 44.
  header += char((n >> 21) & 0x7F);
  header += char((n >> 14) & 0x7F);
  header += char((n >> 7) & 0x7F);
  header += char(n & 0x7F);
  return header + body;
}

// The MPEG stream without any leading ID3v2 tag or trailing ID3v1 tag.
QByteArray Stream(QByteArray data) {
  if (data.startsWith("ID3")) {
    // The ten-byte header is not counted in the synch-safe size, so 10 + size bytes are removed.
    const int size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9];
    data.remove(0, 10 + size);
  }
  // An ID3v1 tag is the last 128 bytes of the file, starting with "TAG".
  if (data.size() >= 128 && data.mid(data.size() - 128, 3) == "TAG") data.chop(128);
  return data;
}

QStringList FolderEntries(const QString& dir) {
  // Hidden entries are listed too, so a working copy whose name starts with a dot would still show
  // up.
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The fields are artist, title, track number, album and comment; the comment lands in the ID3v2
// TENC frame, as encodedBy.
const TagFields kFields{"Lanterns", "Let It Rain", "07", "Blue Harbor", "Ripped"};

TEST(TagFile, WritesBothTagsAndKeepsTheAudio) {
  TempHome home;
  const QByteArray before = Id3v23({{"TCON", "Rock"}, {"TIT2", "Old"}}) + Fixture();
  const QString mp3 = home.WriteFile("music/a.mp3", before);

  const Result r = TagFile(mp3, kFields, TagOptions{});
  EXPECT_TRUE(r.ok()) << r.message().toStdString();
  EXPECT_EQ(r.message(), "");

  const Id3v1Info v1 = ReadId3v1(mp3);
  EXPECT_TRUE(v1.present);
  EXPECT_EQ(v1.artist, "Lanterns");
  EXPECT_EQ(v1.title, "Let It Rain");
  EXPECT_EQ(v1.album, "Blue Harbor");
  EXPECT_EQ(v1.comment, "Ripped");
  EXPECT_EQ(v1.track, 7);

  const Id3v2Info v2 = ReadId3v2(mp3);
  EXPECT_EQ(v2.version, 3);
  EXPECT_EQ(v2.artists, QStringList{"Lanterns"});
  EXPECT_EQ(v2.title, "Let It Rain");
  EXPECT_EQ(v2.track, "07");
  EXPECT_EQ(v2.album, "Blue Harbor");
  EXPECT_EQ(v2.encodedBy, "Ripped");
  // Cleared first: the old genre frame is gone.
  EXPECT_EQ(v2.frameIds, (QStringList{"TPE1", "TIT2", "TRCK", "TALB", "TENC"}));

  QFile f(mp3);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Stripping both tags gives back the fixture's bytes exactly, so the audio frames were copied
  // unchanged.
  EXPECT_EQ(Stream(f.readAll()), Fixture());
  // No working copy is left behind.
  EXPECT_EQ(FolderEntries(home.path("music")), QStringList{"a.mp3"});
}

TEST(TagFile, WithoutClearingOtherFramesAndTagsStay) {
  TempHome home;
  const QString mp3 = home.WriteFile("a.mp3", Id3v23({{"TCON", "Rock"}, {"TPE1", "Old"}}) + Fixture());
  TagOptions o;
  // With clearV2 off the old TCON frame stays; with both ID3v1 options off no ID3v1 tag is made,
  // since the input had none.
  o.clearV2 = false;
  o.writeV1 = false;
  o.clearV1 = false;
  ASSERT_TRUE(TagFile(mp3, kFields, o).ok());
  const Id3v2Info v2 = ReadId3v2(mp3);
  EXPECT_TRUE(v2.frameIds.contains("TCON"));
  EXPECT_EQ(v2.artists, QStringList{"Lanterns"});
  EXPECT_FALSE(ReadId3v1(mp3).present);

  // Clearing alone removes both tags and leaves the bare stream.
  TagOptions clearOnly;
  clearOnly.writeV1 = clearOnly.writeV2 = false;
  // A default run first writes both tags, so the clearing-only run has an ID3v1 and an ID3v2 tag
  // to remove.
  ASSERT_TRUE(TagFile(mp3, kFields, {}).ok());
  ASSERT_TRUE(TagFile(mp3, kFields, clearOnly).ok());
  QFile f(mp3);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The result equals the fixture exactly: both tags are removed and nothing is left in their
  // place.
  EXPECT_EQ(f.readAll(), Fixture());
}

TEST(TagFile, NonAsciiNames) {
  TempHome home;
  const QString mp3 = home.WriteFile("a.mp3", Fixture());
  const TagFields latin{QString::fromUtf8("Björk"), QString::fromUtf8("Jóga"), "1", QString::fromUtf8("Homogénic"), ""};
  Result r = TagFile(mp3, latin, {});
  EXPECT_TRUE(r.ok()) << r.message().toStdString();
  EXPECT_EQ(ReadId3v1(mp3).artist, QString::fromUtf8("Björk"));
  EXPECT_EQ(ReadId3v2(mp3).artists, QStringList{QString::fromUtf8("Björk")});

  // ID3v2 holds any script; ID3v1 cannot, and says so.
  const TagFields cyrillic{QString::fromUtf8("Кино"), QString::fromUtf8("Группа крови"), "", "", ""};
  r = TagFile(mp3, cyrillic, {});
  // The tags are still written, but the result is not ok; each field that ID3v1 cannot hold gets
  // its own " - path - reason" part, here for artist and title.
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message(), " - " + mp3 + " - Artist from filename/default does not match tag (ID3v1) - " + mp3 +
                             " - Title from filename/default does not match tag (ID3v1)");
  EXPECT_EQ(ReadId3v1(mp3).artist, "????");
  EXPECT_EQ(ReadId3v2(mp3).artists, QStringList{QString::fromUtf8("Кино")});
  EXPECT_EQ(ReadId3v2(mp3).title, QString::fromUtf8("Группа крови"));
}

TEST(TagFile, Id3v1Limits) {
  TempHome home;
  const QString mp3 = home.WriteFile("a.mp3", Fixture());
  TagFields f = kFields;
  f.title = "A Title That Is Longer Than Thirty Characters";
  f.comment = "A comment of exactly thirty c";
  Result r = TagFile(mp3, f, {});
  // Fields too long for ID3v1 are cut there without a complaint.
  EXPECT_TRUE(r.ok()) << r.message().toStdString();
  EXPECT_EQ(ReadId3v1(mp3).title, f.title.left(30));
  // The comment is cut to 28 characters because a track number is also set, and it uses the last
  // bytes of the 30-byte comment field.
  EXPECT_EQ(ReadId3v1(mp3).comment, f.comment.left(28));
  EXPECT_EQ(ReadId3v2(mp3).title, f.title);

  f.trackNr = "300";
  r = TagFile(mp3, f, {});
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message(), " - " + mp3 + " - Track from filename/default does not match tag (ID3v1)");
  // ID3v1 keeps the track in one byte: 300 is stored as 300 − 256 = 44, and the mismatch is
  // reported while ID3v2 keeps "300".
  EXPECT_EQ(ReadId3v1(mp3).track, 44);
  EXPECT_EQ(ReadId3v2(mp3).track, "300");
}

TEST(TagFile, FilesThatAreNotTaggedStayAsTheyWere) {
  TempHome home;
  const QString missing = home.path("gone.mp3");
  Result r = TagFile(missing, kFields, {});
  EXPECT_FALSE(r.ok());
  // Only the missing-file message puts the path in quotes.
  EXPECT_EQ(r.message(), " - \"" + missing + "\" - File does not exist");

  // Browsing lists paths past the system limit; such a file is not "missing".
  const QString deep = home.path(QString(5000, u'd') + "/song.mp3");
  r = TagFile(deep, kFields, {});
  EXPECT_FALSE(r.ok());
  // A folder name of 5000 characters is past the system's name limit, so the error is about the
  // name and not a missing file.
  EXPECT_TRUE(r.message().endsWith(" - File name too long")) << r.message().right(60).toStdString();

  const QString text = home.WriteFile("notes.txt", "not audio");
  // A text file is reported as ok and its bytes stay untouched.
  EXPECT_TRUE(TagFile(text, kFields, {}).ok());
  EXPECT_EQ(home.ReadFile("notes.txt"), "not audio");

  const QString damaged = home.WriteFile("bad/damaged.mp3", QByteArray(4000, 'x'));
  r = TagFile(damaged, kFields, {});
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message(), " - " + damaged + " - Not a valid MP3 file");
  // Random bytes under an .mp3 name are rejected before a working copy is left beside them.
  EXPECT_EQ(home.ReadFile("bad/damaged.mp3"), QByteArray(4000, 'x'));
  EXPECT_EQ(FolderEntries(home.path("bad")), QStringList{"damaged.mp3"});

  const QByteArray original = Id3v23({{"TIT2", "Old"}}) + Fixture();
  const QString mp3 = home.WriteFile("n.mp3", original);
  TagFields f = kFields;
  f.trackNr = "7a";
  r = TagFile(mp3, f, {});
  EXPECT_FALSE(r.ok());
  // A track number that is not an integer is rejected, and the tagged file keeps its old tag byte
  // for byte.
  EXPECT_EQ(r.message(), " - " + mp3 + " - '7a' is not a valid integer value");
  EXPECT_EQ(home.ReadFile("n.mp3"), original);
}

TEST(TagFile, ReadOnlyFilesAndLinks) {
  TempHome home;
  const QString mp3 = home.WriteFile("ro.mp3", Fixture());
  ASSERT_TRUE(SetReadOnly(mp3, true).ok());

  TagOptions keep;
  // With ignoreAttrib off the read-only flag is respected and the file is refused; the default
  // options tag it anyway and leave it read-only afterwards.
  keep.ignoreAttrib = false;
  Result r = TagFile(mp3, kFields, keep);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.message().startsWith(" - " + mp3 + " - ")) << r.message().toStdString();
  EXPECT_EQ(home.ReadFile("ro.mp3"), Fixture());

  r = TagFile(mp3, kFields, {});
  EXPECT_TRUE(r.ok()) << r.message().toStdString();
  EXPECT_EQ(ReadId3v2(mp3).title, "Let It Rain");
  EXPECT_TRUE(IsReadOnly(mp3));

  // Tagging through a link tags the file it points to and keeps the link.
  const QString target = home.WriteFile("real/b.mp3", Fixture());
  const QString link = home.path("b.mp3");
  ASSERT_TRUE(QFile::link(target, link));
  ASSERT_TRUE(TagFile(link, kFields, {}).ok());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadId3v2(target).album, "Blue Harbor");
}

// A header whose flags, size or footer do not agree with the file would make
// a rewrite cut audio: such files are reported as damaged and left alone.
TEST(TagFile, HeadersThatDoNotMatchTheFileAreDamaged) {
  TempHome home;
  const QByteArray tag = Id3v23({{"TIT2", "Old"}});
  // Rewrites the major version (byte 3), the flags (byte 5) and adds extraSize to the synch-safe
  // size; flag 0x10 announces a footer.
  const auto withHeader = [&](int major, int flags, int extraSize) {
    QByteArray t = tag;
    t[3] = char(major);
    t[5] = char(flags);
    const int n = ((t[6] << 21) | (t[7] << 14) | (t[8] << 7) | t[9]) + extraSize;
    t[6] = char((n >> 21) & 0x7F);
    t[7] = char((n >> 14) & 0x7F);
    t[8] = char((n >> 7) & 0x7F);
    t[9] = char(n & 0x7F);
    return t;
  };
  const QByteArray audio = Fixture();
  const struct {
    const char* what;
    QByteArray data;
  } cases[] = {
      {"footer flag in ID3v2.3", withHeader(3, 0x10, 0) + audio},
      {"footer flag without a footer", withHeader(4, 0x10, 0) + audio},
      {"size past the end of the file", withHeader(3, 0, 5000000) + audio},
      {"size running into the audio", withHeader(3, 0, 2000) + audio},
      {"size bytes that are not synch-safe",
       [&] {
         QByteArray t = tag;
         // 0x81 has its top bit set, which no synch-safe size byte may have.
         t[8] = char(0x81);
         return t + audio;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString mp3 = home.WriteFile("d/Lanterns - Rain.mp3", c.data);
    const Result r = TagFile(mp3, kFields, {});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message(), " - " + mp3 +
                               " - The ID3v2 tag's header does not match the file: the file is damaged and was left "
                               "unchanged");
    EXPECT_EQ(home.ReadFile("d/Lanterns - Rain.mp3"), c.data);
    EXPECT_EQ(FolderEntries(home.path("d")), QStringList{"Lanterns - Rain.mp3"});
  }

  // An ID3v2.4 tag with its footer is sound: the new tag replaces tag and footer.
  QByteArray v24 = withHeader(4, 0x10, 0);
  // A footer repeats the header with the identifier "3DI".
  QByteArray footer = v24.left(10);
  footer.replace(0, 3, "3DI");
  const QString good = home.WriteFile("d/Lanterns - Sun.mp3", v24 + footer + audio);
  const Result r = TagFile(good, kFields, {});
  EXPECT_TRUE(r.ok()) << r.message().toStdString();
  // The old tag and its footer are both gone from in front of the audio.
  EXPECT_EQ(Stream(home.ReadFile("d/Lanterns - Sun.mp3")), Stream(audio));
}

// The tagged copy cannot be made or written: the user reads why, and the file
// and its folder stay as they were.
TEST(TagFile, ACopyThatCannotBeWrittenLeavesTheFileAsItWas) {
  TempHome home;
  const QByteArray original = Id3v23({{"TIT2", "Old"}}) + Fixture();
  struct Case {
    const char* what;
    QString folder;
    QString reason;
    bool asRoot;  // root may write into any folder
    std::function<void()> arrange, undo;
  };
  // Held outside the cases so that the arrange and undo lambdas can start and end the size limit
  // around a single TagFile call.
  std::unique_ptr<LimitFileSize> limit;
  const Case cases[] = {
      {"a folder the user may not write to", "ro", "Cannot create a working copy: Permission denied", false,
       [&] { QFile::setPermissions(home.path("ro"), QFile::ReadOwner | QFile::ExeOwner); },
       [&] { QFile::setPermissions(home.path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }},
      {"no room for the whole copy", "full", "File too large", true,
       [&] { limit = std::make_unique<LimitFileSize>(original.size() / 2); }, [&] { limit.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The permission case is skipped for root, which may write into the read-only folder.
    if (!c.asRoot && ::geteuid() == 0) continue;
    const QString mp3 = home.WriteFile(c.folder + "/Lanterns - Rain.mp3", original);
    c.arrange();
    const Result r = TagFile(mp3, kFields, {});
    // The restriction is lifted before the checks, so that reading the file and the later cases
    // run without it.
    c.undo();
    EXPECT_EQ(r.message(), " - " + mp3 + " - " + c.reason);
    EXPECT_EQ(home.ReadFile(c.folder + "/Lanterns - Rain.mp3"), original);
    EXPECT_EQ(FolderEntries(home.path(c.folder)), QStringList{"Lanterns - Rain.mp3"});
  }
}

// Working copies have short names of their own: names near the system's
// limit of 255 bytes are tagged like any other.
TEST(TagFile, LongNamesAreTagged) {
  TempHome home;
  const QString name = "Lanterns - " + QString(240, u'x') + ".mp3";
  // 11 + 240 + 4 characters, all ASCII, make 255 bytes, so a working copy named by adding to this
  // name would pass the limit.
  ASSERT_EQ(QFile::encodeName(name).size(), 255);
  const QString mp3 = home.WriteFile("long/" + name, Fixture());
  const Result r = TagFile(mp3, kFields, {});
  EXPECT_TRUE(r.ok()) << r.message().toStdString();
  EXPECT_EQ(ReadId3v2(mp3).title, "Let It Rain");
  EXPECT_EQ(FolderEntries(home.path("long")), QStringList{name});
}

TEST(TagBatch, CommitsEveryFileInOrderAndDropsWhatWasNotCommitted) {
  TempHome home;
  QStringList paths;
  for (int i = 0; i < 5; ++i)
    paths << home.WriteFile(QString("b/%1/Lanterns - Song %2.mp3").arg(i % 2).arg(i), Fixture());
  // The missing file sits between good ones, to show that one failure does not stop the files
  // after it and that results keep the order of Add.
  paths.insert(2, home.path("b/gone.mp3"));
  {
    TagBatch batch;
    for (const QString& p : paths) batch.Add(p, kFields, {});
    EXPECT_EQ(batch.Pending(), 6);
    const std::vector<Result> results = batch.Commit();
    ASSERT_EQ(results.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(results[size_t(i)].ok(), i != 2) << i;
    EXPECT_TRUE(results[2].message().endsWith("File does not exist"));
    EXPECT_EQ(batch.Pending(), 0);
  }
  for (const QString& p : paths)
    if (p != paths[2]) {
      EXPECT_EQ(ReadId3v2(p).title, "Let It Rain") << p.toStdString();
    }
  // Each folder holds only its originals, so no working copy outlived the commit.
  EXPECT_EQ(FolderEntries(home.path("b/0")).size(), 3);
  EXPECT_EQ(FolderEntries(home.path("b/1")).size(), 2);

  // Copies that were never committed are removed; the originals stay as they were.
  const QString other = home.WriteFile("c/Lanterns - Other.mp3", Fixture());
  {
    TagBatch batch;
    batch.Add(other, kFields, {});
  }
  // The batch ends without Commit, so the file keeps its fixture bytes.
  EXPECT_EQ(home.ReadFile("c/Lanterns - Other.mp3"), Fixture());
  EXPECT_EQ(FolderEntries(home.path("c")), QStringList{"Lanterns - Other.mp3"});
}

}  // namespace

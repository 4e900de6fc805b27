/*
 * Writes ID3 tags into MP3 files from their names, using the format, album clean-up and default
 * values stored for the window, with options overriding them. With --parse it tags nothing: it
 * parses one name and prints the fields it would give. Otherwise RunTagJob calls back once per
 * file, and each line is flushed at once so progress shows during a long run. Totals and duration
 * go to stderr. Every option is taken from the CliArgs before UnknownOption is checked. Exit is 0
 * on success, 1 when a tag failed and 2 for a command-line mistake.
 */
#include <QElapsedTimer>

#include "app/cli/cli.h"
#include "core/textrules.h"
#include "tagging/tagjob.h"

namespace {

// Help goes to stdout, and RunTagCli then exits with 0 rather than 2.
void PrintTagUsage(QTextStream& out) {
  out << "Usage: quillon tag [options] (FILES... | --list FILE)\n"
      << "       quillon tag --parse FORMAT NAME [--folder-album]\n\n"
      << "Writes ID3 tags into MP3 files from their names and prints one line per file:\n"
      << "\"OK - \" and the path, or \"Fail\" and every problem found. Exits with 1 when a tag failed.\n\n"
      << "  --format F              the file-name format (default: the stored format, \"%A% - %T%\")\n"
      << "  --v1 --v2               write the ID3v1 / ID3v2 tag\n"
      << "  --clear-v1 --clear-v2   erase the ID3v1 / ID3v2 tag first\n"
      << "                          (none of these four given: all four)\n"
      << "  --folder-album          take the album from the parent folder (cleaned as stored:\n"
      << "                          artist stripped, album replacement rules applied)\n"
      << "  --default-artist X      use X instead of the artist from the name; likewise\n"
      << "  --default-title X, --default-track X, --default-album X, --default-comment X\n"
      << "                          (the stored default values that are not blank are in use\n"
      << "                          as in the window; these options replace them)\n"
      << "  --no-stored-defaults    leave the stored default values unused\n"
      << "  --keep-read-only        leave read-only files untagged (reported as failed)\n"
      << "  --list FILE             tag the files named in FILE (a list or an .m3u playlist)\n";
}

// Prints the fields found by --parse, one per line.
void PrintFields(QTextStream& out, const TagFields& f) {
  out << "Artist: " << f.artist << "\n"
      << "Title: " << f.title << "\n"
      << "Track: " << f.trackNr << "\n"
      << "Album: " << f.album << "\n"
      << "Comment: " << f.comment << "\n";
}

}  // namespace

int RunTagCli(CliContext& c) {
  CliArgs a(c.args);
  if (a.TakeFlag("--help") || a.TakeFlag("-h")) {
    PrintTagUsage(c.out);
    return 0;
  }
  const GeneralSettings g = c.app.settings.LoadGeneral();
  TagJobSettings s;
  // Without --format the format stored in the general settings is used.
  s.format = a.Take("--format").value_or(g.Format);
  s.folderForAlbum = a.TakeFlag("--folder-album");
  s.album.stripArtist = g.StripArtistFromAlbumTag;
  s.album.applyReplacements = g.ApplyReplacementsToAlbumTag;
  // Album clean-up always follows the stored general settings and album replacement rules.
  // --folder-album only decides whether the parent folder gives the album.
  s.album.albumRules = c.app.rules.AlbumRep.items();

  const bool v1 = a.TakeFlag("--v1"), v2 = a.TakeFlag("--v2");
  const bool cv1 = a.TakeFlag("--clear-v1"), cv2 = a.TakeFlag("--clear-v2");
  // With no tag flag all four actions are on. Any one flag leaves only the given ones on: "--v2"
  // alone writes ID3v2 and clears nothing.
  const bool any = v1 || v2 || cv1 || cv2;
  s.tag.writeV1 = !any || v1;
  s.tag.writeV2 = !any || v2;
  s.tag.clearV1 = !any || cv1;
  s.tag.clearV2 = !any || cv2;
  // Read-only files are tagged by default, and --keep-read-only turns this off.
  s.tag.ignoreAttrib = !a.TakeFlag("--keep-read-only");
  // As the window starts: each stored default that is not blank is in use.
  if (!a.TakeFlag("--no-stored-defaults")) s.defaults = TagDefaultChoice::FromStored(c.app.settings.LoadTagDefaults());

  // Each row ties an option to two members: the flag marking the default as in use and the field
  // holding its value. One loop then handles all five options.
  const struct {
    const char* option;
    bool TagDefaultChoice::*use;
    QString TagFields::*field;
  } defaults[] = {
      {"--default-artist", &TagDefaultChoice::artist, &TagFields::artist},
      {"--default-title", &TagDefaultChoice::title, &TagFields::title},
      {"--default-track", &TagDefaultChoice::trackNr, &TagFields::trackNr},
      {"--default-album", &TagDefaultChoice::album, &TagFields::album},
      {"--default-comment", &TagDefaultChoice::comment, &TagFields::comment},
  };
  for (const auto& d : defaults) {
    if (const auto v = a.Take(d.option)) {
      // An option turns its default on even when --no-stored-defaults left the stored values
      // unused.
      s.defaults.*d.use = true;
      s.defaults.values.*d.field = *v;
    }
  }

  // --parse is checked only after all options are taken, so --folder-album and the default options
  // are not counted as unknown. It needs exactly one positional name and touches no file.
  if (const auto parseFormat = a.Take("--parse")) {
    if (!a.UnknownOption().isEmpty() || a.rest().size() != 1) {
      c.err << "quillon tag: --parse needs a format and one name (see quillon tag --help)\n";
      return 2;
    }
    const QString name = a.rest().front();
    // The name is split into file name and folder path, and the folder path serves --folder-album.
    TagFields f = ParseNameFormat(txt::ExtractFileName(name), *parseFormat, s.folderForAlbum,
                                  txt::ExtractFilePath(name), s.album);
    PrintFields(c.out, f);
    return 0;
  }

  const std::optional<QStringList> listed = TakeListOption(c, a, "tag");
  if (!listed) return 2;
  QStringList lines = *listed;
  if (!a.UnknownOption().isEmpty()) {
    c.err << "quillon tag: unknown option " << a.UnknownOption() << " (see quillon tag --help)\n";
    return 2;
  }
  lines += a.rest();
  // Blank lines are not counted, so a list of only blank lines is a usage error.
  if (txt::CountNonBlank(lines) == 0) {
    c.err << "quillon tag: no files given (see quillon tag --help)\n";
    return 2;
  }

  QElapsedTimer clock;
  clock.start();
  const TagJobCounts counts = RunTagJob(lines, s, {}, [&c](const TagLineOutcome& o) {
    c.out << o.logLine << "\n";
    c.out.flush();
  });
  // logLines is compared with lines.size(), which counts blank lines too. The duration is in whole
  // seconds, so 2500 ms prints 2.
  c.err << "No. of files: " << counts.logLines << " of " << lines.size() << "\n"
        << "No. of tags failed: " << counts.failed << "\n"
        << "Duration: " << clock.elapsed() / 1000 << " Seconds\n";
  return counts.failed > 0 ? 1 : 0;
}

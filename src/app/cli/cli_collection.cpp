/*
 * Implements the list, match, playlist and search commands over text lists of files. Each command
 * builds a CliArgs, takes its options, and prints its usage with exit 2 when anything is missing
 * or left over. Lists come from a file or standard input through ReadList, whose failures give
 * exit 1. Matching options are named through OptionByName, and thresholds fall back to the
 * relevance saved in the settings.
 */
#include <QFileInfo>

#include "app/cli/cli.h"
#include "collection/collectionsearch.h"
#include "collection/filegather.h"
#include "collection/namematching.h"
#include "collection/playlists.h"
#include "core/textrules.h"

using namespace collection;

namespace {

void PrintLines(CliContext& c, const QStringList& lines) {
  for (const QString& l : lines) c.out << l << '\n';
}

// A list from a file (playlists lose their comment lines) or from standard input.
std::optional<QStringList> ReadList(CliContext& c, const QString& path) {
  // No path or "-" reads standard input, split into lines as it stands rather than through the
  // list-file reader a path gets.
  if (path.isEmpty() || path == "-") return txt::SplitLines(c.ReadStdin());
  // Anything that is not a regular file, a folder included, is reported as no such file.
  if (!QFileInfo(path).isFile()) {
    c.err << "quillon: no such file: " << path << '\n';
    return std::nullopt;
  }
  ResultOr<QStringList> r = ReadListFile(path);
  if (!r) {
    c.err << "Could not open File"
          << " (" << path << ": " << r.message() << ")\n";
    return std::nullopt;
  }
  return std::move(*r);
}

std::optional<int> OptionByName(const QString& name) {
  // Case-insensitive, with digits as aliases: "PUNCT" and "1" both give moRemovePunctuation;
  // anything else gives nullopt, which callers treat as a usage error.
  const QString n = name.toLower();
  if (n == "exact" || n == "0") return moExact;
  if (n == "punct" || n == "punctuation" || n == "1") return moRemovePunctuation;
  if (n == "close" || n == "2") return moCloseMatch;
  return std::nullopt;
}

// The threshold as the window reads it: 85 for a text that is not a number.
int Threshold(CliContext& c, const std::optional<QString>& text) {
  // Without the option, the relevance saved in the settings is used unchecked.
  if (!text) return c.app.settings.LoadGeneral().Relevance;
  bool valid = true;
  const int v = ReadThreshold(*text, &valid);
  // ReadThreshold supplies the fallback value; the message is only a notice and the command goes
  // on.
  if (!valid) c.err << "quillon: relevance \"" << *text << "\" is not a whole number, using 85\n";
  return v;
}

int ListBrowse(CliContext& c, CliArgs& a) {
  const auto types = a.Take("--types");
  BrowseRequest req;
  // Subfolders are searched unless --no-subdirs is given.
  req.recursive = !a.TakeFlag("--no-subdirs");
  const bool pathsOnly = a.TakeFlag("--paths-only");
  const bool namesOnly = a.TakeFlag("--names-only");
  req.display.hideExt = a.TakeFlag("--hide-ext");
  req.display.swap = a.TakeFlag("--swap");
  const bool showLog = a.TakeFlag("--log");
  // Exactly one folder is required, and the two name-only display modes exclude each other.
  if (!a.UnknownOption().isEmpty() || a.rest().size() != 1 || (pathsOnly && namesOnly)) {
    c.err << "usage: quillon list browse DIR --types \"*.mp3,*.wav\" [--no-subdirs] [--paths-only|--names-only]"
             " [--hide-ext] [--swap] [--log]\n";
    return 2;
  }
  req.display.noFolders = pathsOnly ? nfPathsOnly : namesOnly ? nfNamesOnly : nfFullPaths;
  // Without --types the types last saved in the settings are used; if those split into nothing,
  // the command stops with exit 2.
  const QString typeText = types ? *types : c.app.settings.LoadGeneral().LastTypes;
  req.types = SplitTypes(typeText);
  if (req.types.isEmpty()) {
    c.err << "Please select file type(s)\n";
    return 2;
  }
  req.root = a.rest().first();
  if (!QFileInfo(req.root).isDir()) {
    c.err << "quillon: no such folder: " << req.root << '\n';
    return 2;
  }
  // The running flag is a constant true, so nothing can stop the browse part way.
  const bool running = true;
  const BrowseResult r = RunBrowse(req, running);
  PrintLines(c, r.entries);
  if (showLog) c.err << "Search Summary:\n\n" << r.log.Text() << '\n';
  // Finding nothing is reported on standard error but still exits 0.
  if (r.entries.isEmpty()) c.err << "No files of type(s): " << typeText << " found.\n";
  return 0;
}

}  // namespace

// quillon list browse|order|dedupe|open ...
int RunListCli(CliContext& c) {
  // The options start after the sub-command word, which is read separately.
  CliArgs a(c.args.mid(1));
  const QString sub = c.args.value(0);
  if (sub == "browse") return ListBrowse(c, a);
  // open prints the list as read, while order and dedupe transform it first; at most one file may
  // be given, and none reads standard input.
  if ((sub == "order" || sub == "dedupe" || sub == "open") && a.rest().size() <= 1 && a.UnknownOption().isEmpty()) {
    const auto lines = ReadList(c, a.rest().value(0));
    if (!lines) return 1;
    PrintLines(c, sub == "order" ? OrderLines(*lines) : sub == "dedupe" ? RemoveDuplicateLines(*lines) : *lines);
    return 0;
  }
  c.err << "usage: quillon list browse DIR --types \"*.mp3,*.wav\" [--no-subdirs] [--paths-only|--names-only]\n"
           "                         [--hide-ext] [--swap] [--log]\n"
           "       quillon list order|dedupe|open [FILE]   (standard input without FILE)\n";
  return 2;
}

// quillon match close|exact|punct A B [--threshold N]
int RunMatchCli(CliContext& c) {
  CliArgs a(c.args.mid(1));
  const auto thresholdText = a.Take("--threshold");
  // The sub-command word itself is the matching option, so "match 2 A B" is the same as "match
  // close A B".
  const auto option = OptionByName(c.args.value(0));
  if (!option || a.rest().size() != 2 || !a.UnknownOption().isEmpty()) {
    c.err << "usage: quillon match close|exact|punct A B [--threshold N]\n";
    return 2;
  }
  const QString& x = a.rest()[0];
  const QString& y = a.rest()[1];
  if (*option == moCloseMatch) {
    const CloseMatchResult r = CloseMatch(x, y, Threshold(c, thresholdText));
    c.out << "Relevance: " << r.relevance << "%\n" << (r.matches ? "Match" : "No match") << '\n';
    // The exit status follows the result: 0 for a match, 1 for none.
    return r.matches ? 0 : 1;
  }
  // Exact and punctuation matching both compare lower-cased ASCII text, e.g. "Abba" and "ABBA"
  // match exactly; punctuation matching also strips punctuation from both sides first.
  QString fx = txt::LowerAscii(x), fy = txt::LowerAscii(y);
  if (*option == moRemovePunctuation) {
    fx = RemovePunctuation(fx);
    fy = RemovePunctuation(fy);
  }
  c.out << (fx == fy ? "Match" : "No match") << '\n';
  return fx == fy ? 0 : 1;
}

// quillon playlist vdj|clean|dedupe ...
int RunPlaylistCli(CliContext& c) {
  CliArgs a(c.args.mid(1));
  const QString sub = c.args.value(0);
  if (sub == "vdj") {
    const auto mix = a.Take("--mix");
    const auto length = a.Take("--length");
    VdjOptions opt;
    opt.repeat = a.TakeFlag("--repeat");
    opt.appVersion = GetAppVersion();
    if (mix) {
      static const QStringList names = {"smart", "fade", "fadeex", "radio", "none"};
      bool num = false;
      const int i = mix->toInt(&num);
      // A number is used as given and a name by its place in names, e.g. "radio" gives 3; an
      // unknown name gives -1 and, like 5 or more, is refused.
      opt.mixType = num ? i : int(names.indexOf(mix->toLower()));
      if (opt.mixType < 0 || opt.mixType > 4) {
        c.err << "quillon: --mix takes 0-4 or smart|fade|fadeex|radio|none\n";
        return 2;
      }
    }
    if (length) {
      static const QStringList seconds = {"0", "1", "2", "4", "8", "16"};
      // The stored value is the position in the list, not the seconds: "8" gives 4, and "3", not
      // listed, gives -1 and is refused.
      opt.mixLength = int(seconds.indexOf(*length));
      if (opt.mixLength < 0) {
        c.err << "quillon: --length takes the seconds 0, 1, 2, 4, 8 or 16\n";
        return 2;
      }
    }
    // vdj needs exactly the list and the output file; any other count falls through to the usage
    // text.
    if (a.rest().size() == 2 && a.UnknownOption().isEmpty()) {
      const auto lines = ReadList(c, a.rest()[0]);
      if (!lines) return 1;
      // An empty list would replace OUT with a playlist of nothing.
      if (txt::CountNonBlank(*lines) == 0) {
        c.err << "quillon: the list holds no files; " << a.rest()[1] << " was not written\n";
        return 1;
      }
      const Result r = WriteVirtualDJPlaylist(a.rest()[1], *lines, opt);
      if (!r.ok()) {
        c.err << r.message() << '\n';
        return 1;
      }
      return 0;
    }
  } else if (sub == "clean" && a.rest().size() <= 1 && a.UnknownOption().isEmpty()) {
    const auto lines = ReadList(c, a.rest().value(0));
    if (!lines) return 1;
    PrintLines(c, RemoveDeletedFiles(*lines));
    return 0;
  } else if (sub == "dedupe") {
    const auto optText = a.Take("--option");
    const auto rel = a.Take("--relevance");
    const bool ignoreTypes = a.TakeFlag("--ignore-types");
    // Without --option, duplicates are found by exact matching.
    const auto option = OptionByName(optText.value_or("exact"));
    if (option && a.rest().size() <= 1 && a.UnknownOption().isEmpty()) {
      const auto lines = ReadList(c, a.rest().value(0));
      if (!lines) return 1;
      PrintLines(c, RemovePlaylistDuplicates(*lines, *option, ignoreTypes, Threshold(c, rel)));
      return 0;
    }
  }
  c.err << "usage: quillon playlist vdj LIST OUT.m3u [--mix 0-4|smart|fade|fadeex|radio|none] [--length SECONDS]"
           " [--repeat]\n"
           "       quillon playlist clean [LIST]\n"
           "       quillon playlist dedupe [LIST] [--option exact|punct|close] [--relevance N] [--ignore-types]\n";
  return 2;
}

// quillon search --source LIST --wanted FILE [--option exact|punct|close] [--relevance N]
//                [--source-format F] [--search-format F]
int RunSearchCli(CliContext& c) {
  // search has no sub-command word, so all arguments go to CliArgs.
  CliArgs a(c.args);
  const auto source = a.Take("--source");
  const auto wanted = a.Take("--wanted");
  const auto optText = a.Take("--option");
  const auto rel = a.Take("--relevance");
  const auto sourceFormat = a.Take("--source-format");
  const auto searchFormat = a.Take("--search-format");
  const auto option = OptionByName(optText.value_or("exact"));
  // No UnknownOption check is needed: an unknown "--x" is left in rest(), which must be empty.
  if (!source || !wanted || !option || !a.rest().isEmpty()) {
    c.err << "usage: quillon search --source LIST --wanted FILE [--option exact|punct|close] [--relevance N]"
             " [--source-format F] [--search-format F]\n";
    return 2;
  }
  const GeneralSettings g = c.app.settings.LoadGeneral();
  SearchRequest req;
  req.option = *option;
  req.relevance = Threshold(c, rel);
  // Formats not given on the command line come from the saved general settings.
  req.sourceFormat = sourceFormat.value_or(g.Format);
  req.searchFormat = searchFormat.value_or(g.SearchFormat);
  const auto sourceLines = ReadList(c, *source);
  if (!sourceLines) return 1;
  // An empty source list stops the command before the wanted list is read.
  if (txt::CountNonBlank(*sourceLines) == 0) {
    c.err << "No Files in list - please browse or open a list of files by using the first tab.\n";
    return 1;
  }
  const auto wantedLines = ReadList(c, *wanted);
  if (!wantedLines) return 1;
  req.source = *sourceLines;
  req.wanted = *wantedLines;
  const SearchResult r = SearchCollection(req);
  // Both result lists are printed with their counts, and the command exits 0 even when nothing was
  // found.
  c.out << "Files found:\n";
  PrintLines(c, r.found);
  c.out << "No of files: " << r.found.size() << "\n\nFiles not found:\n";
  PrintLines(c, r.notFound);
  c.out << "No of files: " << r.notFound.size() << '\n';
  return 0;
}

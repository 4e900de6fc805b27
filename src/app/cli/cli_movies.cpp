/*
 * Implements the "quillon movies" command. RunMoviesCli picks a handler by the first argument;
 * each handler takes its options from a CliArgs, turns unknown options or a wrong argument count
 * into the usage text with exit code 2, and then calls into the movies library. Handlers that go
 * online snapshot the prompt counter and clear the shared batch log before working, then compare
 * and print afterwards, so dialogs shown and log lines both count as failure. The saved About
 * image settings are reloaded at each use rather than held. Exit code 0 means success and 1 means
 * failure or reported problems.
 */
#include <QFileInfo>

#include "aboutimages/defaulttemplates.h"
#include "app/cli/cli.h"
#include "core/regularfile.h"
#include "core/textrules.h"
#include "movies/aboutsave.h"
#include "movies/detailfiles.h"
#include "movies/mede8erdb.h"
#include "movies/moviebatch.h"
#include "movies/movielookup.h"
#include "movies/titlepage.h"
#include "web/web.h"

using namespace movies;

namespace {

const char* kUsage =
    "usage: quillon movies name (--list FILE | PATH...)\n"
    "       quillon movies search (TEXT... | --id N)\n"
    "       quillon movies scrape N [--movie PATH] [--detail-out FILE.txt] [--xml-out FILE.xml]\n"
    "       quillon movies db FOLDER\n"
    "       quillon movies about PATH [--first-result] [--template NAME] [--out FOLDER]\n"
    "       quillon movies batch create|recreate|clean-names|folders|dummies (--list FILE | PATHS...)\n"
    "                            [--first-result] [--out FOLDER] [--template NAME] [--year]\n"
    "name prints one line per path: the identifier, else the search text, else an empty line (--list: the\n"
    "  paths of FILE, one a line).\n"
    "search prints one result per line: identifier, a tab and the text.\n"
    "scrape reads a title's pages into the movie record (--movie: the movie whose .nfo file names pictures).\n"
    "db builds FOLDER/Mede8er.db from the XML detail files below FOLDER.\n"
    "about finds the movie at PATH online, draws its About image and writes it, the folder image and the\n"
    "  detail files by the saved options; a search with several results needs --first-result. --out puts\n"
    "  the images into FOLDER instead of beside the movie.\n"
    "batch runs one of the movie list's runs over the paths: create (images for movies without them;\n"
    "  without --first-result a movie with results is skipped; --out mirrors the movies' folders under\n"
    "  FOLDER), recreate (from the local detail files), clean-names, folders (--year keeps the release\n"
    "  year in the folder names) or dummies (empty stand-ins under --out FOLDER). It prints the list\n"
    "  afterwards and the run's report.\n";

// Prints the optional problem and then the whole usage text on stderr; 2 is the exit code for
// command-line misuse.
int Usage(CliContext& c, const QString& problem = {}) {
  if (!problem.isEmpty()) c.err << "quillon movies: " << problem << "\n";
  c.err << kUsage;
  return 2;
}

// The site depends on the configured services and the saved force-English setting, which is read
// anew on every call.
QString SiteInUse(CliContext& c) {
  return MovieSiteInUse(c.app.services, c.app.settings.LoadAboutImage().IMDBLanguageForceEnglish);
}

// The naming context bundles the site's host key, the movie replacement rules and the
// include-release-year setting, so that name extraction and searches share one view of the
// settings.
MovieNameContext NameContext(CliContext& c) {
  const AboutImageSettings about = c.app.settings.LoadAboutImage();
  return {SiteHostKey(SiteInUse(c)), c.app.rules.MovieRep.items(), about.IncludeReleaseYear};
}

// The batch log's lines on stderr (messages the retrieval showed are already printed);
// true when there was any problem.
bool ReportProblems(CliContext& c, int shownBefore) {
  // A dialog shown since shownBefore counts as a problem even with an empty log. For example, a
  // count of 3 before and 4 now gives true before any log line is read.
  bool any = c.app.prompts.DialogsShown() > shownBefore;
  for (const QString& line : c.app.batchLog.lines()) {
    c.err << line << "\n";
    any = true;
  }
  return any;
}

// The snapshot must be taken before the work starts so that ReportProblems can tell new dialogs
// from earlier ones.
int ShownCount(CliContext& c) { return c.app.prompts.DialogsShown(); }

// A fetch the site refused or that was not allowed, said plainly.
bool ReportStatus(CliContext& c, const Result& fetched, const QString& address) {
  // Only Permission and Refused print here; every other kind except None and Invalid still returns
  // true without a message.
  switch (fetched.kind()) {
    case ErrorKind::Permission:  // the site is not configured
      c.err << "quillon movies: " << address << " is not on a configured site ([Services] in quillon.ini)\n";
      return true;
    case ErrorKind::Refused:  // a redirect to a site that is not configured
      c.err << "quillon movies: " << fetched.message() << "\n";
      return true;
    case ErrorKind::None:
    case ErrorKind::Invalid:  // no address: nothing was asked
      return false;
    default:  // cancelled, or a failure the retrieval showed
      return true;
  }
}

int RunName(CliContext& c, CliArgs& a) {
  const std::optional<QString> list = a.Take("--list");
  if (!a.UnknownOption().isEmpty()) return Usage(c, "unknown option " + a.UnknownOption());
  QStringList paths = a.rest();
  if (list) {
    if (!paths.isEmpty()) return Usage(c, "give --list FILE or PATHS, not both");
    // The list file is capped at 256 MiB (268435456 bytes); an unreadable file is a runtime
    // failure (exit 1), not misuse.
    const ResultOr<QByteArray> read = ReadRegularFile(*list, 256 * 1024 * 1024);
    if (!read) {
      c.err << "quillon movies: " << *list << ": " << read.message() << "\n";
      return 1;
    }
    paths = txt::SplitLines(QString::fromUtf8(*read));
  } else if (paths.isEmpty()) {
    return Usage(c, "name needs at least one PATH");
  }
  const MovieNameContext names = NameContext(c);
  QString text;
  // Each path yields exactly one output line, so line N of the output belongs to path N of the
  // input.
  for (const QString& path : paths) {
    const QString id = FindImdbIdForPath(path, names.siteHost);
    text += id.isEmpty() ? ExtractMovieName(path, names) : id;
    text += u'\n';
    // The buffer is flushed once it passes 64K UTF-16 units, which bounds memory for long lists
    // without changing the output.
    if (text.size() > 64 * 1024) {
      c.out << text;
      text.clear();
    }
  }
  c.out << text;
  return 0;
}

int RunSearch(CliContext& c, CliArgs& a) {
  const std::optional<QString> id = a.Take("--id");
  if (!a.UnknownOption().isEmpty()) return Usage(c, "unknown option " + a.UnknownOption());
  // The words are joined with spaces, so `search the matrix` searches for "the matrix".
  const QString text = a.rest().join(u' ');
  // When neither is given, the text branch runs with empty text, and an empty address from
  // BuildSearchUrl then ends in usage.
  if (id && !text.isEmpty()) return Usage(c, "give a search TEXT or --id N, not both");
  MovieLookup lookup{MakeRetrieveContext(c.app), SiteInUse(c), NameContext(c), false};
  const int shownBefore = ShownCount(c);
  // Clearing the log makes ReportProblems print only this search's lines.
  c.app.batchLog.Clear();
  SearchOutcome outcome;
  if (id) {
    outcome = SearchMovie(lookup, {}, *id);
    // A message from SearchMovie means the identifier was not accepted, so it is treated as misuse
    // (exit 2).
    if (!outcome.message.isEmpty()) {
      c.err << outcome.message << "\n";
      return 2;
    }
  } else {
    outcome.address = BuildSearchUrl(lookup.site, text);
    if (outcome.address.isEmpty()) return Usage(c, QString::fromLatin1(kNoSearchText));
    QStringList lines;
    outcome.status = RetrieveResults(lookup.retrieve, outcome.address, lines, false);
    outcome.results = ParseSearchResults(lines.join(u'\n'), false);
  }
  // The bitwise | makes ReportProblems always run and print its log lines, even when the status
  // already failed.
  const bool failed = ReportStatus(c, outcome.status, outcome.address) | ReportProblems(c, shownBefore);
  // FirstReal gives the first real result or a negative index; printing starts there and skips
  // earlier entries.
  const int first = outcome.results.FirstReal();
  if (first < 0) {
    // "no results" is printed only when nothing else has already explained the failure.
    if (!failed) c.err << "quillon movies: no results\n";
    return 1;
  }
  for (int i = first; i < outcome.results.size(); ++i)
    c.out << outcome.results.ids[i] << "\t" << outcome.results.texts[i] << "\n";
  // The results found are printed even after a problem, but the exit code still reports it.
  return failed ? 1 : 0;
}

// Prints one "Name: value" line per field in a fixed order, then the cast count and one indented
// line for each cast entry.
void PrintDetail(CliContext& c, const MovieDetail& d) {
  const std::pair<const char*, QString> fields[] = {{"ImdbID", d.ImdbID},
                                                    {"Title", d.Title},
                                                    {"Year", d.Year},
                                                    {"Runtime", d.Runtime},
                                                    {"Tagline", d.Tagline},
                                                    {"Rating", d.Rating},
                                                    {"Director", d.Director},
                                                    {"Writer", d.Writer},
                                                    {"Genre", d.Genre},
                                                    {"MPAA", d.MPAA},
                                                    {"ReleaseDate", d.ReleaseDate},
                                                    {"Plot", d.Plot},
                                                    {"Poster", d.PosterUrl},
                                                    {"PosterPage", d.PosterPageUrl},
                                                    {"Background", d.BackgroundUrl}};
  for (const auto& [name, value] : fields) c.out << name << ": " << value << "\n";
  c.out << "Cast: " << d.Cast.size() << "\n";
  for (const QString& line : d.Cast) c.out << "  " << line << "\n";
}

int RunScrape(CliContext& c, CliArgs& a) {
  const std::optional<QString> detailOut = a.Take("--detail-out");
  const std::optional<QString> xmlOut = a.Take("--xml-out");
  const std::optional<QString> movie = a.Take("--movie");
  if (!a.UnknownOption().isEmpty()) return Usage(c, "unknown option " + a.UnknownOption());
  if (a.rest().size() != 1) return Usage(c, "scrape needs one identifier N");
  const QString id = NormaliseTypedId(a.rest().first());
  if (id.isEmpty()) return Usage(c, "\"" + a.rest().first() + "\" is not a title identifier");

  DetailRetrieval how{MakeRetrieveContext(c.app), SiteInUse(c), c.app.services.MovieSite, {}};
  const int shownBefore = ShownCount(c);
  c.app.batchLog.Clear();
  const RetrievedDetail r = RetrieveMovieDetail(how, id, movie.value_or(QString()));
  // Same as in RunSearch: | rather than || so the log is always printed.
  bool failed = ReportStatus(c, r.titlePage, TitlePageUrl(how.site, id)) | ReportProblems(c, shownBefore);
  // Without a title page or a title, nothing is printed or written, whatever output options were
  // given.
  if (!r.titlePage || txt::IsBlank(r.detail.Title)) {
    c.err << "quillon movies: no movie read for tt" << id << "\n";
    return 1;
  }
  PrintDetail(c, r.detail);
  if (detailOut) {
    // The two output files are written independently, so one failing still lets the other be
    // written; either failure gives exit 1.
    if (const Result w = WriteDetailFile(*detailOut, r.detail); !w) {
      c.err << "quillon movies: " << *detailOut << ": " << w.message() << "\n";
      failed = true;
    }
  }
  if (xmlOut) {
    if (const Result w = WriteMovieInfoXml(*xmlOut, r.detail); !w) {
      c.err << "quillon movies: " << *xmlOut << ": " << w.message() << "\n";
      failed = true;
    }
  }
  return failed ? 1 : 0;
}

int RunDb(CliContext& c, const QStringList& rest) {
  if (rest.size() != 1) return Usage(c, "db needs one FOLDER");
  const Mede8erResult r = CreateMede8erDatabase(rest.first());
  if (!r.ok) {
    // The fixed failure text comes first, then the specific error on its own line.
    c.err << kMede8erFailed << "\n" << r.error << "\n";
    return 1;
  }
  QString report = Mede8erReport(r);
  // The "\n\r" pairs are collapsed first and stray CRs converted after, so "a\n\rb\rc" becomes
  // "a\nb\nc".
  report.replace(QLatin1String("\n\r"), QLatin1String("\n")).replace(u'\r', u'\n');
  // The window's clipboard prompt makes no sense on a console; it is removed after the line breaks
  // are normalised because the match ends in "\n".
  report.remove(QLatin1String("Click OK to copy to clipboard...\n"));
  (r.warnings.isEmpty() ? c.out : c.err) << txt::TrimRight(report) << "\n";
  return r.warnings.isEmpty() ? 0 : 1;
}

QString TemplateDir(CliContext& c) {
  const QString dir = c.app.home.aboutTemplates();
  // The default templates are written only when the 4:3 default file is missing; the file name is
  // joined straight onto dir, and a failed write is ignored because the template lookup afterwards
  // reports a missing template.
  if (!FileExists(dir + "Default 4_3 Aspect Ratio.ait") && ForceDirectories(dir)) (void)WriteDefaultTemplates(dir);
  return dir;
}

// The named template (or the saved one); nothing, with a message, when there is no such template.
std::optional<AboutDrawing> Drawing(CliContext& c, const std::optional<QString>& name) {
  const AboutImageSettings about = c.app.settings.LoadAboutImage();
  const QString chosen = name.value_or(about.AboutTemplate);
  const QString dir = TemplateDir(c);
  // The name is checked against the listed templates before loading, so a typo gives a message
  // instead of an empty drawing.
  if (!ListAboutTemplates(dir).contains(chosen)) {
    c.err << "quillon movies: there is no template \"" << chosen << "\"\n";
    return std::nullopt;
  }
  AboutDrawing d;
  d.tmpl = LoadAboutTemplate(TemplateFilePath(dir, chosen));
  d.cropQuad = about.CropAboutPoster;
  d.useQuadBackground = about.UseBGPosterImage;
  return d;
}

MovieWork Work(CliContext& c, const AboutDrawing& drawing) {
  const AboutImageSettings about = c.app.settings.LoadAboutImage();
  MovieWork w;
  w.retrieval = {MakeRetrieveContext(c.app), SiteInUse(c), c.app.services.MovieSite, {}};
  w.detailDir = c.app.home.movieDetail();
  w.options = OutputOptionsFrom(about);
  w.drawing = drawing;
  UnattendedPictures how;
  how.retrieve = MakeRetrieveContext(c.app);
  how.retrieve.prompts = nullptr;  // failures of the picture searches go to the batch log
  how.timeoutMs = c.app.web.timeoutMs;
  how.smaller = about.PosterDownloadSmaller;
  how.useQuadBackground = about.UseBGPosterImage;
  how.usePosterForBackground = about.UsePosterForBGImage;
  // The lambda copies how, so the settings snapshot stays with the MovieWork after Work returns.
  w.findPictures = [how](MovieDetail& d, const QString& path) { FindPicturesUnattended(d, path, how); };
  return w;
}

void PrintWritten(CliContext& c, const MovieWork& w, const QString& resultText, const QString& movieBefore,
                  const ChosenOutcome& out, const QString& xmlFolder) {
  if (out.save.renamed) c.out << "Movie: " << movieBefore << " -> " << out.moviePath << "\n";
  if (!out.save.aboutPath.isEmpty()) c.out << "About image: " << out.save.aboutPath << "\n";
  if (!out.save.folderImagePath.isEmpty()) c.out << "Folder image: " << out.save.folderImagePath << "\n";
  if (!out.detailSaved) return;
  // The detail files live in the detail folder under a stem derived from the result text, with
  // .txt, .jpg and _BG.jpg beside each other.
  const QString stem = w.detailDir + DetailStem(resultText);
  c.out << "Detail file: " << stem << ".txt\n";
  if (out.detail.CurrPosterImage) c.out << "Poster: " << stem << ".jpg\n";
  if (out.detail.CurrBGPosterImage) c.out << "Background: " << stem << "_BG.jpg\n";
  // The XML line is shown only when summaries are saved and a folder is known.
  if (w.options.saveSummary && !xmlFolder.isEmpty())
    c.out << "XML file: " << MovieInfoXmlPath(xmlFolder, resultText, w.options.Xml()) << "\n";
}

int RunAbout(CliContext& c, CliArgs& a) {
  const bool first = a.TakeFlag("--first-result");
  const std::optional<QString> templ = a.Take("--template");
  const std::optional<QString> out = a.Take("--out");
  if (!a.UnknownOption().isEmpty()) return Usage(c, "unknown option " + a.UnknownOption());
  if (a.rest().size() != 1) return Usage(c, "about needs one PATH");
  const QString path = QFileInfo(a.rest().first()).absoluteFilePath();
  if (!QFileInfo(path).isFile()) {
    c.err << "quillon movies: " << path << ": no such file\n";
    return 1;
  }
  // The output folder is checked before any search, so a bad --out costs no fetch.
  if (out && !DirExists(*out)) {
    c.err << "The Output Directory does not exist\n";
    return 1;
  }
  const std::optional<AboutDrawing> drawing = Drawing(c, templ);
  if (!drawing) return 1;

  MovieLookup lookup{MakeRetrieveContext(c.app), SiteInUse(c), NameContext(c), false};
  const int shownBefore = ShownCount(c);
  c.app.batchLog.Clear();
  const SearchOutcome found = SearchMovie(lookup, path);
  // The log is not yet printed here; it is printed once processing is done, or right away when
  // nothing was found.
  bool failed = ReportStatus(c, found.status, found.address);
  const int index = found.results.FirstReal();
  if (index < 0) {
    // The log lines are printed for context; their result does not matter because the exit code is
    // 1 anyway.
    ReportProblems(c, shownBefore);
    c.err << "quillon movies: " << path << ": Unknown movie / TV Series title - try to rename the title\n";
    return 1;
  }
  // Several results need an explicit choice: with FirstReal 0 and 3 results, 2 remain after the
  // first, so without --first-result the candidates are listed on stderr and nothing is processed.
  if (found.results.size() - index > 1 && !first) {
    c.err << "quillon movies: several results; give --first-result to take the first:\n";
    for (int i = index; i < found.results.size(); ++i)
      c.err << found.results.ids[i] << "\t" << found.results.texts[i] << "\n";
    return 1;
  }
  const QString text = found.results.texts[index];
  MovieWork w = Work(c, *drawing);
  // The pictures named in the movie's .nfo file, also when the images go elsewhere.
  w.findPictures = [find = w.findPictures, path](MovieDetail& d, const QString&) { find(d, path); };
  // With --out, no movie path is given and the images go to the output folder; otherwise the
  // movie's own path serves as both.
  const ChosenOutcome done = out ? ProcessChosenResult(w, text, found.results.ids[index], {}, *out)
                                 : ProcessChosenResult(w, text, found.results.ids[index], path, path);
  failed |= ReportProblems(c, shownBefore);
  if (!done.retrieved || txt::IsBlank(done.detail.Title)) {
    c.err << "quillon movies: no movie read for tt" << found.results.ids[index] << "\n";
    return 1;
  }
  // The XML folder is the output folder, or else the movie's folder after any rename, taken from
  // done.moviePath.
  PrintWritten(c, w, text, path, done, out ? *out : txt::ExtractFilePath(done.moviePath));
  if (const Result problem = done.Problem(); !problem) {
    c.err << "quillon movies: " << problem.message() << "\n";
    failed = true;
  }
  return failed ? 1 : 0;
}

// The order must match MovieRun, because the index found below is cast directly to that enum.
const char* const kRunNames[] = {"create", "recreate", "clean-names", "folders", "dummies"};

int RunBatch(CliContext& c, CliArgs& a) {
  const bool first = a.TakeFlag("--first-result");
  const bool year = a.TakeFlag("--year");
  const std::optional<QString> list = a.Take("--list");
  std::optional<QString> out = a.Take("--out");
  const std::optional<QString> templ = a.Take("--template");
  if (!a.UnknownOption().isEmpty()) return Usage(c, "unknown option " + a.UnknownOption());
  if (a.rest().isEmpty()) return Usage(c, "batch needs a run: create, recreate, clean-names, folders or dummies");
  // Only a non-blank --out is made absolute; a blank one is left as it stands for the existence
  // check below.
  if (out && !txt::IsBlank(*out)) out = QFileInfo(*out).absoluteFilePath();
  const QString name = a.rest().first();
  int runIndex = -1;
  // 5 is the number of entries in kRunNames.
  for (int i = 0; i < 5; ++i)
    if (name == QLatin1String(kRunNames[i])) runIndex = i;
  if (runIndex < 0) return Usage(c, "unknown run " + name);
  const auto run = static_cast<MovieRun>(runIndex);

  // Paths typed on the command line are the shell's, relative to the working folder; the
  // lines of a list file are taken as they stand (the runs refuse relative ones).
  QStringList paths = a.rest().mid(1);
  // These paths are made absolute before the --list check; when a list is given, they must be
  // empty anyway.
  for (QString& path : paths)
    if (!txt::IsBlank(path)) path = QFileInfo(txt::Trim(path)).absoluteFilePath();
  if (list) {
    if (!paths.isEmpty()) return Usage(c, "give --list FILE or PATHS, not both");
    // The batch list is capped at 16 MiB, smaller than the name list's cap.
    const ResultOr<QByteArray> read = ReadRegularFile(*list, 16 * 1024 * 1024);
    if (!read) {
      c.err << "quillon movies: " << *list << ": " << read.message() << "\n";
      return 1;
    }
    paths = txt::SplitLines(QString::fromUtf8(*read));
  }
  if (txt::CountNonBlank(paths) == 0) {
    c.err << "Empty list - please browse or open a list of files by using the functionality in the \"Browse - Step "
             "1\" tab above.\n";
    return 1;
  }
  // Dummies requires --out, and any --out given must be an existing folder.
  if ((run == MovieRun::Dummies && !out) || (out && !DirExists(*out))) {
    c.err << (out ? "The Output Directory does not exist\n" : "quillon movies: dummies needs --out FOLDER\n");
    return 1;
  }

  const AboutImageSettings about = c.app.settings.LoadAboutImage();
  // The shared file list is set before the context that refers to it and before the rows are
  // filled.
  c.app.fileList->SetLines(paths);
  MovieBatchContext ctx{
      c.app.batchLog, c.app.fileList, {c.app.home.movieDetail(), about.DefAboutFName, about.DefFolderFName}, {}};
  std::vector<MovieRow> rows = FillMovieRows(paths, ctx.status);
  // The log is cleared and the dialog count taken after the rows are filled, so only the run
  // itself is judged.
  c.app.batchLog.Clear();
  const int shownBefore = ShownCount(c);
  switch (run) {
    case MovieRun::Create: {
      const std::optional<AboutDrawing> drawing = Drawing(c, templ);
      if (!drawing) return 1;
      CreateImagesRun r{MovieLookup{MakeRetrieveContext(c.app), SiteInUse(c), NameContext(c), false},
                        Work(c, *drawing),
                        out.value_or(QString()),
                        {},
                        {}};
      // With the batch log attached, search failures of the create run land in the log instead of
      // only in dialogs.
      r.lookup.retrieve.batchLog = &c.app.batchLog;
      r.work.options.createAboutImageFolders = out.has_value();
      if (out) r.work.options.renameSource = false;  // mirrored outputs never rename the movies
      // Without --first-result every movie that has results is skipped through kChooseSkip; with
      // it, ChooseFirstResult decides.
      r.choose = [first](const MovieResults& results, const QString&) {
        return first ? ChooseFirstResult(results) : kChooseSkip;
      };
      (void)RunCreateImages(rows, ctx, r);
      break;
    }
    case MovieRun::Recreate: {
      const std::optional<AboutDrawing> drawing = Drawing(c, templ);
      if (!drawing) return 1;
      (void)RunRecreateImages(rows, ctx, *drawing, OutputOptionsFrom(about));
      break;
    }
    case MovieRun::CleanNames: {
      CleanupOptions o{about.ReplaceText,     about.RemoveSpaces,           about.Titlecase,
                       about.ReplaceMovieExc, c.app.rules.MovieRep.items(), c.app.rules.TCExc.items()};
      (void)RunCleanupFileNames(rows, ctx, o);
      break;
    }
    case MovieRun::Folders:
      (void)RunFolderPerMovie(rows, ctx, year, NameContext(c));
      break;
    case MovieRun::Dummies:
      (void)RunCreateDummies(rows, ctx, *out);
      break;
  }
  // One tab-separated line per row: about, folder, poster, detail, local, then the path last.
  for (const MovieRow& row : rows)
    c.out << row.about << "\t" << row.folder << "\t" << row.poster << "\t" << row.detail << "\t" << row.local << "\t"
          << row.path << "\n";
  bool failed = false;
  if (c.app.prompts.DialogsShown() > shownBefore) failed = true;
  const MovieRunTexts texts = RunTexts(run);
  // Any log line sends the report to stderr with exit 1, and the success text is not printed.
  if (!c.app.batchLog.isEmpty()) {
    QString report = BuildBatchReport(c.app.batchLog.lines(), texts.job);
    // Every CR becomes LF, so a "\r\n" pair turns into two line breaks; TrimRight then drops the
    // trailing blank lines.
    report.replace(QLatin1String("\r"), QLatin1String("\n"));
    c.err << txt::TrimRight(report) << "\n";
    return 1;
  }
  c.out << ReportTexts(texts.job).success << "\n";
  return failed ? 1 : 0;
}

}  // namespace

// quillon movies name|search|scrape|db|about|batch ...
int RunMoviesCli(CliContext& c) {
  // With no sub-command, the usage text is printed without a problem line.
  if (c.args.isEmpty()) return Usage(c);
  const QString sub = c.args.first();
  CliArgs a(c.args.mid(1));
  if (sub == "name") return RunName(c, a);
  if (sub == "search") return RunSearch(c, a);
  if (sub == "scrape") return RunScrape(c, a);
  if (sub == "about") return RunAbout(c, a);
  if (sub == "batch") return RunBatch(c, a);
  if (sub == "db") {
    // db checks for unknown options here because RunDb receives only the remaining arguments.
    if (!a.UnknownOption().isEmpty()) return Usage(c, "unknown option " + a.UnknownOption());
    return RunDb(c, a.rest());
  }
  return Usage(c, "unknown sub-command " + sub);
}

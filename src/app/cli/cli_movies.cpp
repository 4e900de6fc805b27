#include "app/cli/cli.h"
#include "core/scriptedprompts.h"
#include "core/textrules.h"
#include "movies/detailfiles.h"
#include "movies/mede8erdb.h"
#include "movies/movielookup.h"
#include "movies/titlepage.h"
#include "web/web.h"

using namespace movies;

namespace {

const char* kUsage =
    "usage: quillon movies name PATH...\n"
    "       quillon movies search (TEXT... | --id N)\n"
    "       quillon movies scrape N [--movie PATH] [--detail-out FILE.txt] [--xml-out FILE.xml]\n"
    "       quillon movies db FOLDER\n"
    "name prints one line per path: the identifier, else the search text, else an empty line.\n"
    "search prints one result per line: identifier, a tab and the text.\n"
    "scrape reads a title's pages into the movie record (--movie: the movie whose .nfo file names pictures).\n"
    "db builds FOLDER/Mede8er.db from the XML detail files below FOLDER.\n";

int Usage(CliContext& c, const QString& problem = {}) {
  if (!problem.isEmpty()) c.err << "quillon movies: " << problem << "\n";
  c.err << kUsage;
  return 2;
}

QString SiteInUse(CliContext& c) {
  return MovieSiteInUse(c.app.services, c.app.settings.LoadAboutImage().IMDBLanguageForceEnglish);
}

MovieNameContext NameContext(CliContext& c) {
  const AboutImageSettings about = c.app.settings.LoadAboutImage();
  return {SiteHostKey(SiteInUse(c)), c.app.rules.MovieRep.items(), about.IncludeReleaseYear};
}

// The batch log's lines on stderr (messages the retrieval showed are already printed);
// true when there was any problem.
bool ReportProblems(CliContext& c, int shownBefore) {
  bool any = false;
  if (auto* scripted = dynamic_cast<ScriptedPrompts*>(&c.app.prompts)) any = scripted->shown().size() > shownBefore;
  for (const QString& line : c.app.batchLog.lines()) {
    c.err << line << "\n";
    any = true;
  }
  return any;
}

int ShownCount(CliContext& c) {
  auto* scripted = dynamic_cast<ScriptedPrompts*>(&c.app.prompts);
  return scripted ? static_cast<int>(scripted->shown().size()) : 0;
}

// A fetch the site refused or that was not allowed, said plainly.
bool ReportStatus(CliContext& c, const RetrieveStatus& status, const QString& address) {
  switch (status.kind) {
    case RetrieveStatus::NotConfigured:
      c.err << "quillon movies: " << address << " is not on a configured site ([Services] in quillon.ini)\n";
      return true;
    case RetrieveStatus::RedirectRefused:
      c.err << "quillon movies: " << address << " redirects to " << status.address.toString()
            << ", which is not a configured site\n";
      return true;
    case RetrieveStatus::Cancelled:
    case RetrieveStatus::Failed:
      return true;
    default:
      return false;
  }
}

int RunName(CliContext& c, const QStringList& paths) {
  if (paths.isEmpty()) return Usage(c, "name needs at least one PATH");
  const MovieNameContext names = NameContext(c);
  for (const QString& path : paths) {
    const QString id = FindImdbIdForPath(path, names.siteHost);
    c.out << (id.isEmpty() ? ExtractMovieName(path, names) : id) << "\n";
  }
  return 0;
}

int RunSearch(CliContext& c, CliArgs& a) {
  const std::optional<QString> id = a.Take("--id");
  if (!a.UnknownOption().isEmpty()) return Usage(c, "unknown option " + a.UnknownOption());
  const QString text = a.rest().join(u' ');
  if (id && !text.isEmpty()) return Usage(c, "give a search TEXT or --id N, not both");
  MovieLookup lookup{MakeRetrieveContext(c.app), SiteInUse(c), NameContext(c), false};
  const int shownBefore = ShownCount(c);
  c.app.batchLog.Clear();
  SearchOutcome outcome;
  if (id) {
    outcome = SearchMovie(lookup, {}, *id);
    if (!outcome.message.isEmpty()) {
      c.err << outcome.message << "\n";
      return 2;
    }
  } else {
    QString error;
    outcome.address = BuildSearchUrl(lookup.site, text, &error);
    if (outcome.address.isEmpty()) return Usage(c, error);
    QStringList lines;
    outcome.status = RetrieveResults(lookup.retrieve, outcome.address, lines, false);
    outcome.results = ParseSearchResults(lines.join(u'\n'), false);
  }
  const bool failed = ReportStatus(c, outcome.status, outcome.address) | ReportProblems(c, shownBefore);
  const int first = outcome.results.FirstReal();
  if (first < 0) {
    if (!failed) c.err << "quillon movies: no results\n";
    return 1;
  }
  for (int i = first; i < outcome.results.size(); ++i)
    c.out << outcome.results.ids[i] << "\t" << outcome.results.texts[i] << "\n";
  return failed ? 1 : 0;
}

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
  bool failed = ReportStatus(c, r.titlePage, TitlePageUrl(how.site, id)) | ReportProblems(c, shownBefore);
  if (r.titlePage.kind != RetrieveStatus::Ok || txt::IsBlank(r.detail.Title)) {
    c.err << "quillon movies: no movie read for tt" << id << "\n";
    return 1;
  }
  PrintDetail(c, r.detail);
  if (detailOut) {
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
    c.err << kMede8erFailed << "\n" << r.error << "\n";
    return 1;
  }
  QString report = Mede8erReport(r);
  report.replace(QLatin1String("\n\r"), QLatin1String("\n")).replace(u'\r', u'\n');
  report.remove(QLatin1String("Click OK to copy to clipboard...\n"));
  (r.warnings.isEmpty() ? c.out : c.err) << txt::TrimRight(report) << "\n";
  return r.warnings.isEmpty() ? 0 : 1;
}

}  // namespace

// quillon movies name|search|scrape|db ...
int RunMoviesCli(CliContext& c) {
  if (c.args.isEmpty()) return Usage(c);
  const QString sub = c.args.first();
  CliArgs a(c.args.mid(1));
  if (sub == "name") {
    if (!a.UnknownOption().isEmpty()) return Usage(c, "unknown option " + a.UnknownOption());
    return RunName(c, a.rest());
  }
  if (sub == "search") return RunSearch(c, a);
  if (sub == "scrape") return RunScrape(c, a);
  if (sub == "db") {
    if (!a.UnknownOption().isEmpty()) return Usage(c, "unknown option " + a.UnknownOption());
    return RunDb(c, a.rest());
  }
  return Usage(c, "unknown sub-command " + sub);
}

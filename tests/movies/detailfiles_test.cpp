/*
 * Checks the movie-detail formats: the exact bytes of the Movieinfo.xml export, the INI-style
 * detail text file and its numbered cast keys, and the names and places SaveMovieDetail picks. It
 * also covers collecting and tidying the files that belong to a movie. Every test works inside a
 * TempHome, so all paths come from home.path. SampleDetail is the shared input, and its padded
 * title, trailing genre separator, blank cast line and role suffixes are what the format rules are
 * checked against. The last two tests tie the detail reader to IniFile's parsing and keep its
 * memory use bounded on very large files.
 */
#include "movies/detailfiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdio>

#include "core/textrules.h"
#include "settings/inifile.h"
#include "support/testsupport.h"

using namespace movies;

namespace {

MovieDetail SampleDetail() {
  MovieDetail d;
  d.ImdbID = "0012345";
  d.Title = " Fish & Chips ";
  d.Year = "2004";
  d.Runtime = "120 min";
  d.Tagline = "Crisp.";
  d.Rating = "7.5/10";
  d.Director = "Anne Ölund";
  d.Writer = "W One, W Two";
  d.Genre = "Drama, Comedy, ";
  d.MPAA = "PG";
  d.ReleaseDate = "14 May 2004";
  d.Plot = "Two friends open a shop.\nIt goes well\u2122.";
  d.Cast = {"Actor One as Hero", "  ", "Actor Two (uncredited)", "Actor Three AS Villain"};
  return d;
}

}  // namespace

TEST(MovieInfoXml, ExactBytes) {
  // CRLF separates elements while the plot keeps its own LF. The title is trimmed, "7.5/10"
  // becomes 75 and the empty third genre is gone. Tagline, Writer, MPAA and the release date are
  // not written. The " as Hero" and " AS Villain" parts are cut from the actors, while
  // "(uncredited)" stays, escaped.
  const QByteArray expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<details>\r\n<movie>\r\n"
      "<title>Fish &#x26; Chips</title>\r\n<year>2004</year>\r\n<rating>75</rating>\r\n"
      "<plot>Two friends open a shop&#x2e;\nIt goes well&#x2122;&#x2e;</plot>\r\n<runtime>120 min</runtime>\r\n"
      "<genres>\r\n<genre>Drama</genre>\r\n<genre>Comedy</genre>\r\n</genres>\r\n"
      "<director>Anne &#xd6;lund</director>\r\n"
      "<cast>\r\n<actor>Actor One</actor>\r\n<actor>Actor Two &#x28;uncredited&#x29;</actor>\r\n"
      "<actor>Actor Three</actor>\r\n</cast>\r\n</movie>\r\n</details>\r\n";
  EXPECT_EQ(BuildMovieInfoXml(SampleDetail()), expected);

  TempHome home;
  ASSERT_TRUE(WriteMovieInfoXml(home.path("Movieinfo.xml"), SampleDetail()).ok());
  EXPECT_EQ(home.ReadFile("Movieinfo.xml"), expected);
}

TEST(MovieInfoXml, RatingGenreAndEscapeRules) {
  // A rating "n/10" becomes ten times n: "8/10" gives 80, and "7,3/10" gives 73 with a comma as
  // the decimal mark. A zero or empty rating gives an empty string.
  EXPECT_EQ(XmlRatingNumber("8/10"), "80");
  EXPECT_EQ(XmlRatingNumber("0/10"), "");
  EXPECT_EQ(XmlRatingNumber(""), "");
  EXPECT_EQ(XmlRatingNumber("7,3/10"), "73");
  EXPECT_TRUE(XmlGenres("War").isEmpty());
  EXPECT_EQ(XmlGenres("Drama, Comedy, "), QStringList({"Drama", "Comedy"}));
  // Markup characters, quotes, é and € become hex character references, while the arrow U+2190 is
  // expected to pass through as it is.
  EXPECT_EQ(EscapeXmlText(QString::fromUtf8("a<b>\"c\" é €\u2190")),
            QString::fromUtf8("a&#x3c;b&#x3e;&#x22;c&#x22; &#xe9; &#x20ac;\u2190"));
}

TEST(DetailFile, RoundTripBlankCastLinesAndOldKeys) {
  TempHome home;
  const QString path = home.path("MovieDetail/Fish.txt");
  QDir().mkpath(home.path("MovieDetail"));
  // An earlier save with more cast lines: its higher keys stay in the file.
  home.WriteFile("MovieDetail/Fish.txt", "[MovieInfo]\r\nCast4=Old Actor\r\nCastCnt=4\r\n");
  MovieDetail detail = SampleDetail();
  detail.Title = "Fish & Chips";
  ASSERT_TRUE(WriteDetailFile(path, detail).ok());
  const QString text = QString::fromUtf8(home.ReadFile("MovieDetail/Fish.txt"));
  // The blank cast line is dropped before numbering, so the third actor is Cast3 and CastCnt is 3,
  // yet the stale Cast4 survives. A reader must therefore go by CastCnt, not by the highest key.
  EXPECT_TRUE(text.contains("Cast3=Actor Three AS Villain"));
  EXPECT_TRUE(text.contains("Cast4=Old Actor"));
  EXPECT_TRUE(text.contains("CastCnt=3"));
  EXPECT_TRUE(text.contains("Plot=Two friends open a shop. It goes well"));  // one line per value

  const MovieDetail read = ReadDetailFile(path);
  EXPECT_EQ(read.Title, "Fish & Chips");
  EXPECT_EQ(read.Director, QString::fromUtf8("Anne Ölund"));
  EXPECT_EQ(read.Cast, QStringList({"Actor One as Hero", "Actor Two (uncredited)", "Actor Three AS Villain"}));
  const MovieResults results = ResultsForDetail(read);
  EXPECT_EQ(results.texts, QStringList({"Fish & Chips (2004)"}));
  EXPECT_EQ(results.ids, QStringList({"0012345"}));

  // A blank stem still reports success; the check looks for ".txt" in the working folder.
  EXPECT_TRUE(WriteDetailFile(" .txt", SampleDetail()).ok());  // nothing written
  EXPECT_FALSE(QFile::exists(".txt"));
}

TEST(DetailFile, HandEditedAndDamagedCounts) {
  TempHome home;
  // Cast2 and Cast4 are missing but CastCnt is 4. Missing keys read as empty strings in their
  // places, and a count of four fits the section's four keys.
  home.WriteFile("a.txt", "[MovieInfo]\nTitle=A\nCast1=One\nCast3=Three\nCastCnt=4\n");
  EXPECT_EQ(ReadDetailFile(home.path("a.txt")).Cast, QStringList({"One", "", "Three", ""}));
  // The count is bounded by the section's key count, which is three here (Title, Cast1, CastCnt),
  // so two billion entries are never built.
  home.WriteFile("b.txt", "[MovieInfo]\nTitle=B\nCast1=One\nCastCnt=2000000000\n");
  EXPECT_LE(ReadDetailFile(home.path("b.txt")).Cast.size(), 3);
  home.WriteFile("c.txt", "[MovieInfo]\nTitle=C\n");
  EXPECT_TRUE(ReadDetailFile(home.path("c.txt")).Cast.isEmpty());
  EXPECT_TRUE(ReadDetailFile(home.path("missing.txt")).Title.isEmpty());
  EXPECT_TRUE(ResultsForDetail(ReadDetailFile(home.path("c.txt"))).isEmpty());
}

TEST(SaveMovieDetail, FileNamesAndXmlPlace) {
  // The stem loses the bracketed year, ends at the first full stop ("Mr. Smith..." gives "Mr") and
  // drops ? and : instead of replacing them.
  EXPECT_EQ(DetailStem("The Movie (2004)"), "The Movie");
  EXPECT_EQ(DetailStem("Mr. Smith Goes to Town (1939)"), "Mr");
  EXPECT_EQ(DetailStem("What? Why: (2004)"), "What Why");

  TempHome home;
  MovieDetail d = SampleDetail();
  d.Poster = QImage(20, 30, QImage::Format_RGB32);
  d.Poster.fill(Qt::red);
  d.CurrPosterImage = true;
  d.Background = QImage(40, 30, QImage::Format_RGB32);
  d.Background.fill(Qt::blue);
  d.CurrBGPosterImage = true;
  // With these options the XML is named Movieinfo.xml. Because the movie folder ends in VIDEO_TS,
  // the XML goes one level up into films/Movie.
  const XmlOptions off{true, false, false};
  home.WriteFile("films/Movie/VIDEO_TS/VTS_01_1.VOB", "");
  const Result saved =
      SaveMovieDetail(home.path("MovieDetail"), "The Movie (2004)", d, home.path("films/Movie/VIDEO_TS/"), off);
  ASSERT_TRUE(saved.ok()) << saved.message().toStdString();
  for (const char* f : {"MovieDetail/The Movie.txt", "MovieDetail/The Movie.jpg", "MovieDetail/The Movie_BG.jpg",
                        "films/Movie/Movieinfo.xml"})
    EXPECT_TRUE(QFile::exists(home.path(f))) << f;
  EXPECT_EQ(QImage(home.path("MovieDetail/The Movie.jpg")).size(), QSize(20, 30));

  // The options pick the XML name. All three set keeps the full text with its year, and clearing
  // the third uses the year-less stem. Only the first set gives Movieinfo.xml, placed above a BDMV
  // folder just as above VIDEO_TS.
  EXPECT_EQ(MovieInfoXmlPath("/films/Movie", "The Movie (2004)", {true, true, true}),
            "/films/Movie/The Movie (2004).xml");
  EXPECT_EQ(MovieInfoXmlPath("/films/Movie/", "The Movie (2004)", {true, true, false}), "/films/Movie/The Movie.xml");
  EXPECT_EQ(MovieInfoXmlPath("/films/Film/BDMV/", "x", {true, false, false}), "/films/Film/Movieinfo.xml");
}

TEST(AssociatedFiles, CollectAndTidy) {
  TempHome home;
  const QString movie = home.WriteFile("films/Movie.avi", "m");
  for (const char* f :
       {"films/Movie.jpg", "films/Movie.xml", "films/Movie.srt", "films/Movie.en.srt", "films/.Movie.x",
        "films/Movies.avi", "MovieDetail/Movie.jpg", "MovieDetail/Movie.txt", "MovieDetail/Movie_BG.jpg"})
    home.WriteFile(f, "x");
  QStringList list;
  CollectAssociatedFiles(movie, home.path("MovieDetail"), list);
  list.removeDuplicates();
  QStringList names;
  for (const QString& p : list) names << p.mid(home.root().size());
  // Order is part of the expectation: exact-stem files beside the movie, then the detail folder's
  // poster and text, then subtitles with the language-tagged one first. The dot file, the
  // longer-named Movies.avi and the _BG image are left out.
  EXPECT_EQ(names, QStringList({"films/Movie.jpg", "films/Movie.xml", "MovieDetail/Movie.jpg", "MovieDetail/Movie.txt",
                                "films/Movie.en.srt", "films/Movie.srt"}));

  home.WriteFile("MovieDetail/Old (1999).txt", "old");
  home.WriteFile("MovieDetail/Old (1999)_BG.jpg", "bg");
  home.WriteFile("MovieDetail/Movie (2004).jpg", "older poster");
  // Both "Old (1999)" files are renamed to the year-less stem. "Movie (2004).jpg" is removed
  // instead because Movie.jpg already exists, and that file's content is unchanged.
  const TidyResult tidy = TidyDetailFolder(home.path("MovieDetail"));
  EXPECT_EQ(tidy.renamed, 2);
  EXPECT_EQ(tidy.removed, 1);
  EXPECT_TRUE(tidy.errors.isEmpty()) << tidy.errors.join('\n').toStdString();
  EXPECT_EQ(home.ReadFile("MovieDetail/Old.txt"), "old");
  EXPECT_EQ(home.ReadFile("MovieDetail/Old_BG.jpg"), "bg");
  EXPECT_EQ(home.ReadFile("MovieDetail/Movie.jpg"), "x");  // the newer file is kept
  EXPECT_FALSE(QFile::exists(home.path("MovieDetail/Movie (2004).jpg")));
}

// The detail file reader keeps the settings file reader's rules: first section of the
// name, first key of the name, a to z without case, values as written, the count in hex.
TEST(DetailFile, ReadsOddFilesAsTheSettingsReaderDoes) {
  const char* files[] = {
      "\xEF\xBB\xBF[MovieInfo]\r\nTitle=Bom\r\nCastCnt=1\r\nCast1= One \r\n",
      "Title=before any section\n[movieinfo]\ntitle=Lower\nTITLE=second\n[Other]\nYear=1\n[MovieInfo]\nYear=2\n",
      "[ MovieInfo ]\r;comment=1\r#x=2\r =no key\r Plot = spaced = value \rCastCnt=0x2\rCast01=no\rCast2=Two\r",
      "[MovieInfo\nTitle=not a header before it\n[MovieInfo]x\nTitle=after a header with a tail\nCastCnt=$3\n"
      "Cast3=Three\nCast3=again\n",
      "[MovieInfo]\nGenre=Drama\n[Other]\nTitle=elsewhere\n[MovieInfo]\nTitle=a second section of the name\n",
      "[MovieInfo]\nDirector=Ca\xC3\xA9 \xFF\nCastCnt= 2 \nCast1=a\nCast2\nCast2 = b\n",
  };
  TempHome home;
  for (const char* file : files) {
    home.WriteFile("odd.txt", file);
    const MovieDetail d = ReadDetailFile(home.path("odd.txt"));
    const IniFile ini(home.path("odd.txt"));
    const QString section = "MovieInfo";
    const QString keys[] = {"ImdbID",   "Title",  "Year",  "Runtime", "Tagline", "Rating",
                            "Director", "Writer", "Genre", "MPAA",    "Plot",    "ReleaseDate"};
    const QString values[] = {d.ImdbID,   d.Title,  d.Year,  d.Runtime, d.Tagline, d.Rating,
                              d.Director, d.Writer, d.Genre, d.MPAA,    d.Plot,    d.ReleaseDate};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(values[i], ini.ReadString(section, keys[i], "")) << file << keys[i];
    // The expected count follows the reader's rule: CastCnt is clamped between 0 and the number of
    // keys in the section.
    const int count = qBound(0, ini.ReadInteger(section, "CastCnt", 0), int(ini.ReadSection(section).size()));
    QStringList cast;
    for (int i = 1; i <= count; ++i) cast << txt::Trim(ini.ReadString(section, "Cast" + QString::number(i), ""));
    EXPECT_EQ(d.Cast, cast) << file;
  }
}

// Files of many sections or many keys, up to the size cap, cost the reader little more
// than their size: read in a child process whose address space allows 192 MB more.
TEST(DetailFile, ReadingALargeFileNeedsLittleMoreThanItsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  TempHome home;
  // Each file is 16 MiB, made of 4,194,304 four-byte "[a]" sections, 2,097,152 eight-byte Cast1
  // lines, or a single 16 MiB plot value.
  const int bytes = 16 << 20;
  QByteArray sections = QByteArray("[a]\n").repeated(bytes / 4);
  sections += "[MovieInfo]\nTitle=Found\nCastCnt=2\nCast1=One\nCast2=Two\n";
  // CastCnt comes after two million Cast1 keys and is 1, so the first Cast1 is taken and the cast
  // has one entry.
  QByteArray keys = "[MovieInfo]\nTitle=Keys\n" + QByteArray("Cast1=x\n").repeated(bytes / 8) + "CastCnt=1\n";
  QByteArray plot = "[MovieInfo]\nTitle=Plot\nPlot=" + QByteArray(bytes, 'p') + "\n";
  struct Case {
    QString path;
    QString title;
    int cast;
  } cases[] = {{home.WriteFile("sections.txt", sections), "Found", 2},
               {home.WriteFile("keys.txt", keys), "Keys", 1},
               {home.WriteFile("plot.txt", plot), "Plot", 0}};
  sections.clear();
  keys.clear();
  plot.clear();
  for (const Case& c : cases) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The first field of /proc/self/statm is the process's total size in pages. The limit is
      // that size plus 192 MiB, so the cap applies to the forked child only.
      long pages = 0;
      if (FILE* statm = fopen("/proc/self/statm", "r")) {
        if (fscanf(statm, "%ld", &pages) != 1) pages = 0;
        fclose(statm);
      }
      const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(192) << 20);
      const rlimit r{limit, limit};
      // Exit codes tell the parent what failed: 3 when the limit could not be set, 2 when reading
      // threw, 1 for a wrong title or cast count, and 0 on success. _exit skips the framework's
      // exit handlers in the forked copy.
      if (pages == 0 || setrlimit(RLIMIT_AS, &r) != 0) _exit(3);
      try {
        const MovieDetail d = ReadDetailFile(c.path);
        _exit(d.Title == c.title && d.Cast.size() == c.cast ? 0 : 1);
      } catch (...) {
        _exit(2);
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.path.toStdString() << " status " << status;
  }
}

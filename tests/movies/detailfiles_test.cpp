#include "movies/detailfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
  EXPECT_EQ(XmlRatingNumber("8/10"), "80");
  EXPECT_EQ(XmlRatingNumber("0/10"), "");
  EXPECT_EQ(XmlRatingNumber(""), "");
  EXPECT_EQ(XmlRatingNumber("7,3/10"), "73");
  EXPECT_TRUE(XmlGenres("War").isEmpty());
  EXPECT_EQ(XmlGenres("Drama, Comedy, "), QStringList({"Drama", "Comedy"}));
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

  EXPECT_TRUE(WriteDetailFile(" .txt", SampleDetail()).ok());  // nothing written
  EXPECT_FALSE(QFile::exists(".txt"));
}

TEST(DetailFile, HandEditedAndDamagedCounts) {
  TempHome home;
  home.WriteFile("a.txt", "[MovieInfo]\nTitle=A\nCast1=One\nCast3=Three\nCastCnt=4\n");
  EXPECT_EQ(ReadDetailFile(home.path("a.txt")).Cast, QStringList({"One", "", "Three", ""}));
  home.WriteFile("b.txt", "[MovieInfo]\nTitle=B\nCast1=One\nCastCnt=2000000000\n");
  EXPECT_LE(ReadDetailFile(home.path("b.txt")).Cast.size(), 3);
  home.WriteFile("c.txt", "[MovieInfo]\nTitle=C\n");
  EXPECT_TRUE(ReadDetailFile(home.path("c.txt")).Cast.isEmpty());
  EXPECT_TRUE(ReadDetailFile(home.path("missing.txt")).Title.isEmpty());
  EXPECT_TRUE(ResultsForDetail(ReadDetailFile(home.path("c.txt"))).isEmpty());
}

TEST(SaveMovieDetail, FileNamesAndXmlPlace) {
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
  const XmlOptions off{true, false, false};
  home.WriteFile("films/Movie/VIDEO_TS/VTS_01_1.VOB", "");
  const Result saved =
      SaveMovieDetail(home.path("MovieDetail"), "The Movie (2004)", d, home.path("films/Movie/VIDEO_TS/"), off);
  ASSERT_TRUE(saved.ok()) << saved.message().toStdString();
  for (const char* f : {"MovieDetail/The Movie.txt", "MovieDetail/The Movie.jpg", "MovieDetail/The Movie_BG.jpg",
                        "films/Movie/Movieinfo.xml"})
    EXPECT_TRUE(QFile::exists(home.path(f))) << f;
  EXPECT_EQ(QImage(home.path("MovieDetail/The Movie.jpg")).size(), QSize(20, 30));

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
  EXPECT_EQ(names, QStringList({"films/Movie.jpg", "films/Movie.xml", "MovieDetail/Movie.jpg", "MovieDetail/Movie.txt",
                                "films/Movie.en.srt", "films/Movie.srt"}));

  home.WriteFile("MovieDetail/Old (1999).txt", "old");
  home.WriteFile("MovieDetail/Old (1999)_BG.jpg", "bg");
  home.WriteFile("MovieDetail/Movie (2004).jpg", "older poster");
  const TidyResult tidy = TidyDetailFolder(home.path("MovieDetail"));
  EXPECT_EQ(tidy.renamed, 2);
  EXPECT_EQ(tidy.removed, 1);
  EXPECT_TRUE(tidy.errors.isEmpty()) << tidy.errors.join('\n').toStdString();
  EXPECT_EQ(home.ReadFile("MovieDetail/Old.txt"), "old");
  EXPECT_EQ(home.ReadFile("MovieDetail/Old_BG.jpg"), "bg");
  EXPECT_EQ(home.ReadFile("MovieDetail/Movie.jpg"), "x");  // the newer file is kept
  EXPECT_FALSE(QFile::exists(home.path("MovieDetail/Movie (2004).jpg")));
}

/*
 * Tests how movie names are taken from media paths: years, disc folders, TV episode markers,
 * release tags, hyphens and brackets, and movie rules. It also tests the year finder, bracket-year
 * stripping, reading identifiers from name tags and .nfo files, reading image URLs from .nfo files
 * and the "movies name" command. Most tests are tables of path and expected value run in a loop,
 * with the path streamed into the failure message. NoRules supplies the base context, which each
 * test copies and changes. One test checks that applying the movie rules in a single pass gives
 * what a helper gets by applying them one after another.
 */
#include "movies/moviename.h"

#include <gtest/gtest.h>

#include "app/cli/cli.h"
#include "rules/rulelists.h"
#include "support/testsupport.h"

using namespace movies;

namespace {

// Holds the host key, an empty movie-rule list and a false flag, so the name tests run without
// rules.
MovieNameContext NoRules() { return {QStringLiteral("imdb.com"), {}, false}; }

// Rows hold UTF-8 literals and are converted with fromUtf8, so accented names such as "Amélie"
// compare as characters.
struct NameRow {
  const char* path;
  const char* expected;
};

}  // namespace

TEST(ExtractMovieName, NamesYearsDiscsAndTags) {
  // The cases show these rules. Only the first VOB of a VIDEO_TS folder or the index.bdmv of a
  // BDMV folder names the movie, taken from the enclosing folder, and later VOB or stream files
  // give "". TV markers (S01E02, 1x02, 01x02, S01XE02, S01.E02) cut the name before them. "[CD2]"
  // and "[720p]" give an empty name, and 1900 is not taken as a year.
  const NameRow cases[] = {
      {"/films/The.Movie.2004.720p.x264.mkv", "The Movie 2004"},
      {"/films/Movie Name (2004)/VIDEO_TS/VTS_01_1.VOB", "Movie Name 2004"},
      {"/films/Movie Name (2004)/VIDEO_TS/VTS_01_2.VOB", ""},
      {"/films/Movie.Name.2010/BDMV/index.bdmv", "Movie Name 2010"},
      {"/films/Movie.Name.2010/BDMV/STREAM/00001.m2ts", ""},
      {"/tv/Show.S01E02.Title.avi", "Show"},
      {"/tv/Show 1x02.avi", "Show"},
      {"/tv/Show 01x02.avi", "Show"},
      {"/tv/Show S01XE02.avi", "Show"},
      {"/tv/Show.S01.E02.avi", "Show"},
      {"/tv/S01E02 Pilot.avi", "S01E02 Pilot"},  // a marker at the very start is not seen
      {"/films/Spider-Man (2002).avi", "Spider-Man 2002"},
      {"/films/Movie [CD1].avi", "Movie"},
      {"/films/Movie [Part 01].avi", "Movie"},
      {"/films/Movie [CD2].avi", ""},
      {"/films/Movie [720p].avi", ""},
      {"/films/Movie (Director's Cut) (2004).avi", "Movie Director's Cut 2004"},
      {"/films/Movie [HD] (2004).avi", "Movie HD 2004"},
      {"/films/Movie [2004].avi", "Movie 2004"},
      {"/films/2012 (2009).avi", "2012 2009"},
      {"/films/2012.Extended.avi", "2012 Extended"},
      {"/films/Le_Fabuleux_Destin_d'Amélie_Poulain_2001.mkv", "Le Fabuleux Destin d'Amélie Poulain 2001"},
      {"/films/Movie (1900).avi", "Movie"},  // not a year
      {"   ", ""},
  };
  for (const NameRow& c : cases)
    EXPECT_EQ(ExtractMovieName(QString::fromUtf8(c.path), NoRules()), QString::fromUtf8(c.expected)) << c.path;
}

TEST(ExtractMovieName, MovieRulesCutOnlyWholeTags) {
  MovieNameContext context = NoRules();
  // The default movie replacements cut release tags such as DVDRip and XviD.
  context.movieRules = DefaultRules(elMovieReplacements);
  EXPECT_EQ(ExtractMovieName("/films/The.Movie.2004.DVDRip.XviD.avi", context), "The Movie 2004");
  EXPECT_EQ(ExtractMovieName("/films/Movie DVDRip XviD.avi", context), "Movie");
  // Built-in tags cut whole words only.
  EXPECT_EQ(ExtractMovieName("/films/CITY LIGHTS (1931).avi", context), "CITY LIGHTS 1931");
  // "TS" standing alone is cut here, while the same letters inside "LIGHTS" are kept.
  EXPECT_EQ(ExtractMovieName("/films/SHDW TS.avi", context), "SHDW");
}

TEST(FindYearPosition, BracketsTvFormAndDigitScan) {
  // A found year is reported as 7 for both "Movie (2004)" and "Movie 2004", the one-based position
  // of the bracket or first digit after "Movie "; -1 means no year. The second argument turns on
  // the scan for a bare year.
  EXPECT_EQ(FindYearPosition("Movie (2004)", false), 7);
  EXPECT_EQ(FindYearPosition("Movie [2004]", false), 7);
  EXPECT_EQ(FindYearPosition("Movie (TV 2004)", false), 0);  // accepted, reported as "(2004)"
  EXPECT_EQ(FindYearPosition("Movie 2004", false), -1);
  EXPECT_EQ(FindYearPosition("Movie 2004", true), 7);
  EXPECT_EQ(FindYearPosition("2004 Movie", true), -1);  // not at the first character
  // 2050 is rejected as a year, as 1900 is in the name table.
  EXPECT_EQ(FindYearPosition("Movie (2050)", true), -1);
  EXPECT_EQ(FindYearPosition(")(2004)", false), -1);  // ")" before "("
}

TEST(StripBracketYear, ForceAndReleaseYearOption) {
  // The arguments are the name, a force flag and the release-year option. When stripping happens,
  // the bracketed year and all after it, extension included, are removed. Only force false with
  // the option true keeps the name, and a year without brackets stays in every case here.
  EXPECT_EQ(StripBracketYear("Movie (2004).avi", true, true), "Movie");
  EXPECT_EQ(StripBracketYear("Movie (2004).avi", false, true), "Movie (2004).avi");
  EXPECT_EQ(StripBracketYear("Movie (2004).avi", false, false), "Movie");
  EXPECT_EQ(StripBracketYear("Movie 2004.avi", true, false), "Movie 2004.avi");
}

TEST(FindImdbIdForPath, TagsNfoFilesAndDiscFolders) {
  TempHome home;
  const QString site = SiteHostKey("https://www.imdb.com");
  EXPECT_EQ(site, "imdb.com");
  EXPECT_EQ(FindImdbIdForPath(home.path("Movie [ID IMDB 1234567].avi"), site), "1234567");
  // The tag is matched without regard to case, with an underscore or space before the digits and a
  // space before "]".
  EXPECT_EQ(FindImdbIdForPath(home.path("Movie [id imdb_7654321 ].avi"), site), "7654321");
  home.WriteFile("Movie [ID IMDB].nfo", "http://www.imdb.com/title/tt1111111/");
  // A tag without digits ends the search; the .nfo beside the file is not consulted.
  EXPECT_EQ(FindImdbIdForPath(home.path("Movie [ID IMDB].avi"), site), "");  // no .nfo look-up

  // Links of every era: either scheme, with or without "www.".
  home.WriteFile("a.nfo", "Info\r\nIMDB: HTTP://WWW.IMDB.COM/title/tt0133093/\r\n");
  home.WriteFile("b.nfo", "see https://imdb.com/title/tt0242653/?ref_=x");
  home.WriteFile("c.nfo", "http://akas.imdb.com/title/tt0111161/");  // the other host
  home.WriteFile("d", "https://www.imdb.com/title/tt0332452/");
  EXPECT_EQ(FindImdbIdForPath(home.path("a.mkv"), site), "0133093");
  EXPECT_EQ(FindImdbIdForPath(home.path("b.avi"), site), "0242653");
  EXPECT_EQ(FindImdbIdForPath(home.path("c.avi"), site), "");
  EXPECT_EQ(FindImdbIdForPath(home.path("missing.avi"), site), "");
  EXPECT_EQ(ReadImdbIdFromNfo(home.path("c.nfo"), SiteHostKey("http://akas.imdb.com")), "0111161");
  // Eight digits are kept whole and not cut to seven.
  home.WriteFile("new.nfo", "https://www.imdb.com/title/tt10872600/");  // eight digits
  EXPECT_EQ(FindImdbIdForPath(home.path("new.mkv"), site), "10872600");

  home.WriteFile("dvd/Film.nfo", "http://www.imdb.com/title/tt0000001/");
  home.WriteFile("dvd/Film/VIDEO_TS/VTS_01_1.VOB", "");
  // For a DVD, the .nfo sits beside the movie folder (dvd/Film.nfo), and only the first VOB looks
  // it up.
  EXPECT_EQ(FindImdbIdForPath(home.path("dvd/Film/VIDEO_TS/VTS_01_1.VOB"), site), "0000001");
  EXPECT_EQ(FindImdbIdForPath(home.path("dvd/Film/VIDEO_TS/VTS_01_2.VOB"), site), "");
  home.WriteFile("bd/Film2/Film2.nfo", "http://www.imdb.com/title/tt0000002/");
  // For a Blu-ray, the .nfo sits inside the movie folder, and the uppercase INDEX.BDMV is
  // accepted.
  EXPECT_EQ(FindImdbIdForPath(home.path("bd/Film2/BDMV/INDEX.BDMV"), site), "0000002");

  // A named pipe or a folder named like the .nfo is not read.
  home.WriteFile("pipe.nfo/x", "");
  EXPECT_EQ(FindImdbIdForPath(home.path("pipe.avi"), site), "");
}

TEST(ReadNfoImageUrl, KeysSchemesAndJpgCut) {
  TempHome home;
  home.WriteFile("Movie.nfo",
                 "title=Movie\nposter=https://img.example.org/p/Movie.JPG?size=big\nquad=http://x/q.png\n");
  // The key is matched with or without "=", case does not matter, and the URL is cut after ".JPG",
  // dropping the query.
  EXPECT_EQ(ReadNfoImageUrl(home.path("Movie.avi"), "poster"), "https://img.example.org/p/Movie.JPG");
  // The quad URL ends in .png, so nothing is returned.
  EXPECT_EQ(ReadNfoImageUrl(home.path("Movie.avi"), "QUAD="), "");  // no .jpg
  home.WriteFile("Other.nfo", "poster=ftp://x/p.jpg\n");
  // Only http and https schemes are accepted.
  EXPECT_EQ(ReadNfoImageUrl(home.path("Other.avi"), "poster"), "");
  EXPECT_EQ(ReadNfoImageUrl(home.path("None.avi"), "poster"), "");
}

TEST(ExtractMovieName, HyphensInsideWordsAndStrayBrackets) {
  // These cases show the hyphen rules. A hyphen inside a word is kept. A hyphen with a space or
  // separator on either side cuts everything after it, year included ("Movie - Part One (2004)"
  // gives "Movie"). "2004-GROUP" loses the group. A stray ")" is dropped, while a stray "]"
  // empties the name.
  const NameRow cases[] = {
      {"/films/Spider-Man (2002).avi", "Spider-Man 2002"},
      {"/films/X-Men.2000.mkv", "X-Men 2000"},
      {"/films/Spider-Man 2 (2004) - Extended.avi", "Spider-Man 2 2004"},
      {"/films/Movie - Part One (2004).avi", "Movie"},
      {"/films/Movie_-_CD1.avi", "Movie"},
      {"/films/Movie.-.Extras.avi", "Movie"},
      {"/films/Movie -Extras.avi", "Movie"},
      {"/films/Movie- Extras.avi", "Movie"},
      {"/films/Movie.2004-GROUP.mkv", "Movie 2004"},
      {"/films/Movie (Director's Cut) (2004).avi", "Movie Director's Cut 2004"},
      {"/films/Movie [Extended] 2004.avi", "Movie Extended 2004"},
      {"/films/Movie (Cut) 2004 (x).avi", "Movie Cut 2004"},
      {"/films/Movie ) Name.avi", "Movie Name"},
      {"/films/Movie] Name.avi", ""},
  };
  for (const NameRow& c : cases)
    EXPECT_EQ(ExtractMovieName(QString::fromUtf8(c.path), NoRules()), QString::fromUtf8(c.expected)) << c.path;
}

namespace {

// The movie rules as the list defines them: one after the other, each everywhere, trimming after each.
QString RulesOneByOne(QString s, const QStringList& rules) {
  for (const QString& entry : rules) {
    const Rule rule = SplitRule(entry);
    // An entry whose find part is empty changes nothing and is skipped.
    if (rule.find.isEmpty()) continue;
    s = ReplaceRuleMatches(s, rule).trimmed();
  }
  return s;
}

}  // namespace

// The rules are applied in one walk over the name; the names come out as rule by rule.
TEST(ExtractMovieName, OneWalkOverTheRulesGivesWhatRuleByRuleGives) {
  MovieNameContext context = NoRules();
  // A rule that makes the find text of a later one, and one that undoes an earlier one.
  context.movieRules = QStringList{"Alpha|Beta Gamma", "Gamma|Delta", "ZZ|", "Delta Y|Alpha", "Alpha|Omega"} +
                       DefaultRules(elMovieReplacements);
  const char* const names[] = {
      "/films/The.Movie.2004.DVDRip.XviD.avi", "/films/Alpha.Y.avi",     "/films/Alpha ZZ Y.avi",
      "/films/Movie.720p.BluRay.x264.mkv",     "/films/CITY LIGHTS.avi", "/films/Movie PROPER REPACK 1080p.mkv",
      "/films/Show.S01E02.HDTV.avi",           "/films/ZZAlpha.avi",     "/films/Movie (1080p) [720p].avi",
  };
  for (const char* path : names) {
    // The name without rules is the input to the reference helper, so both sides start from the
    // same text.
    MovieNameContext none = context;
    none.movieRules.clear();
    const QString before = ExtractMovieName(path, none);
    // simplified collapses the inner double space that removing "ZZ" leaves in "Alpha ZZ Y", since
    // the helper trims only the ends.
    const QString expected = RulesOneByOne(before, context.movieRules).simplified();
    EXPECT_EQ(ExtractMovieName(path, context), expected) << path;
  }
  // Traced: "Alpha Y" becomes "Beta Gamma Y", then "Beta Delta Y", then "Beta Alpha", then "Beta
  // Omega".
  EXPECT_EQ(ExtractMovieName("/films/Alpha.Y.avi", context), "Beta Omega");
}

TEST(FindImdbIdForPath, OnlyAsciiDigitsMakeAnIdentifier) {
  TempHome home;
  const QString site = SiteHostKey("https://www.imdb.com");
  const struct {
    const char* nfo;
    const char* id;
  } nfos[] = {
      {"http://www.imdb.com/title/tt\n\nline\nline\n", ""},
      {"http://www.imdb.com/title/tt/../../etc/passwd", ""},
      {"http://www.imdb.com/title/tt\u0661\u0662\u0663\u0664\u0665\u0666\u0667/", ""},
      {"http://www.imdb.com/title/ttabcdefg/", ""},
      {"http://www.imdb.com/title/tt0133093\n", "0133093"},
      {"http://www.imdb.com/title/tt/ then http://www.imdb.com/title/tt0242653/", "0242653"},
  };
  for (const auto& c : nfos) {
    // The same m.nfo is rewritten for each case, so each lookup sees only that case's content.
    home.WriteFile("m.nfo", QByteArray(c.nfo));
    EXPECT_EQ(FindImdbIdForPath(home.path("m.avi"), site), c.id) << c.nfo;
  }
  const struct {
    const char* file;
    const char* id;
  } tags[] = {
      {"Movie [ID IMDB 1234567].avi", "1234567"}, {"Movie [ID IMDB ..].avi", ""},
      {"Movie [ID IMDB 12%0a34].avi", ""},        {"Movie [ID IMDB 12 34].avi", ""},
      {"Movie [ID IMDB tt1234567].avi", ""},
  };
  for (const auto& c : tags) EXPECT_EQ(FindImdbIdForPath(home.path(c.file), site), c.id) << c.file;
  // A tag without digits leaves the movie to its search text.
  MovieNameContext names = NoRules();
  // The digitless tag is still removed from the name, leaving "Movie 2004".
  EXPECT_EQ(ExtractMovieName("/films/Movie (2004) [ID IMDB ..].avi", names), "Movie 2004");
}

// One reading of an .nfo file: a link counts on the configured host and on the site's canonical host.
TEST(FindImdbIdForPath, LinksOnTheConfiguredOrTheCanonicalHost) {
  TempHome home;
  const struct {
    const char* configured;
    const char* link;
    const char* id;
  } cases[] = {
      {"http://127.0.0.1:8080", "https://www.imdb.com/title/tt0000001/", "0000001"},
      {"http://127.0.0.1:8080", "http://imdb.com/title/tt0000002/", "0000002"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/title/tt0000003/", "0000003"},
      {"http://127.0.0.1:8080", "http://www.127.0.0.1:8080/title/tt0000004/", "0000004"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:9090/title/tt0000005/", ""},
      {"http://127.0.0.1:8080", "http://www.example.org/title/tt0000006/", ""},
      {"https://akas.imdb.com", "http://akas.imdb.com/title/tt0000007/", "0000007"},
      {"https://akas.imdb.com", "http://www.imdb.com/title/tt0000008/", "0000008"},
      {"https://www.imdb.com", "http://akas.imdb.com/title/tt0000009/", ""},
      {"https://www.imdb.com", "http://imdb.com.example.org/title/tt0000010/", ""},
  };
  for (const auto& c : cases) {
    home.WriteFile("m.nfo", QByteArray("Link: ") + c.link + "\n");
    EXPECT_EQ(FindImdbIdForPath(home.path("m.avi"), SiteHostKey(c.configured)), c.id) << c.configured << " " << c.link;
  }
}

TEST(MoviesNameCommand, ListFileGivesWhatNamedPathsGive) {
  TempHome home;
  home.WriteFile("films/Linked.nfo", "https://www.imdb.com/title/tt0133093/");
  // The list file joins the paths with CRLF and ends with a newline, so line-end handling must
  // match the named-path run exactly.
  const QStringList paths = {"/films/The.Movie.2004.720p.x264.mkv", home.path("films/Linked.avi"),
                             "/films/Movie [CD2].avi", "", "/films/Spider-Man (2002).avi"};
  home.WriteFile("list.txt", paths.join("\r\n").toUtf8() + "\n");
  // Wraps RunCli in stdout capture and returns the exit code with everything printed.
  auto run = [](const QStringList& args) {
    testing::internal::CaptureStdout();
    const int rc = RunCli(QStringList{"movies", "name"} + args);
    return std::make_pair(rc, QString::fromStdString(testing::internal::GetCapturedStdout()));
  };
  const auto named = run(paths);
  const auto listed = run({"--list", home.path("list.txt")});
  EXPECT_EQ(named.first, 0);
  EXPECT_EQ(listed.first, 0);
  // There is one output line per path: a name, the identifier when an .nfo is found, and an empty
  // line for "[CD2]" and for the empty path.
  EXPECT_EQ(listed.second, "The Movie 2004\n0133093\n\n\nSpider-Man 2002\n");
  EXPECT_EQ(listed.second, named.second);
  testing::internal::CaptureStderr();
  // A missing list file gives exit code 1, and a list combined with a named path gives 2; stderr
  // is captured only to keep the run quiet.
  EXPECT_EQ(RunCli({"movies", "name", "--list", home.path("missing.txt")}), 1);
  EXPECT_EQ(RunCli({"movies", "name", "--list", home.path("list.txt"), "/films/x.avi"}), 2);
  testing::internal::GetCapturedStderr();
}

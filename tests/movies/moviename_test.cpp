#include "movies/moviename.h"

#include <gtest/gtest.h>

#include "rules/rulelists.h"
#include "support/testsupport.h"

using namespace movies;

namespace {

MovieNameContext NoRules() { return {QStringLiteral("imdb.com"), {}, false}; }

struct NameRow {
  const char* path;
  const char* expected;
};

}  // namespace

TEST(ExtractMovieName, NamesYearsDiscsAndTags) {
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
      {"/films/Spider-Man (2002).avi", "Spider"},
      {"/films/Movie [CD1].avi", "Movie"},
      {"/films/Movie [Part 01].avi", "Movie"},
      {"/films/Movie [CD2].avi", ""},
      {"/films/Movie [720p].avi", ""},
      {"/films/Movie (Director's Cut) (2004).avi", "Movie (Director's Cut) ( 2004"},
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
  context.movieRules = DefaultRules(elMovieReplacements);
  EXPECT_EQ(ExtractMovieName("/films/The.Movie.2004.DVDRip.XviD.avi", context), "The Movie 2004");
  EXPECT_EQ(ExtractMovieName("/films/Movie DVDRip XviD.avi", context), "Movie");
  // Built-in tags cut whole words only.
  EXPECT_EQ(ExtractMovieName("/films/CITY LIGHTS (1931).avi", context), "CITY LIGHTS 1931");
  EXPECT_EQ(ExtractMovieName("/films/SHDW TS.avi", context), "SHDW");
}

TEST(FindYearPosition, BracketsTvFormAndDigitScan) {
  EXPECT_EQ(FindYearPosition("Movie (2004)", false), 7);
  EXPECT_EQ(FindYearPosition("Movie [2004]", false), 7);
  EXPECT_EQ(FindYearPosition("Movie (TV 2004)", false), 0);  // accepted, reported as "(2004)"
  EXPECT_EQ(FindYearPosition("Movie 2004", false), -1);
  EXPECT_EQ(FindYearPosition("Movie 2004", true), 7);
  EXPECT_EQ(FindYearPosition("2004 Movie", true), -1);  // not at the first character
  EXPECT_EQ(FindYearPosition("Movie (2050)", true), -1);
  EXPECT_EQ(FindYearPosition(")(2004)", false), -1);  // ")" before "("
}

TEST(StripBracketYear, ForceAndReleaseYearOption) {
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
  EXPECT_EQ(FindImdbIdForPath(home.path("Movie [id imdb_7654321 ].avi"), site), "7654321");
  home.WriteFile("Movie [ID IMDB].nfo", "http://www.imdb.com/title/tt1111111/");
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
  home.WriteFile("new.nfo", "https://www.imdb.com/title/tt10872600/");  // eight digits
  EXPECT_EQ(FindImdbIdForPath(home.path("new.mkv"), site), "10872600");

  home.WriteFile("dvd/Film.nfo", "http://www.imdb.com/title/tt0000001/");
  home.WriteFile("dvd/Film/VIDEO_TS/VTS_01_1.VOB", "");
  EXPECT_EQ(FindImdbIdForPath(home.path("dvd/Film/VIDEO_TS/VTS_01_1.VOB"), site), "0000001");
  EXPECT_EQ(FindImdbIdForPath(home.path("dvd/Film/VIDEO_TS/VTS_01_2.VOB"), site), "");
  home.WriteFile("bd/Film2/Film2.nfo", "http://www.imdb.com/title/tt0000002/");
  EXPECT_EQ(FindImdbIdForPath(home.path("bd/Film2/BDMV/INDEX.BDMV"), site), "0000002");

  // A named pipe or a folder named like the .nfo is not read.
  home.WriteFile("pipe.nfo/x", "");
  EXPECT_EQ(FindImdbIdForPath(home.path("pipe.avi"), site), "");
}

TEST(ReadNfoImageUrl, KeysSchemesAndJpgCut) {
  TempHome home;
  home.WriteFile("Movie.nfo",
                 "title=Movie\nposter=https://img.example.org/p/Movie.JPG?size=big\nquad=http://x/q.png\n");
  EXPECT_EQ(ReadNfoImageUrl(home.path("Movie.avi"), "poster"), "https://img.example.org/p/Movie.JPG");
  EXPECT_EQ(ReadNfoImageUrl(home.path("Movie.avi"), "QUAD="), "");  // no .jpg
  home.WriteFile("Other.nfo", "poster=ftp://x/p.jpg\n");
  EXPECT_EQ(ReadNfoImageUrl(home.path("Other.avi"), "poster"), "");
  EXPECT_EQ(ReadNfoImageUrl(home.path("None.avi"), "poster"), "");
}

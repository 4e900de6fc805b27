/*
 * Tests that the playlist command fails with exit code 1 and "no files" for an empty list, leaving
 * the output file as it was, and writes the entry for a real list.
 */
#include <gtest/gtest.h>

#include "app/cli/cli.h"
#include "support/testsupport.h"

// A playlist made from a list without files must not replace an existing one.
TEST(PlaylistCommand, EmptyListKeepsAnExistingPlaylist) {
  TempHome home;
  // Only header, EXTINF and blank CRLF lines, so the list holds no files.
  const QString list = home.WriteFile("list.m3u", "#EXTM3U\r\n#EXTINF:1,x\r\n\r\n");
  const QString out = home.WriteFile("party.m3u", "/music/a.mp3\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunCli({"playlist", "vdj", list, out}), 1);
  EXPECT_TRUE(QString::fromStdString(testing::internal::GetCapturedStderr()).contains("no files"));
  EXPECT_EQ(home.ReadFile("party.m3u"), "/music/a.mp3\n");

  const QString songs = home.WriteFile("songs.txt", "/music/b.mp3\n");
  EXPECT_EQ(RunCli({"playlist", "vdj", songs, out}), 0);
  EXPECT_TRUE(home.ReadFile("party.m3u").endsWith("/music/b.mp3\n"));
}

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "settings/inifile.h"
#include "support/testsupport.h"

TEST(IniFile, WritingOneKeyKeepsEveryOtherLineAndTheKeyOrder) {
  TempHome home;
  const QString path = home.WriteFile("a.ini",
                                      "; my notes\r\n[General]\r\nZeta=1\r\nAlpha=two words \r\n\r\n"
                                      "[Other]\r\nkey=v\r\n");
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteString("general", "alpha", "changed").ok());  // names match without case
  ASSERT_TRUE(ini.WriteString("General", "New", "x").ok());
  ASSERT_TRUE(ini.WriteInteger("Fresh", "N", 5).ok());
  EXPECT_EQ(home.ReadFile("a.ini"), QByteArray("; my notes\r\n[General]\r\nZeta=1\r\nAlpha=changed\r\nNew=x\r\n\r\n"
                                               "[Other]\r\nkey=v\r\n\r\n[Fresh]\r\nN=5\r\n"));
}

TEST(IniFile, ValuesKeepTheirBlanksAndLfFilesAreRead) {
  TempHome home;
  const QString path = home.WriteFile("b.ini", "[Replacements]\nRep1=Dr |Dr. \nCount=x\n");
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("Replacements", "Rep1", ""), "Dr |Dr. ");
  EXPECT_EQ(ini.ReadInteger("Replacements", "Count", 7), 7);  // not a number: default
  EXPECT_EQ(ini.ReadInteger("Replacements", "Missing", 3), 3);
  EXPECT_TRUE(ini.ReadBool("Nothing", "B", true));
  ASSERT_TRUE(ini.WriteString("Replacements", "Rep2", "a|b").ok());
  EXPECT_EQ(home.ReadFile("b.ini"), QByteArray("[Replacements]\nRep1=Dr |Dr. \nCount=x\nRep2=a|b\n"));
  EXPECT_EQ(IniFile(path).ReadString("Replacements", "Rep1", ""), "Dr |Dr. ");
}

TEST(IniFile, BoolsReadAnyNonZeroIntegerAsTrue) {
  TempHome home;
  const QString path = home.WriteFile("c.ini", "[S]\na=0\nb=1\nc=-3\nd=yes\n");
  IniFile ini(path);
  EXPECT_FALSE(ini.ReadBool("S", "a", true));
  EXPECT_TRUE(ini.ReadBool("S", "b", false));
  EXPECT_TRUE(ini.ReadBool("S", "c", false));
  EXPECT_FALSE(ini.ReadBool("S", "d", false));  // unreadable: default
}

TEST(IniFile, WritesReplaceTheFileWholeNeverInPlace) {
  TempHome home;
  const QString path = home.WriteFile("d/set.ini", "[S]\nk=old\n");
  const auto inode = [&] {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
  };
  const auto before = inode();
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteString("S", "k", "new").ok());
  // A new file took the old one's name in one step: a reader sees the old or
  // the new text, never a half-written one.
  EXPECT_NE(inode(), before);
  EXPECT_EQ(QDir(home.path("d")).entryList(QDir::Files | QDir::Hidden), QStringList({"set.ini"}));
  EXPECT_EQ(home.ReadFile("d/set.ini"), QByteArray("[S]\nk=new\n"));
}

// The index must answer as a line-by-line search would: first section and first
// key of a repeated name, comments and keyless lines skipped, and later writes
// and deletes keeping it exact.
TEST(IniFile, RepeatedNamesAndEditsFindTheSameLinesAsBefore) {
  TempHome home;
  const QString path =
      home.WriteFile("e.ini", "top=1\n[A]\nk=first\nK=second\n;k=comment\nnote\n[B]\nx=1\n[a]\nk=third\n\n");
  IniFile ini(path);
  EXPECT_FALSE(ini.ValueExists("", "top"));  // lines before the first header belong to no section
  EXPECT_EQ(ini.ReadString("a", "K", ""), "first");
  EXPECT_EQ(ini.ReadSection("A"), QStringList({"k", "K"}));
  ASSERT_TRUE(ini.DeleteKey("A", "k").ok());
  EXPECT_EQ(ini.ReadString("A", "k", ""), "second");  // the next one of that name
  ASSERT_TRUE(ini.WriteString("A", "new", "n").ok());
  ASSERT_TRUE(ini.WriteString("A", "k", "changed").ok());
  ASSERT_TRUE(ini.WriteString("a", "y", "2").ok());  // goes to the first [A] too
  EXPECT_EQ(home.ReadFile("e.ini"),
            QByteArray("top=1\n[A]\nK=changed\n;k=comment\nnote\nnew=n\ny=2\n[B]\nx=1\n[a]\nk=third\n\n"));
  EXPECT_EQ(IniFile(path).ReadString("A", "new", ""), "n");
}

// A pipe or a device under the settings file's name must neither stall a command
// nor be replaced by the few keys a command writes; a regular file too large to
// be settings is refused the same way.
TEST(IniFile, WhatIsNoSettingsFileReadsEmptyAndIsNeverOverwritten) {
  TempHome home;
  const QString fifo = home.path("pipe.ini");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = home.path("zero.ini");
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  const QString big = home.path("big.ini");
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(IniFile::kMaxBytes + 1));  // sparse: costs no disk space
  }
  for (const QString& path : {fifo, zero, big}) {
    IniFile ini(path);
    EXPECT_FALSE(ini.loadError().isEmpty()) << path;
    EXPECT_EQ(ini.ReadString("S", "k", "def"), "def") << path;
    const Result w = ini.WriteString("S", "k", "v");
    EXPECT_FALSE(w.ok()) << path;
    EXPECT_TRUE(w.message().contains(path)) << w.message();
  }
  EXPECT_EQ(QFileInfo(big).size(), IniFile::kMaxBytes + 1);
  EXPECT_EQ(QFileInfo(zero).symLinkTarget(), "/dev/zero");
  EXPECT_TRUE(IniFile(home.path("missing.ini")).loadError().isEmpty());  // a missing file is simply new
}

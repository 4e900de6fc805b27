/*
 * Checks how HomeFolder picks and normalises its root folder. Each case changes the working
 * directory and environment variables through the Env guard, then calls Resolve again, so every
 * removal shows the next fallback in the order. Env records a variable's earlier state before it
 * touches it and restores everything on destruction, so later tests see the environment as it was.
 * The string constructor is checked separately for separator cleanup.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/homefolder.h"

namespace {

// Sets or clears environment variables for the object's life.
class Env {
 public:
  void Set(const char* name, const QByteArray& value) {
    // The old state must be saved before qputenv overwrites it; otherwise the destructor would put
    // back the new value.
    Save(name);
    qputenv(name, value);
  }
  void Unset(const char* name) {
    Save(name);
    qunsetenv(name);
  }
  ~Env() {
    // Restores in reverse order, so a variable changed twice ends up with its state from before
    // the first change, because that save is applied last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had)
        qputenv(it->name, it->value);
      else
        qunsetenv(it->name);
    }
  }

 private:
  struct Saved {
    const char* name;
    bool had;
    QByteArray value;
  };
  // Keeps whether the variable was set apart from its value, so a variable that was unset is
  // removed again rather than set.
  void Save(const char* name) { saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)}); }
  std::vector<Saved> saved_;
};

}  // namespace

// $QUILLON_HOME first (made absolute), then $XDG_DATA_HOME/quillon, then
// ~/.local/share/quillon; the folder chosen is created.
TEST(HomeFolderTest, ResolveTakesTheFirstFolderGiven) {
  QTemporaryDir tmp;
  const QString before = QDir::currentPath();
  // A relative QUILLON_HOME is resolved against the working directory, so "relative/home" is
  // expected to become tmp/relative/home/.
  ASSERT_TRUE(QDir::setCurrent(tmp.path()));
  {
    Env env;
    env.Set("QUILLON_HOME", "relative/home");
    env.Set("XDG_DATA_HOME", QFile::encodeName(tmp.path() + "/xdg"));
    env.Set("HOME", QFile::encodeName(tmp.path() + "/user"));
    EXPECT_EQ(HomeFolder::Resolve().root(), tmp.path() + "/relative/home/");
    EXPECT_TRUE(QFileInfo(tmp.path() + "/relative/home").isDir());

    env.Unset("QUILLON_HOME");
    const HomeFolder xdg = HomeFolder::Resolve();
    EXPECT_EQ(xdg.root(), tmp.path() + "/xdg/quillon/");
    EXPECT_EQ(xdg.settingsFile(), tmp.path() + "/xdg/quillon/quillon.ini");
    EXPECT_TRUE(QFileInfo(xdg.root()).isDir());

    env.Unset("XDG_DATA_HOME");
    EXPECT_EQ(HomeFolder::Resolve().root(), tmp.path() + "/user/.local/share/quillon/");
    EXPECT_TRUE(QFileInfo(tmp.path() + "/user/.local/share/quillon").isDir());
  }
  // Restores the previous working directory so tests that run later are not left inside this
  // temporary folder.
  QDir::setCurrent(before);
}

TEST(HomeFolderTest, PathsEndInOneSeparator) {
  // For example, "/a//b/./" collapses to "/a/b/": doubled separators and "." are dropped, and
  // exactly one trailing separator is kept.
  for (const char* root : {"/a/b", "/a/b/", "/a//b/./"}) {
    const HomeFolder h{QString::fromLatin1(root)};
    EXPECT_EQ(h.root(), "/a/b/") << root;
    EXPECT_EQ(h.trackInfo(), "/a/b/TrackInfo/") << root;
  }
}

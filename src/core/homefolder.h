#pragma once
// The program's home folder: where the settings file and the working folders
// live. $QUILLON_HOME when set (made absolute against the current folder);
// else the executable's folder when it holds quillon.ini and is writable
// (portable use; never for an installed program under /usr, /opt, /bin or
// /sbin); else $XDG_DATA_HOME/quillon, ~/.local/share/quillon when that is
// unset. Resolve creates the folder it picks.

#include <QString>

class HomeFolder {
 public:
  static HomeFolder Resolve();
  // True when the program in exeDir keeps its files beside itself.
  static bool IsPortable(const QString& exeDir);
  // True for the folders of installed programs (/usr, /opt, ...).
  static bool IsInstalledLocation(const QString& dir);
  explicit HomeFolder(const QString& root);

  // The folder with a trailing separator.
  const QString& root() const { return root_; }
  QString path(const QString& relative) const { return root_ + relative; }

  QString settingsFile() const { return path("quillon.ini"); }
  QString registryFile() const { return path("registry.ini"); }
  QString trackInfo() const { return path("TrackInfo/"); }
  QString coversTemp() const { return path("CoversTemp/"); }
  QString aboutTemplates() const { return path("AboutImageTemplates/"); }
  QString movieDetail() const { return path("MovieDetail/"); }
  QString debug() const { return path("Debug/"); }
  QString yearData() const { return path("YearData.txt"); }

 private:
  QString root_;
};

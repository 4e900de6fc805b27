#pragma once
// The classic INI file, read and written one key at a time. Writing a key
// replaces just its line (or adds it at the end of its section) and keeps every
// other line and the key order; each write reaches the disk atomically, so an
// interrupted write never leaves a truncated file. Section and key names are
// matched without regard to letter case; values are kept exactly as written.

#include <QHash>
#include <QString>
#include <QStringList>

#include "core/fileops.h"

class IniFile {
 public:
  explicit IniFile(const QString& path);

  const QString& path() const { return path_; }
  // Re-reads the file from disk.
  void Reload();

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSection(const QString& section) const;  // the key names

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // A missing or non-numeric value gives def.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  // Any integer other than 0 is true; a missing or non-numeric value gives def.
  bool ReadBool(const QString& section, const QString& key, bool def) const;

  FileResult WriteString(const QString& section, const QString& key, const QString& value);
  FileResult WriteInteger(const QString& section, const QString& key, int value);
  FileResult WriteBool(const QString& section, const QString& key, bool value);
  FileResult DeleteKey(const QString& section, const QString& key);

  // Several keys in one disk write: writes between BeginUpdate and EndUpdate
  // change the file's lines in memory; EndUpdate writes them at once.
  void BeginUpdate() { ++updateDepth_; }
  FileResult EndUpdate();

 private:
  // Index of the section's header line, or -1.
  int FindSection(const QString& section) const;
  // Index of the key's line within the section starting at header, or -1.
  int FindKey(int header, const QString& key) const;
  int SectionEnd(int header) const;
  bool LookUp(const QString& section, const QString& key, QString* value) const;
  FileResult Save();

  QString path_;
  QStringList lines_;
  bool crlf_ = false;
  bool bom_ = false;
  int updateDepth_ = 0;
  bool dirty_ = false;
};

#pragma once
// The classic INI file, read and written one key at a time. Writing a key
// replaces just its line (or adds it at the end of its section) and keeps every
// other line and the key order; each write reaches the disk atomically, so an
// interrupted write never leaves a truncated file. Section and key names are
// matched without regard to letter case; values are kept exactly as written.
//
// The file is read once into sections with a key index, so a look-up costs the
// same in a file of ten lines as in one of a hundred thousand. Only a regular
// file of a sane size is read; anything else (a pipe, a device, a huge file)
// reads as empty and is never overwritten.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/fileops.h"

class IniFile {
 public:
  // Bigger files are refused: no settings file comes near this.
  static constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

  // How the bytes of the file are read as text. Utf8: always UTF-8 (the
  // settings file). Latin1UnlessUtf8: files of older programs are 8-bit text,
  // so a file is read as ISO-8859-1 unless it starts with a UTF-8 byte-order
  // mark or is valid UTF-8 throughout; it is written back in the same form
  // whenever that form holds the text and reads back the same, else as UTF-8.
  enum class Encoding { Utf8, Latin1UnlessUtf8 };

  explicit IniFile(const QString& path, Encoding encoding = Encoding::Utf8);

  const QString& path() const { return path_; }
  // Re-reads the file from disk.
  void Reload();
  // Why the file could not be read; empty when it was read or does not exist.
  const QString& loadError() const { return loadError_; }

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSection(const QString& section) const;  // the key names

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // A missing or non-numeric value gives def.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  // Any integer other than 0 is true; a missing or non-numeric value gives def.
  bool ReadBool(const QString& section, const QString& key, bool def) const;

  // One key, written to disk at once.
  [[nodiscard]] Result WriteString(const QString& section, const QString& key, const QString& value);
  [[nodiscard]] Result WriteInteger(const QString& section, const QString& key, int value);
  [[nodiscard]] Result WriteBool(const QString& section, const QString& key, bool value);
  [[nodiscard]] Result DeleteKey(const QString& section, const QString& key);

  // Several keys in one disk write: Set* change the file's lines in memory,
  // Commit writes them at once (and nothing when nothing changed).
  void SetString(const QString& section, const QString& key, const QString& value);
  void SetInteger(const QString& section, const QString& key, int value);
  void SetBool(const QString& section, const QString& key, bool value);
  [[nodiscard]] Result Commit();

 private:
  // The lines before the first header, or a header line and the lines up to the next one.
  struct Section {
    bool hasHeader = false;
    QStringList lines;         // lines[0] is the header line when hasHeader
    QHash<QString, int> keys;  // lower-case key name -> index in lines of its first line
  };
  void AddLine(const QString& line);
  void IndexKeys(Section& s);
  const Section* FindSection(const QString& section) const;
  Section* FindSection(const QString& section);
  bool LookUp(const QString& section, const QString& key, QString* value) const;
  Result Save();

  QString path_;
  std::vector<Section> sections_;     // sections_[0] holds the lines before the first header
  QHash<QString, int> sectionIndex_;  // lower-case section name -> first section of that name
  Encoding encoding_ = Encoding::Utf8;
  bool crlf_ = false;
  bool bom_ = false;
  bool latin1_ = false;  // the file was read (or will be written) as ISO-8859-1
  bool dirty_ = false;
  QString loadError_;
};

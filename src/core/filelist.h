#pragma once
// The list of files every batch tool works on.

#include <QString>
#include <QStringList>

// The Browse tab's list Memo3, the input of every batch tool. The main window
// connects it to the list widget; the command line and tests use a plain list.
class FileListAccess {
 public:
  virtual ~FileListAccess() = default;
  virtual QStringList Lines() const = 0;
  virtual void SetLines(const QStringList& lines) = 0;
  // Lines that are blank after trimming are ignored everywhere.
  QStringList NonBlankLines() const;
  int CountNonBlankLines() const;
  bool ListHasItems() const;
  // Replaces the first line equal to oldLine (after a rename or move).
  void ReplaceLine(const QString& oldLine, const QString& newLine);
  void RemoveLine(const QString& line);
};

class PlainFileList : public FileListAccess {
 public:
  QStringList Lines() const override { return lines_; }
  void SetLines(const QStringList& lines) override { lines_ = lines; }

 private:
  QStringList lines_;
};

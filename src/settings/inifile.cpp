#include "settings/inifile.h"

#include <QFile>

#include "core/textrules.h"

namespace {

bool IsSectionLine(const QString& line, QString* name) {
  const QString t = txt::Trim(line);
  if (t.size() < 2 || t.front() != u'[') return false;
  const qsizetype close = t.indexOf(u']');
  if (close < 0) return false;
  if (name) *name = txt::Trim(t.mid(1, close - 1));
  return true;
}

// Splits "key=value"; false for comments and lines without "=".
bool SplitKeyLine(const QString& line, QString* key, QString* value) {
  const qsizetype eq = line.indexOf(u'=');
  if (eq <= 0) return false;
  const QString k = txt::Trim(line.left(eq));
  if (k.isEmpty() || k.front() == u';' || k.front() == u'#') return false;
  if (key) *key = k;
  if (value) *value = line.mid(eq + 1);
  return true;
}

}  // namespace

IniFile::IniFile(const QString& path) : path_(path) { Reload(); }

void IniFile::Reload() {
  lines_.clear();
  crlf_ = false;
  bom_ = false;
  QFile f(path_);
  if (!f.open(QIODevice::ReadOnly)) return;
  QByteArray data = f.readAll();
  if (data.startsWith("\xEF\xBB\xBF")) {
    bom_ = true;
    data.remove(0, 3);
  }
  crlf_ = data.contains("\r\n");
  lines_ = txt::SplitLines(QString::fromUtf8(data));
}

int IniFile::FindSection(const QString& section) const {
  QString name;
  for (int i = 0; i < lines_.size(); ++i)
    if (IsSectionLine(lines_[i], &name) && txt::SameTextAscii(name, section)) return i;
  return -1;
}

int IniFile::SectionEnd(int header) const {
  int i = header + 1;
  while (i < lines_.size() && !IsSectionLine(lines_[i], nullptr)) ++i;
  return i;
}

int IniFile::FindKey(int header, const QString& key) const {
  const int end = SectionEnd(header);
  QString k;
  for (int i = header + 1; i < end; ++i)
    if (SplitKeyLine(lines_[i], &k, nullptr) && txt::SameTextAscii(k, key)) return i;
  return -1;
}

bool IniFile::LookUp(const QString& section, const QString& key, QString* value) const {
  const int h = FindSection(section);
  if (h < 0) return false;
  const int i = FindKey(h, key);
  if (i < 0) return false;
  SplitKeyLine(lines_[i], nullptr, value);
  return true;
}

bool IniFile::SectionExists(const QString& section) const { return FindSection(section) >= 0; }

bool IniFile::ValueExists(const QString& section, const QString& key) const { return LookUp(section, key, nullptr); }

QStringList IniFile::ReadSection(const QString& section) const {
  QStringList keys;
  const int h = FindSection(section);
  if (h < 0) return keys;
  const int end = SectionEnd(h);
  QString k;
  for (int i = h + 1; i < end; ++i)
    if (SplitKeyLine(lines_[i], &k, nullptr)) keys << k;
  return keys;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  QString v;
  return LookUp(section, key, &v) ? v : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  QString v;
  if (!LookUp(section, key, &v)) return def;
  v = txt::Trim(v);
  bool ok = false;
  int n = 0;
  if (v.startsWith("0x", Qt::CaseInsensitive) || v.startsWith(u'$'))
    n = v.mid(v.startsWith(u'$') ? 1 : 2).toInt(&ok, 16);
  else
    n = v.toInt(&ok, 10);
  return ok ? n : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  QString v;
  if (!LookUp(section, key, &v)) return def;
  bool ok = false;
  const int n = txt::Trim(v).toInt(&ok);
  return ok ? n != 0 : def;
}

FileResult IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  QString v = value;
  // A value cannot hold a line break in this format.
  v.replace(u'\r', u' ').replace(u'\n', u' ');
  int h = FindSection(section);
  if (h < 0) {
    if (!lines_.isEmpty() && !txt::IsBlank(lines_.last())) lines_ << QString();
    lines_ << "[" + section + "]";
    h = static_cast<int>(lines_.size()) - 1;
  }
  const int i = FindKey(h, key);
  if (i >= 0) {
    QString k;
    SplitKeyLine(lines_[i], &k, nullptr);
    lines_[i] = k + "=" + v;
  } else {
    // After the section's last non-blank line, so a blank separator line stays below it.
    int at = SectionEnd(h);
    while (at > h + 1 && txt::IsBlank(lines_[at - 1])) --at;
    lines_.insert(at, key + "=" + v);
  }
  return Save();
}

FileResult IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  return WriteString(section, key, QString::number(value));
}

FileResult IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

FileResult IniFile::DeleteKey(const QString& section, const QString& key) {
  const int h = FindSection(section);
  if (h < 0) return FileResult::Ok();
  const int i = FindKey(h, key);
  if (i < 0) return FileResult::Ok();
  lines_.removeAt(i);
  return Save();
}

FileResult IniFile::Save() {
  if (updateDepth_ > 0) {
    dirty_ = true;
    return FileResult::Ok();
  }
  const QString eol = crlf_ ? "\r\n" : "\n";
  QByteArray data;
  if (bom_) data += "\xEF\xBB\xBF";
  for (const QString& l : lines_) data += (l + eol).toUtf8();
  return WriteFileAtomically(path_, data);
}

FileResult IniFile::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ > 0) return FileResult::Ok();
  if (!dirty_) return FileResult::Ok();
  dirty_ = false;
  return Save();
}

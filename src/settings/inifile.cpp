#include "settings/inifile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>

#include "core/regularfile.h"
#include "core/textrules.h"

namespace {

bool IsSectionLine(const QString& line, QString* name) {
  // Most lines are keys: look at the first visible character before copying anything.
  qsizetype first = 0;
  while (first < line.size() && line[first] <= u' ') ++first;
  if (first == line.size() || line[first] != u'[') return false;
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

QString Fold(const QString& name) { return txt::LowerAscii(name); }

enum class ReadStatus { Ok, Missing, Refused };

// Reads a regular file without ever blocking: a named pipe or a device under the
// settings file's name must not stall the program, nor fill its memory.
ReadStatus ReadSettingsFile(const QString& path, QByteArray* data, QString* error) {
  ResultOr<QByteArray> r = ReadRegularFile(path, IniFile::kMaxBytes);
  if (r) {
    *data = std::move(*r);
    return ReadStatus::Ok;
  }
  const int systemError = r.error().systemError();
  if (systemError == ENOENT || systemError == ENOTDIR) return ReadStatus::Missing;
  *error = r.message();
  return ReadStatus::Refused;
}

bool IsValidUtf8(const QByteArray& data) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(data);  // the conversion runs when the result is taken
  Q_UNUSED(text);
  return !decoder.hasError();
}

// Whether text written as ISO-8859-1 reads back as the same text: every
// character fits in one byte, and the bytes do not happen to form valid UTF-8
// (pure ASCII is the same either way).
bool FitsLatin1(const QString& text) {
  bool ascii = true;
  for (const QChar c : text) {
    if (c.unicode() > 0xFF) return false;
    if (c.unicode() > 0x7F) ascii = false;
  }
  return ascii || !IsValidUtf8(text.toLatin1());
}

}  // namespace

IniFile::IniFile(const QString& path, Encoding encoding) : path_(path), encoding_(encoding) { Reload(); }

void IniFile::Reload() {
  sections_.clear();
  sectionIndex_.clear();
  sections_.emplace_back();
  crlf_ = false;
  bom_ = false;
  latin1_ = encoding_ == Encoding::Latin1UnlessUtf8;  // a new file is plain 8-bit text
  loadError_.clear();
  QByteArray data;
  QString error;
  const ReadStatus status = ReadSettingsFile(path_, &data, &error);
  if (status == ReadStatus::Refused) {
    loadError_ = path_ + QStringLiteral(": ") + error;
    return;
  }
  if (status == ReadStatus::Missing) return;
  if (data.startsWith("\xEF\xBB\xBF")) {
    bom_ = true;
    data.remove(0, 3);
  }
  crlf_ = data.contains("\r\n");
  // Plain ASCII stays 8-bit text; only non-ASCII bytes that form valid UTF-8 make it UTF-8.
  const bool ascii = std::all_of(data.cbegin(), data.cend(), [](char ch) { return uchar(ch) < 0x80; });
  latin1_ = latin1_ && !bom_ && (ascii || !IsValidUtf8(data));
  const QStringList lines = txt::SplitLines(latin1_ ? QString::fromLatin1(data) : QString::fromUtf8(data));
  for (const QString& line : lines) AddLine(line);
}

void IniFile::AddLine(const QString& line) {
  QString name;
  if (IsSectionLine(line, &name)) {
    Section s;
    s.hasHeader = true;
    s.lines << line;
    sections_.push_back(std::move(s));
    // A repeated section name finds the first section of that name, as the key look-up does.
    const QString folded = Fold(name);
    if (!sectionIndex_.contains(folded)) sectionIndex_.insert(folded, static_cast<int>(sections_.size()) - 1);
    return;
  }
  Section& s = sections_.back();
  s.lines << line;
  QString key;
  if (!s.hasHeader || !SplitKeyLine(line, &key, nullptr)) return;
  const QString folded = Fold(key);
  if (!s.keys.contains(folded)) s.keys.insert(folded, static_cast<int>(s.lines.size()) - 1);
}

void IniFile::IndexKeys(Section& s) {
  s.keys.clear();
  QString key;
  for (int i = static_cast<int>(s.lines.size()) - 1; i >= 1; --i)
    if (SplitKeyLine(s.lines[i], &key, nullptr)) s.keys.insert(Fold(key), i);
}

const IniFile::Section* IniFile::FindSection(const QString& section) const {
  const auto it = sectionIndex_.constFind(Fold(section));
  return it == sectionIndex_.constEnd() ? nullptr : &sections_[static_cast<size_t>(*it)];
}

IniFile::Section* IniFile::FindSection(const QString& section) {
  const auto it = sectionIndex_.constFind(Fold(section));
  return it == sectionIndex_.constEnd() ? nullptr : &sections_[static_cast<size_t>(*it)];
}

bool IniFile::LookUp(const QString& section, const QString& key, QString* value) const {
  const Section* s = FindSection(section);
  if (!s) return false;
  const auto it = s->keys.constFind(Fold(key));
  if (it == s->keys.constEnd()) return false;
  if (value) SplitKeyLine(s->lines[*it], nullptr, value);
  return true;
}

bool IniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

bool IniFile::ValueExists(const QString& section, const QString& key) const { return LookUp(section, key, nullptr); }

QStringList IniFile::ReadSection(const QString& section) const {
  QStringList keys;
  const Section* s = FindSection(section);
  if (!s) return keys;
  QString k;
  for (qsizetype i = 1; i < s->lines.size(); ++i)
    if (SplitKeyLine(s->lines[i], &k, nullptr)) keys << k;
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

Result IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  SetString(section, key, value);
  return Save();
}

void IniFile::SetString(const QString& section, const QString& key, const QString& value) {
  dirty_ = true;
  QString v = value;
  // A value cannot hold a line break in this format.
  v.replace(u'\r', u' ').replace(u'\n', u' ');
  Section* s = FindSection(section);
  if (!s) {
    // A blank line separates the new section from the last non-blank line.
    bool lastBlank = true;
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it)
      if (!it->lines.isEmpty()) {
        lastBlank = txt::IsBlank(it->lines.last());
        break;
      }
    if (!lastBlank) sections_.back().lines << QString();
    Section fresh;
    fresh.hasHeader = true;
    fresh.lines << "[" + section + "]";
    sections_.push_back(std::move(fresh));
    sectionIndex_.insert(Fold(section), static_cast<int>(sections_.size()) - 1);
    s = &sections_.back();
  }
  const auto it = s->keys.constFind(Fold(key));
  if (it != s->keys.constEnd()) {
    QString k;
    SplitKeyLine(s->lines[*it], &k, nullptr);
    s->lines[*it] = k + "=" + v;
  } else {
    // After the section's last non-blank line, so a blank separator line stays below it.
    int at = static_cast<int>(s->lines.size());
    while (at > 1 && txt::IsBlank(s->lines[at - 1])) --at;
    // Only blank lines follow, so no indexed key line moves.
    s->lines.insert(at, key + "=" + v);
    s->keys.insert(Fold(key), at);
  }
}

void IniFile::SetInteger(const QString& section, const QString& key, int value) {
  SetString(section, key, QString::number(value));
}

void IniFile::SetBool(const QString& section, const QString& key, bool value) {
  SetString(section, key, value ? "1" : "0");
}

Result IniFile::Commit() {
  if (!dirty_) return Result::Ok();
  dirty_ = false;
  return Save();
}

Result IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  return WriteString(section, key, QString::number(value));
}

Result IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

Result IniFile::DeleteKey(const QString& section, const QString& key) {
  Section* s = FindSection(section);
  if (!s) return Result::Ok();
  const auto it = s->keys.constFind(Fold(key));
  if (it == s->keys.constEnd()) return Result::Ok();
  s->lines.removeAt(*it);
  IndexKeys(*s);
  return Save();
}

Result IniFile::Save() {
  dirty_ = false;
  // A file that could not be read is not replaced by the few keys written now.
  if (!loadError_.isEmpty()) return Result::Fail(loadError_);
  const QString eol = crlf_ ? "\r\n" : "\n";
  QString text;
  for (const Section& s : sections_)
    for (const QString& l : s.lines) {
      text += l;
      text += eol;
    }
  QByteArray data;
  if (bom_) data += "\xEF\xBB\xBF";
  data += latin1_ && FitsLatin1(text) ? text.toLatin1() : text.toUtf8();
  return WriteFileAtomically(path_, data);
}

#pragma once
// A section of the settings file described once: each key's name, the struct
// member it feeds, how its value is stored and its default. Loading and saving
// are the same loop for every section, so a key name or default cannot differ
// between the reader and the writer.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "settings/inifile.h"

class HomeFolder;

// Two decimals in the given locale ("33,33" with a comma locale).
QString FormatPercent(double value, const QLocale& locale = QLocale());
// Text converted with the locale; def when it is not a number.
double ParsePercent(const QString& text, double def, const QLocale& locale = QLocale());

template <class S>
struct SettingKey {
  QString name;
  // Reads the key into its member; a missing or unreadable value gives the default.
  std::function<void(const IniFile&, const QString& section, const HomeFolder&, S&)> read;
  // Writes the member; empty for keys the program reads but never writes.
  std::function<void(IniFile&, const QString& section, const S&)> write;
};

template <class S>
struct SettingsTable {
  QString section;
  std::vector<SettingKey<S>> keys;

  // Every key in table order.
  void Load(const IniFile& ini, const HomeFolder& home, S& s) const {
    for (const SettingKey<S>& k : keys) k.read(ini, section, home, s);
  }
  // The named keys in the order given (a writer's keys land in the file in
  // this order when they are new). They change the file in memory:
  // the caller's IniFile::Commit writes them at once and gives the result.
  void Write(IniFile& ini, const S& s, const QStringList& names) const {
    for (const QString& name : names)
      for (const SettingKey<S>& k : keys)
        if (k.write && k.name == name) {
          k.write(ini, section, s);
          break;
        }
  }
  // Every writable key in table order.
  void WriteAll(IniFile& ini, const S& s) const {
    for (const SettingKey<S>& k : keys)
      if (k.write) k.write(ini, section, s);
  }
};

// The key factories; a table lists one call per key.
namespace setting {

template <class T>
using DefaultOf = std::function<T(const HomeFolder&)>;

template <class S>
SettingKey<S> String(const QString& name, QString S::*m, const QString& def) {
  return {
      name,
      [=](const IniFile& ini, const QString& sec, const HomeFolder&, S& s) { s.*m = ini.ReadString(sec, name, def); },
      [=](IniFile& ini, const QString& sec, const S& s) { ini.SetString(sec, name, s.*m); }};
}

// A string whose default depends on where the program keeps its files.
template <class S>
SettingKey<S> String(const QString& name, QString S::*m, const DefaultOf<QString>& def) {
  return {name,
          [=](const IniFile& ini, const QString& sec, const HomeFolder& home, S& s) {
            s.*m = ini.ReadString(sec, name, def(home));
          },
          [=](IniFile& ini, const QString& sec, const S& s) { ini.SetString(sec, name, s.*m); }};
}

// "1" or "0"; any other integer reads as true, anything else gives the default.
template <class S>
SettingKey<S> Bool(const QString& name, bool S::*m, bool def) {
  return {name,
          [=](const IniFile& ini, const QString& sec, const HomeFolder&, S& s) { s.*m = ini.ReadBool(sec, name, def); },
          [=](IniFile& ini, const QString& sec, const S& s) { ini.SetBool(sec, name, s.*m); }};
}

template <class S>
SettingKey<S> Int(const QString& name, int S::*m, int def) {
  return {
      name,
      [=](const IniFile& ini, const QString& sec, const HomeFolder&, S& s) { s.*m = ini.ReadInteger(sec, name, def); },
      [=](IniFile& ini, const QString& sec, const S& s) { ini.SetInteger(sec, name, s.*m); }};
}

// A number with two decimals in the user's locale, stored as text.
template <class S>
SettingKey<S> Percent(const QString& name, double S::*m, double def) {
  return {
      name,
      [=](const IniFile& ini, const QString& sec, const HomeFolder&, S& s) {
        s.*m = ParsePercent(ini.ReadString(sec, name, QString::number(def)), def, QLocale());
      },
      [=](IniFile& ini, const QString& sec, const S& s) { ini.SetString(sec, name, FormatPercent(s.*m, QLocale())); }};
}

// A choice stored as an integer: decode maps every stored number (and the
// default when the key is missing or unreadable) to a choice; encode gives
// the number to store, or nothing to leave the key as it is.
template <class S, class E>
SettingKey<S> Choice(const QString& name, E S::*m, int def, std::function<E(int)> decode,
                     std::function<std::optional<int>(E)> encode) {
  return {name,
          [=](const IniFile& ini, const QString& sec, const HomeFolder&, S& s) {
            s.*m = decode(ini.ReadInteger(sec, name, def));
          },
          [=](IniFile& ini, const QString& sec, const S& s) {
            if (const std::optional<int> v = encode(s.*m)) ini.SetInteger(sec, name, *v);
          }};
}

// A key the program reads but never writes (set by editing the file, or a
// second reading of another member's key with its own default).
template <class S>
SettingKey<S> ReadOnly(SettingKey<S> key) {
  key.write = nullptr;
  return key;
}

}  // namespace setting

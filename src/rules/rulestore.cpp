/*
 * Maps each rule list to its counter and to its section of the settings file, then reads all six
 * lists or writes one back as a count plus items numbered from 1.
 */
#include "rules/rulestore.h"

int& RuleCounts::Of(TExceptionList which) {
  switch (which) {
    case elReplacements:
      return ReplacementCnt;
    case elMovieReplacements:
      return MovieReplacementCnt;
    case elTitleCaseExceptions:
      return ExceptionCount;
    case elFolderReplacements:
      return FolderRepCnt;
    case elAlbumReplacements:
      return AlbumRepCnt;
    case elArtistExceptions:
      return ArtistExcCnt;
  }
  // Reached only for a value outside the enum; it falls back to the replacement counter.
  return ReplacementCnt;
}

RuleListKeys KeysOf(TExceptionList which) {
  // Sections alone tell the lists apart. Both exception lists use "ExceptionCount" and "Exc", and
  // all four replacement lists use "ReplacementCount" and "Rep".
  switch (which) {
    case elTitleCaseExceptions:
      return {"Exceptions", "ExceptionCount", "Exc"};
    case elReplacements:
      return {"Replacements", "ReplacementCount", "Rep"};
    case elMovieReplacements:
      return {"MovieReplacements", "ReplacementCount", "Rep"};
    case elFolderReplacements:
      return {"FolderReplacements", "ReplacementCount", "Rep"};
    case elAlbumReplacements:
      return {"AlbumReplacements", "ReplacementCount", "Rep"};
    case elArtistExceptions:
      return {"ArtistExceptions", "ExceptionCount", "Exc"};
  }
  return {};
}

// The rule lists own their sections of the settings file and read and write them directly.
struct RuleStoreFile {
  static IniFile Open(const Settings& settings) { return settings.Open(); }
};

void LoadRuleLists(const Settings& settings, RuleLists& lists, RuleCounts& counts) {
  const IniFile ini = RuleStoreFile::Open(settings);
  for (TExceptionList which : {elTitleCaseExceptions, elReplacements, elMovieReplacements, elFolderReplacements,
                               elAlbumReplacements, elArtistExceptions}) {
    const RuleListKeys k = KeysOf(which);
    int& count = counts.Of(which);
    // A missing or non-numeric count reads as 0.
    count = ini.ReadInteger(k.section, k.countKey, 0);
    RuleList& list = lists.List(which);
    list.AddAll(ReadNumberedItems(ini, k.section, k.itemPrefix, count, "|"));
  }
}

Result SaveRuleList(const Settings& settings, TExceptionList which, const RuleLists& lists, RuleCounts& counts) {
  IniFile ini = RuleStoreFile::Open(settings);
  const RuleListKeys k = KeysOf(which);
  const QStringList& items = lists.List(which).items();
  counts.Of(which) = static_cast<int>(items.size());
  ini.SetInteger(k.section, k.countKey, static_cast<int>(items.size()));
  // Item keys are numbered from 1, so the first entry is stored under a key such as "Rep1".
  for (int i = 0; i < items.size(); ++i) ini.SetString(k.section, k.itemPrefix + QString::number(i + 1), items[i]);
  // Commit writes the whole file at once; its result also carries a failure to read the file
  // earlier.
  return ini.Commit();
}

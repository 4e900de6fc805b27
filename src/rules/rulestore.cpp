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
  return ReplacementCnt;
}

RuleListKeys KeysOf(TExceptionList which) {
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

void LoadRuleLists(const Settings& settings, RuleLists& lists, RuleCounts& counts) {
  const IniFile ini = settings.Open();
  for (TExceptionList which : {elTitleCaseExceptions, elReplacements, elMovieReplacements, elFolderReplacements,
                               elAlbumReplacements, elArtistExceptions}) {
    const RuleListKeys k = KeysOf(which);
    int& count = counts.Of(which);
    count = ini.ReadInteger(k.section, k.countKey, 0);
    RuleList& list = lists.List(which);
    list.AddAll(ReadNumberedItems(ini, k.section, k.itemPrefix, count, "|"));
  }
}

Result SaveRuleList(const Settings& settings, TExceptionList which, const RuleLists& lists, RuleCounts& counts) {
  IniFile ini = settings.Open();
  ini.BeginUpdate();
  const RuleListKeys k = KeysOf(which);
  const QStringList& items = lists.List(which).items();
  counts.Of(which) = static_cast<int>(items.size());
  // Inside the update the writes only change lines in memory; EndUpdate writes the file.
  (void)ini.WriteInteger(k.section, k.countKey, static_cast<int>(items.size()));
  for (int i = 0; i < items.size(); ++i)
    (void)ini.WriteString(k.section, k.itemPrefix + QString::number(i + 1), items[i]);
  return ini.EndUpdate();
}

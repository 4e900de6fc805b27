#pragma once
// Where the six rule lists live in the settings file: a section each with a
// count and the numbered items, read at start-up and written whenever a list
// is edited.

#include <QString>

#include "rules/rulelists.h"
#include "settings/settings.h"

// Counts last read from / written to the file, one per rule list.
struct RuleCounts {
  int ExceptionCount = 0;       // TCExc
  int ReplacementCnt = 0;       // RepExc
  int MovieReplacementCnt = 0;  // MovieRep
  int FolderRepCnt = 0;
  int AlbumRepCnt = 0;
  int ArtistExcCnt = 0;
  int& Of(TExceptionList which);
};

// Where a rule list lives in the file.
struct RuleListKeys {
  QString section, countKey, itemPrefix;
};
RuleListKeys KeysOf(TExceptionList which);

// Reads the six rule lists in file order, appending to the lists.
void LoadRuleLists(const Settings& settings, RuleLists& lists, RuleCounts& counts);

// Stores one rule list in one disk write: count, then items 1..count. Keys of
// a longer list saved before stay in the file but are no longer read.
[[nodiscard]] Result SaveRuleList(const Settings& settings, TExceptionList which, const RuleLists& lists,
                                  RuleCounts& counts);

#pragma once
// The track titler's list operations: each reads the Source lines and gives
// the Modified lines, plus the comparison that marks what an action changed.

#include <QList>
#include <QString>
#include <QStringList>

#include "rules/rulelists.h"

// The six single clean-up buttons of the first step.
enum class TitlerOp { Trim, RemoveIllegal, RemoveTrackNumbers, TitleCase, RemoveSpaces, ReplaceRules };

// Modified = a copy of Source with every line replaced by the operation's result.
QStringList ApplyTitlerOp(TitlerOp op, const QStringList& source, const RuleLists& rules);
// Every line, blank ones included.
QStringList ReplaceTextLines(const QStringList& source, const QString& oldText, const QString& newText,
                             bool ignoreCase);
// Only the non-blank lines (blank lines disappear).
QStringList AddTextLines(const QStringList& source, const QString& text, bool before);
QStringList RemoveEnclosedTextLines(const QStringList& source, const QString& startText, const QString& endText);

// The all-in-one clean-up. intermediate holds the titles after the first
// stage (track numbers, blanks, illegal characters); the changes of the
// second stage (title case, replace rules) are marked against it.
struct CleanupResult {
  QStringList intermediate;
  QStringList modified;
};
CleanupResult AllInOneCleanup(const QStringList& source, const RuleLists& rules);

// A run of characters of Modified line `line` to show as changed.
struct HighlightRange {
  int line = 0;
  int start = 0;  // 0-based within the line
  int length = 0;
  bool operator==(const HighlightRange&) const = default;
};

// Compares line i of source with line i of modified: a letter that only
// changed case is marked alone; a replaced or inserted word is marked whole
// and the comparison picks up again at the next word both lines share.
QList<HighlightRange> HighlightTitleChanges(const QStringList& source, const QStringList& modified);
// The ranges of one pair of lines (line index 0).
QList<HighlightRange> HighlightLineChanges(const QString& source, const QString& modified);

#pragma once
// The text operations that clean one title or name. Each is a pure function
// of its inputs; the rule lists come from the shared state (RuleLists) and can
// be passed as the list object or as its items.

#include <QString>
#include <QStringList>

#include "core/textrules.h"  // IsIllegalChar, RemoveIllegalChars
#include "rules/rulelists.h"

// Characters that end a word for title case: blank - . , ( [ { \ #
bool IsWordDelimiter(QChar c);
// Characters of a leading track number: blank - . 0-9 _
bool IsTrackNumberChar(QChar c);

// Removes leading and trailing characters with codes up to 32.
QString TrimTitle(const QString& s);

// Removes a leading track number ("07 - Song" -> "Song") unless the title
// starts with an artist name that itself begins with digits. s is expected
// trimmed.
QString RemoveTrackNumber(const QString& s, const QStringList& ArtistExc);
inline QString RemoveTrackNumber(const QString& s, const RuleList& ArtistExc) {
  return RemoveTrackNumber(s, ArtistExc.items());
}

// Upper-cases the first letter of every word and lower-cases the rest, then
// (with useExceptions) applies the title-case exception rules in list order.
QString ApplyTitleCase(const QString& s, bool useExceptions, const QStringList& TCExc);
inline QString ApplyTitleCase(const QString& s, bool useExceptions, const RuleList& TCExc) {
  return ApplyTitleCase(s, useExceptions, TCExc.items());
}

// Trims and collapses every run of blanks to one blank.
QString RemoveExtraSpaces(const QString& s);

// Every rule in list order: all matches of the find text replaced
// (case-sensitive, see IndexOfRuleMatch for where a rule matches), the result
// trimmed after each rule.
QString ApplyReplaceRules(const QString& s, const QStringList& RepExc);
inline QString ApplyReplaceRules(const QString& s, const RuleList& RepExc) {
  return ApplyReplaceRules(s, RepExc.items());
}

// Every occurrence of oldText replaced by newText, then trimmed. Ignoring case
// folds the letters a-z.
QString ReplaceText(const QString& s, const QString& oldText, const QString& newText, bool ignoreCase);
// Adds text before the trimmed title (as typed) or after it.
QString AddText(const QString& s, const QString& text, bool before);
// Removes the first text enclosed by startText ... endText (markers included).
QString RemoveEnclosedText(const QString& s, const QString& startText, const QString& endText);

// The rule lists split (and the artist names folded) once, for runs over
// many titles.
struct PreparedRules {
  PreparedRules() = default;
  PreparedRules(const QStringList& ArtistExc, const QStringList& TCExc, const QStringList& RepExc);
  explicit PreparedRules(const RuleLists& r) : PreparedRules(r.ArtistExc.items(), r.TCExc.items(), r.RepExc.items()) {}
  QStringList artistsLower;
  QList<Rule> titleCase;
  QList<Rule> replace;
};
QString RemoveTrackNumber(const QString& s, const PreparedRules& rules);
QString ApplyTitleCase(const QString& s, bool useExceptions, const PreparedRules& rules);
QString ApplyReplaceRules(const QString& s, const PreparedRules& rules);

// The all-in-one clean-up of one title, in two stages: the first removes the
// track number, extra blanks and illegal characters; the second applies title
// case with exceptions and the default replace rules.
QString CleanupStageOne(const QString& line, const PreparedRules& rules);
QString CleanupStageTwo(const QString& line, const PreparedRules& rules);
inline QString CleanupTitle(const QString& line, const RuleLists& rules) {
  const PreparedRules prepared(rules);
  return CleanupStageTwo(CleanupStageOne(line, prepared), prepared);
}

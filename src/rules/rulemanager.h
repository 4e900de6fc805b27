#pragma once
// What the rule-list manager window does with the user's entries, apart from
// the window: add, remove (with the default-entry question), restore the
// built-in rows, and pick a rule from the list text. Every change is saved at
// once.

#include <QString>

#include "core/prompts.h"
#include "rules/rulestore.h"

// The lists the manager edits, with what it needs to store and ask.
struct RuleBook {
  RuleLists& lists;
  RuleCounts& counts;
  const Settings& settings;
  Prompts& prompts;
};

class RuleListManager {
 public:
  RuleListManager(const RuleBook& book, TExceptionList mode) : book_(book), mode_(mode) {}

  TExceptionList mode() const { return mode_; }
  bool ArtistMode() const { return mode_ == elArtistExceptions; }
  const RuleList& list() const { return book_.lists.List(mode_); }
  // The list as the memo shows it, one entry a line.
  QString ListText() const { return list().items().join('\n'); }

  // Where the window should put the focus after an action.
  enum class Focus { None, Search, Replace };
  struct Outcome {
    bool changed = false;
    Focus focus = Focus::None;
    bool clearFields = false;
  };

  Outcome Add(const QString& search, const QString& replace);
  Outcome Remove(const QString& search, const QString& replace);
  Outcome RestoreDefaults();

  // The entry the fields describe: the artist name, or search + "|" + replace.
  QString EntryOf(const QString& search, const QString& replace) const;

  // Double-click on the list: the line under the caret (up to 100 characters on
  // either side, cut at line breaks, trimmed), then the last line containing
  // it, split into the two fields (artist mode: the whole line as replace).
  struct Fields {
    QString search, replace;
    bool found = false;
  };
  Fields PickAt(const QString& memoText, int caretPos) const;

  // Maintenance aid: the movie rules' built-in rows (in memory only) as
  // source lines "  ExcStringList.Add('rule');", duplicates ignoring case left out.
  QString MovieDefaultsAsSource();

 private:
  void Resort();
  void StoreList();
  RuleBook book_;
  TExceptionList mode_;
};

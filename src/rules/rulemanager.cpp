/*
 * Carries out the manager window's actions on the one rule list chosen by mode_. Add, Remove and
 * RestoreDefaults check the fields and ask through the book's prompts where needed. They then
 * change the list, re-order a length-ordered list and store it. Each returns an Outcome telling
 * the window whether to redraw, where to focus and whether to clear the fields.
 * MovieDefaultsAsSource works on the movie list whatever the mode.
 */
#include "rules/rulemanager.h"

#include <QSet>

#include "core/textrules.h"

// Stores the edited list at once; a failed write is shown to the user.
void RuleListManager::StoreList() {
  const Result r = SaveRuleList(book_.settings, mode_, book_.lists, book_.counts);
  if (!r.ok()) book_.prompts.Message(r.message(), {}, MsgKind::Error);
}

QString RuleListManager::EntryOf(const QString& search, const QString& replace) const {
  // For example "Jay Z" and "Jay-Z" give "Jay Z|Jay-Z"; in artist mode the search field is
  // ignored.
  return ArtistMode() ? replace : search + "|" + replace;
}

void RuleListManager::Resort() {
  RuleList& l = book_.lists.List(mode_);
  // Sorted lists placed the entry in order on Add, so only the length-ordered lists need a new
  // pass.
  if (!l.sorted()) l.SortByLength();
}

RuleListManager::Outcome RuleListManager::Add(const QString& search, const QString& replace) {
  Outcome o;
  if (ArtistMode()) {
    if (txt::IsBlank(replace)) {
      book_.prompts.Message("Please enter an Artist Name starting with a Number");
      o.focus = Focus::Replace;
      return o;
    }
  } else {
    if (txt::IsBlank(search)) {
      book_.prompts.Message("Please enter text to search for");
      o.focus = Focus::Search;
      return o;
    }
    // A blank replacement is kept once confirmed, so the rule turns its find text into nothing.
    if (txt::IsBlank(replace) &&
        !book_.prompts.Question("No \"Replace with\" text was entered. Is this correct?", "Confirm", false)) {
      o.focus = Focus::Replace;
      return o;
    }
  }
  book_.lists.List(mode_).Add(EntryOf(search, replace));
  Resort();
  StoreList();
  o.changed = true;
  return o;
}

RuleListManager::Outcome RuleListManager::Remove(const QString& search, const QString& replace) {
  Outcome o;
  const QString entry = EntryOf(search, replace);
  RuleList defaults(false);
  LoadDefaults(mode_, defaults);
  // Built-in rows are compared exactly, letter case included, and each matching row asks its own
  // question.
  for (const QString& d : defaults.items()) {
    if (d != entry) continue;
    const QString q = ArtistMode() ? "The entered Artist Name is one of the defaults. Are you sure you want to remove "
                                     "the entry from the list?"
                                   : "The text entered to search for and to replace text with, are defaults. Are you "
                                     "sure you want to remove the entry from the list?";
    if (!book_.prompts.Question(q, "Remove default entry?", false)) {
      // Declining leaves the list as it is. Focus goes to the replace field in artist mode or when
      // the search field is blank, otherwise to the search field.
      o.focus = ArtistMode() || txt::IsBlank(search) ? Focus::Replace : Focus::Search;
      return o;
    }
  }
  RuleList& l = book_.lists.List(mode_);
  // Artist names are looked up the way the sorted list compares (no case);
  // rules must match exactly.
  const int i = ArtistMode() ? l.IndexOf(entry) : static_cast<int>(l.items().indexOf(entry));
  if (i >= 0) {
    l.RemoveAt(i);
    StoreList();
    o.changed = true;
    return o;
  }
  book_.prompts.Message(ArtistMode() ? "The entered Artist Name could not be found in the list.  Please note: Blank "
                                       "spaces are incorporated."
                                     : "The text entered to search for and to replace text with, could not be found in "
                                       "the list.  Please note: Blank spaces are incorporated.");
  // In rule mode a blank search field takes the focus first, then a blank replace field; with both
  // filled the focus stays put.
  if (!ArtistMode() && txt::IsBlank(search))
    o.focus = Focus::Search;
  else if (txt::IsBlank(replace))
    o.focus = Focus::Replace;
  return o;
}

RuleListManager::Outcome RuleListManager::RestoreDefaults() {
  Outcome o;
  if (!book_.prompts.Question("Are you sure you want to load the default values for the search / replace strings? All "
                              "manually added search / replace strings will be lost permanently.",
                              "Load defaults?", false))
    return o;
  RuleList& l = book_.lists.List(mode_);
  l.Clear();
  LoadDefaults(mode_, l);
  Resort();
  StoreList();
  o.changed = true;
  o.clearFields = true;
  return o;
}

RuleListManager::Fields RuleListManager::PickAt(const QString& memoText, int caretPos) const {
  Fields f;
  caretPos = std::clamp(caretPos, 0, static_cast<int>(memoText.size()));
  // With the caret at 150, from is 50, so before holds characters 50 to 149 and after holds up to
  // characters 150 to 249; at caret 30, before starts at 0.
  const int from = std::max(0, caretPos - 100);
  QString before = memoText.mid(from, caretPos - from);
  QString after = memoText.mid(caretPos, 100);
  const qsizetype lb = std::max(before.lastIndexOf('\n'), before.lastIndexOf('\r'));
  if (lb >= 0) before = before.mid(lb + 1);
  qsizetype la = after.size();
  for (QChar c : {QChar('\n'), QChar('\r')}) {
    const qsizetype p = after.indexOf(c);
    if (p >= 0) la = std::min(la, p);
  }
  after = after.left(la);
  const QString text = txt::Trim(before + after);
  if (text.isEmpty()) return f;
  const QStringList lines = txt::SplitLines(memoText);
  // Searching from the end means a later line containing the same text wins over the line under
  // the caret.
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    if (!lines[i].contains(text)) continue;
    f.found = true;
    if (ArtistMode()) {
      f.replace = lines[i];
    } else {
      // The split is at the first "|"; a line without one fills search and leaves replace empty.
      const qsizetype bar = lines[i].indexOf('|');
      f.search = bar < 0 ? lines[i] : lines[i].left(bar);
      f.replace = bar < 0 ? QString() : lines[i].mid(bar + 1);
    }
    break;
  }
  return f;
}

QString RuleListManager::MovieDefaultsAsSource() {
  RuleList& movie = book_.lists.MovieRep;
  // The in-memory movie list is replaced by its built-in rows, longest find first, and is not
  // stored.
  movie.Clear();
  LoadDefMovieReps(movie);
  movie.SortByLength();
  QStringList out;
  QSet<QString> seen;
  for (const QString& rule : movie.items()) {
    const QString line = "  ExcStringList.Add('" + rule + "');";
    // Lines are compared lower-cased, so of rules that differ only in case, the first one in
    // longest-first order is kept.
    if (seen.contains(line.toLower())) continue;
    seen.insert(line.toLower());
    out << line;
  }
  return out.join("\r\n");
}

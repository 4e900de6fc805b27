#pragma once
// What the movie tab's two working pages (Detail, and the movie list with its
// runs) need of the tab that holds them: the options of the Settings page as
// a run takes them, the output folder dialog, the pictures, and the busy
// state that covers the whole tab. The tab implements it; the pages know
// nothing else of it.

#include <QString>

#include "movies/aboutsave.h"
#include "movies/moviebatch.h"

// The tick boxes of the Settings page that steer a search or a run.
struct MovieRunChoices {
  bool firstResult = false;         // use the first search result's details
  bool firstPoster = false;         // use the first poster found
  bool includeReleaseYear = false;  // the year in names and searches
  bool useQuadBackground = false;   // a quad poster as the About image's background
};

class TMovieTabContext {
 public:
  virtual ~TMovieTabContext() = default;

  virtual MovieRunChoices Choices() const = 0;
  // Sets the first-result and first-poster boxes back (a run ends as it began).
  virtual void RestoreChoices(const MovieRunChoices& choices) = 0;
  virtual movies::AboutOutputOptions CurrentOutputOptions() const = 0;
  virtual movies::AboutDrawing CurrentDrawing() const = 0;
  virtual movies::MovieWork CurrentWork() = 0;
  virtual movies::MovieStatusContext StatusContext() const = 0;
  // The clean-up options of the movie file names.
  virtual movies::CleanupOptions CleanupChoices() const = 0;
  // The output folder dialog: the chosen folder, or empty when cancelled. ok is false
  // when the chosen folder does not exist (the message has been shown).
  virtual QString ChooseOutputFolder(bool* ok) = 0;
  // The template the list's runs draw with is the one selected on the Settings page.
  virtual void LoadSelectedTemplate() = 0;
  // The poster and background pickers (unattended when autoMode).
  virtual void SearchPosters(bool autoMode, movies::MovieDetail& detail) = 0;
  virtual void SearchBackgrounds(bool autoMode, movies::MovieDetail& detail) = 0;

  // The busy state of the whole tab: every control off while a job runs, and back on by their rules.
  virtual void DisableMovieControls() = 0;
  virtual void EnableMovieControls() = 0;
  // Keeps the pages usable while a run's controls are off (its cancel button must work).
  virtual void UnlockPages() = 0;
  virtual void ShowBatchPage() = 0;
  virtual void ShowDetailPage() = 0;
};

inline const QString kNoConnectionMessage = QStringLiteral("There seems to be a problem with the internet connection.");

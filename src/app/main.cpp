// Quillon: a desktop organiser for a home media collection.

#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QToolTip>
#include <cstdio>
#include <cstdlib>

#include "app/cli/cli.h"
#include "app/tfrmmain.h"
#include "core/ui/qtprompts.h"
#include "songs/ui/songtitlestab.h"
#include "songs/ui/tfrmcoverimage.h"

namespace {

bool HasDisplay() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Hints stay up for 15 seconds: several of them explain a whole step.
class LongHints : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->toolTip().isEmpty() || w->toolTipDuration() > 0) return false;
    auto* he = static_cast<QHelpEvent*>(event);
    QToolTip::showText(he->globalPos(), w->toolTip(), w, {}, 15000);
    return true;
  }
};

int RunWindow(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "quillon: no display found; the window needs an X11 or Wayland session.\n"
                 "  Without one, start it as:   xvfb-run -a quillon\n"
                 "  The tools also run without a window: quillon --help\n");
    return 1;
  }
  PrepareCommandEnvironment();  // a session started without a runtime folder (xvfb-run, su)
  QApplication a(argc, argv);
  QApplication::setApplicationName("Quillon");
  QApplication::setApplicationVersion(GetAppVersion());
  // The installed desktop entry and icon (Wayland matches the window to the entry by this name).
  QGuiApplication::setDesktopFileName(QStringLiteral("quillon"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quillon")));
  LongHints hints;
  a.installEventFilter(&hints);
  QtPrompts prompts;
  AppState state(HomeFolder::Resolve(), prompts);
  TfrmMain w(state);
  prompts.SetParent(&w);
  TfrmCoverImage cover;
  cover.hide();
  w.SetCoverPreview(&cover, cover.Picture());
  w.show();
  // Qt has taken its own options out of the arguments; the rest are files.
  w.OpenFiles(a.arguments().mid(1));
  return a.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (!IsCliInvocation(args)) return RunWindow(argc, argv);

  // Commands run without a display; picture work still needs a GUI application.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  PrepareCommandEnvironment();
  QGuiApplication a(argc, argv);
  QGuiApplication::setApplicationName("Quillon");
  QGuiApplication::setApplicationVersion(GetAppVersion());
  return RunCli(args);
}

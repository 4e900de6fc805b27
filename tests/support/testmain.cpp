// Test main: one QApplication for the whole run (windows need it; the
// offscreen platform is set by ctest and here as a fallback).

#include <gtest/gtest.h>

#include <QApplication>

// The leak checker's settings, built into the test programs so that they hold
// however a test is started (ctest, by hand, a debugger):
// - the suppressions of Qt's and the system's own leaks;
// - use_tls=0: the leak checker of this compiler's sanitizer runtime crashes at
//   exit ("Tracer caught signal 11") reading the thread-local blocks of
//   libraries loaded later (Qt's image plugins). Not scanning them as roots can
//   only report more leaks, never hide one.
extern "C" const char* __lsan_default_options() { return "use_tls=0:suppressions=" QUILLON_LSAN_SUPPRESSIONS; }

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quillon");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

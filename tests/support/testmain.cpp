// Test main: one QApplication for the whole run (windows need it; the
// offscreen platform is set by ctest and here as a fallback).

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quillon");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

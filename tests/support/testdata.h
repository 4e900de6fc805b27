#pragma once
// Small pieces of test data several test programs build the same way.

#include <gtest/gtest.h>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include "support/testsupport.h"

// The bytes of a fixture file of tests/fixtures (a failed read fails the test).
inline QByteArray FixtureBytes(const QString& rel) {
  QFile f(FixturePath(rel));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << FixturePath(rel).toStdString();
  return f.readAll();
}

// The picture as a JPEG file's bytes.
inline QByteArray JpegBytes(const QImage& picture) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(picture.save(&buffer, "jpg"));
  return data;
}

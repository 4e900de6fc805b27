#pragma once
// Finds a window's control by its object name, as a user finds it by its
// caption: tests act through the controls, never through the window's members.
//   Child<QPushButton>(tab, "btnStart")->click();
// A missing or doubly named control, or one of another type, fails the test
// with the name (and ends it) instead of handing back a null pointer.

#include <gtest/gtest.h>

#include <QObject>
#include <stdexcept>
#include <string>

namespace testsupport {

template <class T>
T* Child(const QObject& root, const char* name) {
  const QList<QObject*> found = root.findChildren<QObject*>(QString::fromLatin1(name));
  std::string problem;
  if (found.isEmpty())
    problem = "no control named ";
  else if (found.size() > 1)
    problem = "more than one control named ";
  else if (T* typed = qobject_cast<T*>(found.first()))
    return typed;
  else
    problem = std::string("not a ") + T::staticMetaObject.className() + ": ";
  problem += std::string(name) + " in " + root.metaObject()->className();
  ADD_FAILURE() << problem;
  throw std::runtime_error(problem);
}

template <class T>
T* Child(const QObject* root, const char* name) {
  return Child<T>(*root, name);
}

}  // namespace testsupport

using testsupport::Child;

#pragma once
// Gives a control the name it is known by (its form name, which tests and
// the layout check find it under) and, optionally, its hint, at creation:
//   btnStart = Named(new QPushButton("&Start", this), "btnStart", "Start the job");

#include <QObject>
#include <QString>

template <class T>
T* Named(T* object, const char* name, const QString& hint = {}) {
  object->setObjectName(QString::fromLatin1(name));
  if (!hint.isEmpty()) object->setToolTip(hint);
  return object;
}

// The main window at its opening size: every page shows all its controls
// without scrolling, and the lists take the room of a larger window.
//
// QUILLON_SHOTS=<folder> also saves a picture of every page there (run it
// under xvfb-run with QT_QPA_PLATFORM=xcb to see what a user sees).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "app/tfrmmain.h"
#include "collection/ui/browsetab.h"
#include "collection/ui/searchtab.h"
#include "photos/ui/photostab.h"
#include "rules/ui/tfrmexceptions.h"
#include "support/child.h"
#include "support/testsupport.h"
#include "tagging/ui/tagtab.h"
#include "titles/ui/titlertab.h"

namespace {

void Shot(QWidget* w, const QString& name) {
  const QString dir = qEnvironmentVariable("QUILLON_SHOTS");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  QString file = name;
  file.replace(u'/', u'-').replace(u'"', QString());
  w->grab().save(dir + "/" + file.simplified() + ".png");
}

// Texts that must be readable in full: buttons, check boxes, plain labels.
bool HasText(const QWidget* w) {
  if (qobject_cast<const QAbstractButton*>(w)) return !static_cast<const QAbstractButton*>(w)->text().isEmpty();
  if (auto* l = qobject_cast<const QLabel*>(w)) return !l->wordWrap() && !l->text().isEmpty() && l->pixmap().isNull();
  return false;
}

// Every visible named control lies inside the page and inside each of its
// parents, and a control with a caption gets at least the room its caption needs.
void ExpectAllShown(QWidget* page, const QString& where) {
  const QRect pageRect = page->rect();
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || !w->isVisibleTo(page)) continue;
    const QString name = where + "/" + w->objectName();
    const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
    EXPECT_TRUE(pageRect.contains(r)) << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                      << r.height() << " outside " << pageRect.width() << "x" << pageRect.height();
    for (QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget()) {
      const QRect inParent(w->mapTo(p, QPoint(0, 0)), w->size());
      EXPECT_TRUE(p->rect().contains(inParent)) << name << " cut by " << p->objectName();
    }
    if (HasText(w)) {
      QSize need = w->minimumSizeHint();
      // A push button's hint has a style minimum width; its caption needs less.
      if (auto* b = qobject_cast<QPushButton*>(w))
        need.setWidth(b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() + 4);
      EXPECT_GE(w->width(), need.width()) << name << " is too narrow for its caption";
      EXPECT_GE(w->height(), need.height()) << name << " is too low for its caption";
      if (w->hasHeightForWidth()) {
        EXPECT_GE(w->height(), w->heightForWidth(w->width())) << name << " is too low for its wrapped caption";
      }
    }
  }
}

// The page sits in a scroll area that is only a fall-back for small screens.
void ExpectNoScrolling(QWidget* page, const QString& where) {
  QScrollArea* area = nullptr;
  for (QWidget* p = page->parentWidget(); p && !area; p = p->parentWidget()) area = qobject_cast<QScrollArea*>(p);
  ASSERT_NE(area, nullptr) << where;
  EXPECT_FALSE(area->verticalScrollBar()->isVisible())
      << where << " scrolls vertically: needs " << page->minimumSizeHint().height() << ", has "
      << area->viewport()->height();
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << where << " scrolls horizontally";
}

struct Window {
  TempHome home;
  std::unique_ptr<TfrmMain> w;
  Window() {
    home.WriteFile("quillon.ini", "[General]\nAutoUpdate=0\nAutoIECheck=0\n");
    w = std::make_unique<TfrmMain>(home.app());
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  }
  // Shows each page in turn and hands it to check (page, name).
  template <class F>
  void EachPage(F check) {
    Child<QTabWidget>(*w, "PageControl2")->setCurrentIndex(0);
    for (int i = 0; i < Child<QTabWidget>(*w, "PageControl1")->count(); ++i) {
      Child<QTabWidget>(*w, "PageControl1")->setCurrentIndex(i);
      QApplication::processEvents();
      check(Child<TTitlerTab>(*w, "TabSheet5"), "Titler step " + QString::number(i + 1));
    }
    Child<QTabWidget>(*w, "PageControl2")->setCurrentIndex(1);
    for (int i = 0; i < Child<QTabWidget>(*w, "PageControl3")->count(); ++i) {
      Child<QTabWidget>(*w, "PageControl3")->setCurrentIndex(i);
      QApplication::processEvents();
      auto* area = qobject_cast<QScrollArea*>(Child<QTabWidget>(*w, "PageControl3")->widget(i));
      check(area ? area->widget() : Child<QTabWidget>(*w, "PageControl3")->widget(i),
            Child<QTabWidget>(*w, "PageControl3")->tabText(i));
    }
  }
};

}  // namespace

TEST(Layout, EveryPageShowsAllItsControlsAtTheOpeningSize) {
  Window win;
  ASSERT_EQ(win.w->size(), QSize(727, 692));
  win.EachPage([&](QWidget* page, const QString& name) {
    Shot(win.w.get(), name);
    ExpectAllShown(page, name);
    ExpectNoScrolling(page, name);
  });
  // The file list is the page's main part.
  const QPlainTextEdit* memo = Child<QPlainTextEdit>(*win.w, "Memo3");
  EXPECT_GE(memo->viewport()->height() / memo->fontMetrics().lineSpacing(), 15);
}

// The height of every list of every page, by page and name.
static QMap<QString, QSize> ListSizes(Window& win) {
  QMap<QString, QSize> sizes;
  win.EachPage([&](QWidget* page, const QString& name) {
    for (QAbstractScrollArea* l : page->findChildren<QAbstractScrollArea*>())
      if (!l->objectName().isEmpty() && l->isVisibleTo(page) && !qobject_cast<QScrollArea*>(l))
        sizes[name + "/" + l->objectName()] = l->size();
  });
  return sizes;
}

TEST(Layout, ListsGrowWithTheWindow) {
  Window win;
  TfrmMain& w = *win.w;
  const QMap<QString, QSize> before = ListSizes(win);
  w.resize(1000, 900);
  QApplication::processEvents();
  const QMap<QString, QSize> after = ListSizes(win);
  ASSERT_EQ(before.keys(), after.keys());
  for (auto it = before.begin(); it != before.end(); ++it) {
    EXPECT_GT(after[it.key()].height(), it->height() + 100) << it.key().toStdString();
    EXPECT_GT(after[it.key()].width(), it->width() + 50) << it.key().toStdString();
  }
  win.EachPage([&](QWidget* page, const QString& name) {
    Shot(&w, "large " + name);
    ExpectAllShown(page, name);
    ExpectNoScrolling(page, name);
  });
}

TEST(Layout, ControlsStayPutAndHintsKeepTheirColours) {
  Window win;
  TfrmMain& w = *win.w;
  Child<QTabWidget>(w, "PageControl2")->setCurrentIndex(1);

  // Photos: switching the resize mode does not move the buttons below it.
  Child<QTabWidget>(w, "PageControl3")->setCurrentWidget(Child<QTabWidget>(w, "PageControl3")->widget(5));
  QApplication::processEvents();
  auto* photos = Child<TPhotosTab>(w, "tsPhotos");
  auto* resize = Child<QPushButton>(photos, "btnResizePhotos");
  const QPoint before = resize->mapTo(&w, QPoint());
  for (bool aspect : {true, false}) {
    Child<QCheckBox>(photos, "chkResizeKeepAspect")->setChecked(aspect);
    Child<QRadioButton>(photos, "radResizePx")->click();
    QApplication::processEvents();
    EXPECT_EQ(resize->mapTo(&w, QPoint()), before) << "pixels, aspect " << aspect;
    Child<QRadioButton>(photos, "radResizePerc")->click();
    QApplication::processEvents();
    EXPECT_EQ(resize->mapTo(&w, QPoint()), before) << "percent, aspect " << aspect;
  }

  // Search: the "no files" message is not a found file.
  Child<QTabWidget>(w, "PageControl3")->setCurrentIndex(2);
  QApplication::processEvents();
  EXPECT_TRUE(Child<QPlainTextEdit>(w, "Memo6")->toPlainText().startsWith("No Files in list"));
  EXPECT_EQ(Child<QLabel>(w, "lblFilesFoundCnt")->text(), "No of files: 0");
  EXPECT_EQ(Child<QLabel>(w, "lblFilesNotFoundCnt")->text(), "No of files: 0");

  // The titler's steps: whole captions at the window's font, every tab in view.
  Child<QTabWidget>(w, "PageControl2")->setCurrentIndex(0);
  QApplication::processEvents();
  const QTabBar* steps = Child<QTabWidget>(w, "PageControl1")->tabBar();
  EXPECT_EQ(steps->font(), w.font());
  EXPECT_EQ(Child<QTabWidget>(w, "PageControl1")->tabText(0), "Step 1 - Clean-up Titles");
  for (int i = 0; i < steps->count(); ++i) EXPECT_TRUE(steps->rect().contains(steps->tabRect(i))) << i;
  // "Step 2 -" over "Add / Remove / Replace": the tab holds the longer line.
  EXPECT_GT(steps->tabRect(1).width(), steps->fontMetrics().horizontalAdvance("Add / Remove / Replace"));

  // The lamp's colour applies to the lamp only, not to its hint.
  EXPECT_TRUE(Child<QLabel>(w, "ledIntConn")->styleSheet().trimmed().startsWith("#ledIntConn {"))
      << Child<QLabel>(w, "ledIntConn")->styleSheet().toStdString();
}

TEST(Layout, RuleListManagerShowsManyRules) {
  TempHome home;
  home.app().LoadRuleLists();
  TfrmExceptions w(home.app(), elFolderReplacements);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  Shot(&w, "rule list manager");
  ExpectAllShown(&w, "rule list manager");
}

TEST(Layout, LongTextsDoNotWidenThePages) {
  Window win;
  TfrmMain& w = *win.w;
  const QString longName = QString("A Very Long Name ").repeated(12);
  Child<TBrowseTab>(w, "tsBrowse")->SetLines({"/music/" + longName + "/" + longName + ".mp3"});
  Child<QPlainTextEdit>(w, "Memo1")->setPlainText(longName + " - " + longName);  // the titler's Source
  Child<QLineEdit>(w, "edtFileName")->setText(longName);
  win.EachPage([&](QWidget* page, const QString& name) {
    Shot(&w, "long " + name);
    ExpectNoScrolling(page, name);
  });
}

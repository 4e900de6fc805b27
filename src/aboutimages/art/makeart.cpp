// Draws the built-in About-image artwork: the four icons (220 x 220 on pure
// black, which the templates leave transparent), the three backgrounds at
// their canvas sizes and the designer's sample poster. The pictures are
// committed; run this (target makeart) only to change them:
//   build/src/makeart src/aboutimages/art
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>
#include <cstdio>

namespace {

// One fixed-seed generator shared by every drawing. Each picture therefore depends on how many
// numbers the drawings before it used, and the call order in main fixes that.
QRandomGenerator rng(20240611);

// Soft film grain, the same on every run.
void AddGrain(QImage& img, int strength) {
  // Each scan line is read as QRgb, which needs a 32-bit format; both callers use Format_RGB32.
  // All three channels of a pixel get the same offset in -strength..strength, clamped to 0..255,
  // so the grain lightens or darkens without tinting.
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const int n = int(rng.bounded(2 * strength + 1)) - strength;
      const QRgb p = row[x];
      row[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255), qBound(0, qBlue(p) + n, 255));
    }
  }
}

// A velvet curtain hanging from the top: folds as alternating light and shade.
void DrawCurtain(QPainter& p, QRectF area, bool left) {
  // Example: a 1920-wide background has curtains 48 px wide, giving 3 folds of 16 px. At 768 wide
  // the curtain is 19.2 px, one fold by width, so the lower bound of 2 applies.
  const int folds = qBound(2, int(area.width() / 16), 7);  // folds of about 16 px or more
  const qreal foldW = area.width() / folds;
  for (int i = 0; i < folds; ++i) {
    QLinearGradient g(area.left() + i * foldW, 0, area.left() + (i + 1) * foldW, 0);
    g.setColorAt(0.0, QColor(60, 4, 12));
    g.setColorAt(0.45, QColor(150, 18, 34));
    g.setColorAt(0.55, QColor(170, 28, 44));
    g.setColorAt(1.0, QColor(55, 3, 10));
    QPainterPath fold;
    const qreal x0 = area.left() + i * foldW, x1 = x0 + foldW;
    // The inner edge sweeps outwards towards the floor like a tied-back curtain.
    const qreal sweep = (left ? 1 : -1) * area.width() * 0.08 * (left ? (i + 1) : (folds - i)) / folds;
    fold.moveTo(x0, area.top());
    fold.lineTo(x1, area.top());
    // Both edges run straight down to mid-height, then curve over to the swept position by the
    // floor.
    fold.cubicTo(x1, area.center().y(), x1 - sweep, area.bottom() - area.height() * 0.2, x1 - sweep, area.bottom());
    fold.lineTo(x0 - sweep, area.bottom());
    fold.cubicTo(x0 - sweep, area.bottom() - area.height() * 0.2, x0, area.center().y(), x0, area.top());
    p.fillPath(fold, g);
  }
  // Shade where the curtain meets the dark hall.
  QLinearGradient shade(left ? area.right() - foldW : area.left() + foldW, 0, left ? area.right() : area.left(), 0);
  shade.setColorAt(0, QColor(0, 0, 0, 0));
  shade.setColorAt(1, QColor(0, 0, 0, 150));
  p.fillRect(area, shade);
}

// Layers are painted back to front, and grain is added after the painter ends. Sizes scale with s,
// the height relative to 1080, so the 768 x 576 picture gets proportionally smaller specks, lights
// and seats.
QImage Background(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = h / 1080.0;

  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0.0, QColor(18, 22, 44));
  sky.setColorAt(0.55, QColor(10, 12, 26));
  sky.setColorAt(1.0, QColor(4, 4, 9));
  p.fillRect(img.rect(), sky);

  // The projector's beams from the back of the hall.
  const QPointF lamp(w * 0.5, -h * 0.08);
  for (int i = 0; i < 5; ++i) {
    const qreal spread = w * (0.18 + 0.07 * i);
    QPainterPath beam;
    beam.moveTo(lamp);
    beam.lineTo(w * 0.5 - spread, h * 1.05);
    beam.lineTo(w * 0.5 + spread, h * 1.05);
    beam.closeSubpath();
    QLinearGradient g(lamp, QPointF(w * 0.5, h));
    // Alpha falls from 34 for the narrowest beam to 14 for the widest. The beams overlap, so the
    // centre ends up brightest.
    g.setColorAt(0, QColor(170, 190, 255, 34 - 5 * i));
    g.setColorAt(1, QColor(120, 140, 220, 0));
    p.fillPath(beam, g);
  }

  // Dust in the light: soft round specks of different sizes.
  for (int i = 0; i < 260; ++i) {
    const qreal x = w * (0.25 + 0.5 * rng.generateDouble());
    const qreal y = h * rng.generateDouble() * 0.85;
    // The product of two uniform numbers leans towards small values: most specks stay near 1.5 px,
    // and the largest reach 10.5 px at s = 1.
    const qreal r = s * (1.5 + 9 * rng.generateDouble() * rng.generateDouble());
    QRadialGradient g(QPointF(x, y), r);
    const int a = 40 + int(rng.bounded(90));
    g.setColorAt(0, QColor(230, 235, 255, a));
    g.setColorAt(1, QColor(230, 235, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(x, y), r, r);
  }

  // Out-of-focus lights along the walls.
  for (int i = 0; i < 40; ++i) {
    // Lights alternate between the left and right walls, 20 on each.
    const bool leftSide = i % 2 == 0;
    const qreal x = leftSide ? w * (0.12 + 0.1 * rng.generateDouble()) : w * (0.78 + 0.1 * rng.generateDouble());
    const qreal y = h * (0.15 + 0.5 * rng.generateDouble());
    const qreal r = s * (14 + 30 * rng.generateDouble());
    QRadialGradient g(QPointF(x, y), r);
    // One light in three draws the yellower colour.
    const QColor warm = rng.bounded(3) == 0 ? QColor(255, 190, 110) : QColor(255, 150, 80);
    g.setColorAt(0, QColor(warm.red(), warm.green(), warm.blue(), 70));
    g.setColorAt(0.7, QColor(warm.red(), warm.green(), warm.blue(), 35));
    g.setColorAt(1, QColor(warm.red(), warm.green(), warm.blue(), 0));
    p.setBrush(g);
    p.drawEllipse(QPointF(x, y), r, r);
  }

  DrawCurtain(p, QRectF(0, 0, w * 0.025, h), true);
  DrawCurtain(p, QRectF(w * 0.975, 0, w * 0.025, h), false);
  // The pelmet across the top.
  QLinearGradient pelmet(0, 0, 0, h * 0.07);
  pelmet.setColorAt(0, QColor(90, 8, 20));
  pelmet.setColorAt(0.8, QColor(140, 20, 36));
  pelmet.setColorAt(1, QColor(40, 2, 8));
  QPainterPath valance;
  valance.moveTo(0, 0);
  valance.lineTo(w, 0);
  valance.lineTo(w, h * 0.05);
  const int swags = 9;
  // Walks back from right to left along the lower edge in nine arcs that dip to 9.5% of the height
  // between points at 5%. Closing the path returns up the left edge.
  for (int i = swags; i > 0; --i) {
    const qreal x1 = w * i / swags, x0 = w * (i - 1) / swags;
    valance.quadTo((x0 + x1) / 2, h * 0.095, x0, h * 0.05);
  }
  valance.closeSubpath();
  p.fillPath(valance, pelmet);

  // Rows of seats, silhouetted against the glow.
  for (int row = 0; row < 4; ++row) {
    // Lower rows are taller and darker. Every second row is shifted by half a seat, and seats
    // start one seat left of the picture and run past the right edge, so each row reaches both
    // edges.
    const qreal top = h * (0.80 + 0.055 * row);
    const qreal seatW = s * (70 + 14 * row), seatH = s * (70 + 20 * row);
    const int shade = 22 - 4 * row;
    const qreal offset = (row % 2) * seatW / 2;
    for (qreal x = -seatW + offset; x < w + seatW; x += seatW * 1.08) {
      QLinearGradient g(0, top, 0, top + seatH);
      g.setColorAt(0, QColor(shade + 30, shade + 6, shade + 10));
      g.setColorAt(0.25, QColor(shade + 8, shade, shade + 2));
      g.setColorAt(1, QColor(3, 2, 3));
      p.setBrush(g);
      p.setPen(Qt::NoPen);
      p.drawRoundedRect(QRectF(x, top, seatW, seatH), seatW * 0.3, seatW * 0.25);
    }
  }

  // Vignette.
  QRadialGradient vignette(QPointF(w / 2.0, h / 2.0), qMax(w, h) * 0.75);
  vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
  vignette.setColorAt(1.0, QColor(0, 0, 0, 170));
  p.fillRect(img.rect(), vignette);
  p.end();
  // The painter is ended first so its drawing is in the image before the pixels are changed
  // directly.
  AddGrain(img, 3);
  return img;
}

QImage IconCanvas() {
  QImage img(220, 220, QImage::Format_RGB32);
  // Pure black is left wherever nothing is drawn.
  img.fill(Qt::black);  // the templates' transparency colour
  return img;
}

// Keeps pure black out of a drawing so only the surroundings are transparent.
QColor Lift(const QColor& c) { return QColor(qMax(c.red(), 6), qMax(c.green(), 6), qMax(c.blue(), 6), c.alpha()); }

QImage RuntimeIcon() {  // a film reel
  QImage img = IconCanvas();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(110, 110);
  QRadialGradient metal(QPointF(85, 80), 120);
  metal.setColorAt(0, QColor(235, 238, 245));
  metal.setColorAt(0.6, QColor(150, 158, 172));
  metal.setColorAt(1, QColor(80, 86, 98));
  p.setPen(QPen(QColor(50, 54, 62), 4));
  p.setBrush(metal);
  p.drawEllipse(c, 96, 96);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 22, 28));
  for (int i = 0; i < 6; ++i) {
    const qreal a = qDegreesToRadians(60.0 * i + 30);
    // Six holes, 60 degrees apart and starting at 30 degrees, with centres 58 px from the middle
    // of the reel.
    p.drawEllipse(c + QPointF(58 * qCos(a), 58 * qSin(a)), 24, 24);
  }
  QRadialGradient hub(c, 22);
  hub.setColorAt(0, QColor(240, 240, 245));
  hub.setColorAt(1, QColor(110, 116, 128));
  p.setBrush(hub);
  p.drawEllipse(c, 20, 20);
  p.setBrush(QColor(20, 22, 28));
  p.drawEllipse(c, 6, 6);
  // Film leaving the reel.
  QPainterPath film;
  film.moveTo(150, 190);
  film.cubicTo(185, 200, 205, 190, 214, 168);
  QPen filmPen(QColor(40, 36, 30), 20, Qt::SolidLine, Qt::FlatCap);
  p.strokePath(film, filmPen);
  QPen holes(QColor(210, 190, 140), 3, Qt::DotLine, Qt::FlatCap);
  // A dotted light line stroked over the dark band draws the sprocket holes along the film.
  p.strokePath(film, holes);
  return img;
}

QImage YearIcon() {  // a calendar page
  QImage img = IconCanvas();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF page(28, 34, 164, 160);
  QLinearGradient paper(page.topLeft(), page.bottomRight());
  paper.setColorAt(0, QColor(252, 252, 248));
  paper.setColorAt(1, QColor(214, 214, 206));
  p.setPen(Qt::NoPen);
  p.setBrush(paper);
  p.drawRoundedRect(page, 16, 16);
  QLinearGradient band(0, page.top(), 0, page.top() + 46);
  band.setColorAt(0, QColor(232, 64, 58));
  band.setColorAt(1, QColor(176, 30, 30));
  QPainterPath top;
  // The rounded band's lower corners are squared off by the rectangle over its bottom 22 px;
  // simplified merges the two into one outline.
  top.addRoundedRect(QRectF(page.left(), page.top(), page.width(), 46), 16, 16);
  top.addRect(QRectF(page.left(), page.top() + 24, page.width(), 22));
  p.fillPath(top.simplified(), band);
  p.setBrush(QColor(70, 74, 84));
  // Four binder rings reaching above the top edge of the page.
  for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(50 + i * 36, 22, 10, 28), 4, 4);
  p.setBrush(Lift(QColor(90, 96, 110)));
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 5; ++col) {
      const QRectF day(44 + col * 27, 94 + r * 24, 18, 14);
      // One day, in row 2 and column 3, is marked in the band's red.
      p.setBrush(r == 2 && col == 3 ? QColor(232, 64, 58) : QColor(150, 156, 168));
      p.drawRoundedRect(day, 3, 3);
    }
  return img;
}

QImage MPAAIcon() {  // a certificate shield
  QImage img = IconCanvas();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shield;
  // The outline is symmetric about x = 110: the curves on the right have mirror curves on the
  // left.
  shield.moveTo(110, 14);
  shield.cubicTo(140, 30, 172, 34, 196, 32);
  shield.cubicTo(198, 120, 170, 178, 110, 208);
  shield.cubicTo(50, 178, 22, 120, 24, 32);
  shield.cubicTo(48, 34, 80, 30, 110, 14);
  QLinearGradient body(0, 14, 0, 208);
  body.setColorAt(0, QColor(70, 132, 220));
  body.setColorAt(1, QColor(22, 52, 118));
  p.setPen(QPen(QColor(214, 220, 232), 7));
  p.setBrush(body);
  p.drawPath(shield);
  // A check mark: passed for showing.
  QPainterPath tick;
  tick.moveTo(68, 112);
  tick.lineTo(98, 144);
  tick.lineTo(154, 76);
  p.setPen(QPen(QColor(250, 250, 250), 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
  return img;
}

QImage RatingIcon() {  // a gold star
  QImage img = IconCanvas();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath star;
  const QPointF c(110, 116);
  // Ten points alternate between radius 102 and 44, 36 degrees apart, starting straight up at -90
  // degrees.
  for (int i = 0; i < 10; ++i) {
    const qreal r = i % 2 == 0 ? 102 : 44;
    const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
    const QPointF pt = c + QPointF(r * qCos(a), r * qSin(a));
    if (i == 0)
      star.moveTo(pt);
    else
      star.lineTo(pt);
  }
  star.closeSubpath();
  QRadialGradient gold(QPointF(90, 80), 130);
  gold.setColorAt(0, QColor(255, 246, 170));
  gold.setColorAt(0.45, QColor(250, 196, 40));
  gold.setColorAt(1, QColor(176, 110, 10));
  p.setPen(QPen(QColor(120, 70, 8), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(gold);
  p.drawPath(star);
  return img;
}

// The hill outlines take random offsets, so the poster also depends on the drawings made before
// it.
QImage SamplePoster() {  // a landscape at dusk with a title block
  const int w = 400, h = 600;
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, h * 0.7);
  sky.setColorAt(0, QColor(30, 24, 70));
  sky.setColorAt(0.5, QColor(180, 70, 90));
  sky.setColorAt(1, QColor(250, 170, 90));
  p.fillRect(img.rect(), sky);
  QRadialGradient sun(QPointF(w * 0.62, h * 0.55), 70);
  sun.setColorAt(0, QColor(255, 240, 200));
  sun.setColorAt(0.5, QColor(255, 200, 120, 200));
  sun.setColorAt(1, QColor(255, 160, 90, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(w * 0.62, h * 0.55), 70, 70);
  const QColor ranges[3] = {QColor(90, 50, 90), QColor(55, 30, 65), QColor(25, 16, 36)};
  for (int layer = 0; layer < 3; ++layer) {
    QPainterPath hills;
    const qreal base = h * (0.58 + 0.08 * layer);
    hills.moveTo(0, h);
    hills.lineTo(0, base);
    for (int x = 0; x <= w; x += 20)
      hills.lineTo(x, base - 40 * qSin(x / (50.0 + 20 * layer) + layer) - 25 * rng.generateDouble());
    hills.lineTo(w, h);
    hills.closeSubpath();
    p.fillPath(hills, ranges[layer]);
  }
  // Light bars suggest a title, a subtitle and a credit line.
  p.fillRect(QRectF(40, 60, w - 80, 26), QColor(245, 236, 220));
  p.fillRect(QRectF(90, 100, w - 180, 10), QColor(245, 236, 220, 180));
  p.fillRect(QRectF(60, h - 60, w - 120, 8), QColor(200, 190, 180, 160));
  p.end();
  AddGrain(img, 2);
  return img;
}

bool Save(const QImage& img, const QString& dir, const QString& name, int quality = -1) {
  const QString path = dir + u'/' + name;
  // With no format given, QImage::save picks it from the file suffix; quality -1 uses the writer's
  // default.
  const bool ok = img.save(path, nullptr, quality);
  std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  // && stops at the first failed save, so nothing after it is drawn and the exit code reports the
  // failure.
  bool ok = Save(RuntimeIcon(), dir, "icon-runtime.png") && Save(YearIcon(), dir, "icon-year.png") &&
            Save(MPAAIcon(), dir, "icon-mpaa.png") && Save(RatingIcon(), dir, "icon-rating.png");
  // The three canvas sizes: 4:3, 16:9 and 16:10.
  for (const QSize size : {QSize(768, 576), QSize(1920, 1080), QSize(1920, 1200)})
    ok = ok && Save(Background(size.width(), size.height()), dir,
                    QStringLiteral("background-%1x%2.jpg").arg(size.width()).arg(size.height()), 90);
  ok = ok && Save(SamplePoster(), dir, "sample-poster.jpg", 90);
  return ok ? 0 : 1;
}

// About-image templates: the template file and its panel entries.
#include <QFile>

#include "aboutimages/abouttemplate.h"
#include "fuzzsupport.h"

namespace {

bool SamePanel(const TemplatePanel& a, const TemplatePanel& b) {
  return a.Include == b.Include && a.PosX == b.PosX && a.PosY == b.PosY && a.Width == b.Width && a.Height == b.Height &&
         a.style == b.style && a.Colour == b.Colour && a.Opacity == b.Opacity && a.BorderColour == b.BorderColour &&
         a.BorderWidth == b.BorderWidth && a.Radius == b.Radius;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const QByteArray bytes = fuzz::Bytes(data, size);
  const AboutImageTemplate t = LoadAboutTemplate(fuzz::WriteScratchFile(QStringLiteral("Fuzz.ait"), bytes));

  // Saved into a new file and read again, the template is the same.
  const QString copy = fuzz::ScratchDir() + QStringLiteral("/Copy.ait");
  QFile::remove(copy);
  const Result saved = SaveAboutTemplate(t, copy);
  FUZZ_CHECK("property", saved.ok(), saved.message());
  FUZZ_CHECK("roundtrip", LoadAboutTemplate(copy) == t, {});

  // A panel that parses writes an entry that parses to the same panel.
  for (int n = 1; n <= kPanelCount; ++n) {
    TemplatePanel panel;
    if (ParsePanel(t.Panel(n), &panel) != PanelParse::Ok) continue;
    TemplatePanel again;
    FUZZ_CHECK("roundtrip", ParsePanel(panel.ToEntry(), &again) == PanelParse::Ok, panel.ToEntry());
    FUZZ_CHECK("roundtrip", SamePanel(panel, again), panel.ToEntry());
  }
  return 0;
}

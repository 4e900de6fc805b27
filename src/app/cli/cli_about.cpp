/*
 * Implements "quillon about": listing the About-image templates and rendering one movie detail
 * file into an About image. Render reads every option first, checks the command line (exit 2),
 * then loads the template, the detail file and any pictures, stopping with exit 1 at the first
 * that fails. The image is drawn with DrawAboutImage, written in the format the output suffix
 * picks, and the drawing report's adjusted values and skipped panels are printed afterwards.
 */
#include <QFileInfo>
#include <QImageReader>

#include "aboutimages/aboutoutput.h"
#include "aboutimages/aboutrender.h"
#include "aboutimages/abouttemplate.h"
#include "aboutimages/defaulttemplates.h"
#include "app/cli/cli.h"
#include "core/textrules.h"
#include "movies/aboutsave.h"
#include "movies/detailfiles.h"
#include "settings/inifile.h"

namespace {

const char* kUsage =
    "usage: quillon about templates\n"
    "       quillon about render --template NAME --detail FILE.txt [--poster P.jpg]\n"
    "                            [--background Q.jpg [--stretch]] --out OUT.jpg|gif|bmp|png\n"
    "templates lists the About-image templates, the built-in one first. render draws the\n"
    "About image of a movie detail file (section [MovieInfo]) with the named template;\n"
    "--background is the quad poster behind it, cropped to the image unless --stretch.\n";

// Returns 2, the exit status for a wrong command line, so callers can return it directly.
int Usage(CliContext& c, const QString& problem = {}) {
  if (!problem.isEmpty()) c.err << "quillon about: " << problem << "\n";
  c.err << kUsage;
  return 2;
}

// The template folder, with the default files the window would have written.
QString TemplateFolder(CliContext& c) {
  const QString dir = c.app.home.aboutTemplates();
  // The defaults are written only when the 4:3 default file is missing and the folder can be made;
  // a failed write is ignored and the caller goes on with whatever is there.
  if (!FileExists(dir + "Default 4_3 Aspect Ratio.ait") && ForceDirectories(dir)) (void)WriteDefaultTemplates(dir);
  return dir;
}

// The movie texts of a detail file; nothing, with *error, when it is not one.
std::optional<AboutMovieText> ReadDetail(const QString& path, QString* error) {
  const QFileInfo fi(path);
  if (!fi.isFile()) {
    *error = path + (fi.exists() ? ": not a regular file" : ": no such file");
    return std::nullopt;
  }
  const IniFile ini(path, IniFile::Encoding::Latin1UnlessUtf8);
  if (!ini.loadError().isEmpty()) {
    *error = ini.loadError();
    return std::nullopt;
  }
  // A readable INI file without [MovieInfo] is refused here.
  if (!ini.SectionExists("MovieInfo")) {
    *error = path + ": not a movie detail file (it has no [MovieInfo] section)";
    return std::nullopt;
  }
  return movies::ToAboutMovieText(movies::ReadDetailFile(path));
}

int ListTemplates(CliContext& c) {
  for (const QString& name : ListAboutTemplates(TemplateFolder(c))) c.out << name << "\n";
  return 0;
}

// A picture given on the command line; null with *error when it cannot be used.
QImage ReadPicture(const QString& path, QString* error) {
  const QFileInfo fi(path);
  if (!fi.isFile()) {
    *error = fi.exists() ? "not a regular file" : "no such file";
    return {};
  }
  QImageReader reader(path);
  const QSize size = reader.size();
  // The size comes from the file header before decoding, so a huge picture is refused without
  // loading it; the product is taken in 64 bits, e.g. 12000 x 9000 = 108 million pixels exceeds
  // the 100-million limit. An unknown size skips the check.
  if (size.isValid() && qint64(size.width()) * size.height() > 100LL * 1000 * 1000) {
    *error = QString("the picture is too big (%1 x %2)").arg(size.width()).arg(size.height());
    return {};
  }
  QImage img;
  // On a failed read img stays null, which is what callers test.
  if (!reader.read(&img)) *error = reader.errorString();
  return img;
}

int Render(CliContext& c, CliArgs& a) {
  const auto name = a.Take("--template");
  const auto detail = a.Take("--detail");
  const auto poster = a.Take("--poster");
  const auto background = a.Take("--background");
  const bool stretch = a.TakeFlag("--stretch");
  const auto out = a.Take("--out");
  // All options are taken before checking leftovers, so any remaining "--x" is unknown and any
  // other leftover is an unexpected argument.
  if (const QString unknown = a.UnknownOption(); !unknown.isEmpty()) return Usage(c, "unknown option " + unknown);
  if (!a.rest().isEmpty()) return Usage(c, "unexpected argument " + a.rest().first());
  if (!name || txt::Trim(*name).isEmpty()) return Usage(c, "--template NAME is needed");
  if (!detail) return Usage(c, "--detail FILE is needed");
  if (!out) return Usage(c, "--out FILE is needed");
  if (stretch && !background) return Usage(c, "--stretch goes with --background");
  const std::optional<AboutFileFormat> format = AboutFormatOfPath(*out);
  if (!format) return Usage(c, "the output file must end in .jpg, .gif, .bmp or .png: " + *out);

  // The template: one of the list (the built-in one needs no file).
  const QString dir = TemplateFolder(c);
  QString templateName;
  for (const QString& listed : ListAboutTemplates(dir))
    if (txt::LowerAscii(listed) == txt::LowerAscii(txt::Trim(*name))) templateName = listed;
  const QString templateFile = TemplateFilePath(dir, templateName);
  // templateFile is computed before this check but only used after it.
  if (templateName.isEmpty()) {
    c.err << "quillon about: there is no template named \"" << *name << "\" (see quillon about templates)\n";
    return 1;
  }
  // The built-in template may have no file; when it does have one, that file must be readable like
  // any other.
  if (templateName != QLatin1String(kBuiltInTemplate) || FileExists(templateFile)) {
    const QFileInfo fi(templateFile);
    if (!fi.isFile() || !fi.isReadable()) {
      c.err << "quillon about: the template file " << templateFile << " cannot be read\n";
      return 1;
    }
  }
  const AboutImageTemplate t = LoadAboutTemplate(templateFile);

  QString error;
  const std::optional<AboutMovieText> movie = ReadDetail(*detail, &error);
  if (!movie) {
    c.err << "quillon about: cannot read the detail file: " << error << "\n";
    return 1;
  }
  QImage posterImage, quad;
  if (poster) {
    posterImage = ReadPicture(*poster, &error);
    if (posterImage.isNull()) {
      c.err << "quillon about: cannot read the poster " << *poster << ": " << error << "\n";
      return 1;
    }
  }
  if (background) {
    quad = ReadPicture(*background, &error);
    if (quad.isNull()) {
      c.err << "quillon about: cannot read the background " << *background << ": " << error << "\n";
      return 1;
    }
  }

  AboutDrawReport report;
  AboutDrawOptions options;
  options.useQuadBackground = background.has_value();
  // !stretch is passed as the crop choice: the background is cropped to the image unless --stretch
  // was given.
  const QImage image = DrawAboutImage(t, *movie, posterImage, quad, !stretch, options, &report);
  const Result saved = SaveAboutImageFile(image, *out, *format);
  if (!saved) {
    c.err << "quillon about: cannot write " << *out << ": " << saved.message() << "\n";
    return 1;
  }
  // The notes are printed only after a successful write.
  for (const QString& note : report.adjusted) c.err << "quillon about: template value " << note << "\n";
  for (const QString& panel : report.skippedPanels)
    c.err << "quillon about: " << panel << " of the template is not a valid panel entry and was not drawn\n";
  c.out << "wrote " << *out << " (" << image.width() << " x " << image.height() << ")\n";
  // Skipped panels make the exit status 1 even though the image was written.
  return report.skippedPanels.isEmpty() ? 0 : 1;
}

}  // namespace

// quillon about templates | render ...
int RunAboutCli(CliContext& c) {
  if (c.args.isEmpty()) return Usage(c);
  const QString sub = c.args.first();
  CliArgs a(c.args.mid(1));
  if (sub == QLatin1String("templates")) {
    // Checks the raw arguments, so even a lone "--" after templates is refused.
    if (!c.args.mid(1).isEmpty()) return Usage(c, "templates takes no arguments");
    return ListTemplates(c);
  }
  if (sub == QLatin1String("render")) return Render(c, a);
  return Usage(c, "unknown sub-command " + sub);
}

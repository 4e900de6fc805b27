#include "web/services.h"

#include "core/textrules.h"
#include "settings/inifile.h"
#include "settings/settings.h"

namespace {

QString Normalise(const QString& value, const QString& def) {
  QString v = txt::Trim(value);
  if (v.isEmpty()) return def;
  if (!v.contains(QLatin1String("://"))) v.prepend(QLatin1String("http://"));
  return v;
}

}  // namespace

Services Services::Defaults() {
  Services s;
  s.MovieSite = QStringLiteral("https://www.imdb.com");
  s.MovieSiteAlt = QStringLiteral("https://akas.imdb.com");
  s.SongService = QStringLiteral("https://api.discogs.com/");
  s.SongServiceToken = QString();
  s.PosterSite = QStringLiteral("http://www.movieposterdb.com");
  s.PosterSite2 = QStringLiteral("http://www.impawards.com");
  s.QuadShop = QStringLiteral("http://www.movieposter.com");
  s.ImageSearch = QStringLiteral("https://www.google.com");
  s.ImageSearchImages = QStringLiteral("https://images.google.com");
  s.Encyclopedia = QStringLiteral("https://en.wikipedia.org");
  s.UpdateServer = QStringLiteral("https://quillon.sourceforge.io/");
  s.DonationPage = QStringLiteral("https://www.paypal.com/donate");
  s.VirtualDjSite = QStringLiteral("https://www.virtualdj.com");
  s.MediaPlayerSite = QStringLiteral("http://www.mede8er.com");
  s.PhotoClubSite = QStringLiteral("https://www.kelvoclub.org");
  return s;
}

Services Services::Load(const Settings& settings) { return Load(settings.Open()); }

// Each address key is read with an empty default and then normalised, so a missing key and a blank
// key both end up with the default address.
Services Services::Load(const IniFile& ini) {
  const Services d = Defaults();
  Services s;
  const QString sec = QString::fromLatin1(kServicesSection);
  auto url = [&](const char* key, const QString& def) {
    return Normalise(ini.ReadString(sec, QString::fromLatin1(key), QString()), def);
  };
  s.MovieSite = url("MovieSite", d.MovieSite);
  s.MovieSiteAlt = url("MovieSiteAlt", d.MovieSiteAlt);
  s.SongService = url("SongService", d.SongService);
  // The token is only trimmed, never given a scheme; a blank token stays empty.
  s.SongServiceToken = txt::Trim(ini.ReadString(sec, QStringLiteral("SongServiceToken"), d.SongServiceToken));
  s.PosterSite = url("PosterSite", d.PosterSite);
  s.PosterSite2 = url("PosterSite2", d.PosterSite2);
  s.QuadShop = url("QuadShop", d.QuadShop);
  s.ImageSearch = url("ImageSearch", d.ImageSearch);
  s.ImageSearchImages = url("ImageSearchImages", d.ImageSearchImages);
  s.Encyclopedia = url("Encyclopedia", d.Encyclopedia);
  s.UpdateServer = url("UpdateServer", d.UpdateServer);
  s.DonationPage = url("DonationPage", d.DonationPage);
  s.VirtualDjSite = url("VirtualDjSite", d.VirtualDjSite);
  s.MediaPlayerSite = url("MediaPlayerSite", d.MediaPlayerSite);
  s.PhotoClubSite = url("PhotoClubSite", d.PhotoClubSite);
  return s;
}

// Strips every trailing slash from base and every leading slash from path, so "a//" and "//b" give
// "a/b". An empty path gives base followed by a single "/".
QString JoinUrl(const QString& base, const QString& path) {
  QString b = base;
  while (b.endsWith(QLatin1Char('/'))) b.chop(1);
  QString p = path;
  while (p.startsWith(QLatin1Char('/'))) p.remove(0, 1);
  return b + QLatin1Char('/') + p;
}

QString Services::VersionsUrl() const { return JoinUrl(UpdateServer, QStringLiteral("Versions.txt")); }
QString Services::PackageUrl() const { return JoinUrl(UpdateServer, QStringLiteral("Quillon.zip")); }
QString Services::HelpFileUrl() const { return JoinUrl(UpdateServer, QStringLiteral("Help.pdf")); }
QString Services::ReadmeFileUrl() const { return JoinUrl(UpdateServer, QStringLiteral("Readme.txt")); }

AllowedHost HostOf(const QString& address) {
  const QUrl url(address);
  AllowedHost h;
  h.host = url.host().toLower();
  if (h.host.startsWith(QLatin1String("www."))) h.host.remove(0, 4);
  h.port = url.port(-1);
  return h;
}

QList<AllowedHost> PageAllowList(const Services& s) {
  QList<AllowedHost> list;
  for (const QString* a : {&s.MovieSite, &s.MovieSiteAlt, &s.SongService, &s.PosterSite, &s.PosterSite2, &s.QuadShop,
                           &s.ImageSearch, &s.ImageSearchImages, &s.Encyclopedia}) {
    const AllowedHost h = HostOf(*a);
    // Addresses that yield no host are left out, so they never allow anything.
    if (!h.host.isEmpty()) list.append(h);
  }
  return list;
}

bool IsHostAllowed(const QUrl& url, const AllowedHost& allowed) {
  if (allowed.host.isEmpty()) return false;
  const QString host = url.host().toLower();
  // A sub-domain must end at a label boundary: "imdb.com.example.net" is not "imdb.com".
  const bool hostMatches = host == allowed.host || host.endsWith(QLatin1Char('.') + allowed.host);
  if (!hostMatches) return false;
  // When the setting names a port, the URL's port must equal it. A URL without a port counts as
  // 443 for https and 80 otherwise, so a setting with port 8080 refuses a plain http URL.
  return allowed.port < 0 || url.port(url.scheme() == QLatin1String("https") ? 443 : 80) == allowed.port;
}

QList<AllowedHost> ConfiguredHosts(const Services& s) {
  QList<AllowedHost> list = PageAllowList(s);
  for (const QString* a : {&s.UpdateServer, &s.DonationPage, &s.VirtualDjSite, &s.MediaPlayerSite, &s.PhotoClubSite}) {
    const AllowedHost h = HostOf(*a);
    if (!h.host.isEmpty()) list.append(h);
  }
  return list;
}

// Allowed when any entry matches; an empty list allows nothing.
bool IsHostAllowed(const QUrl& url, const QList<AllowedHost>& allowed) {
  for (const AllowedHost& a : allowed)
    if (IsHostAllowed(url, a)) return true;
  return false;
}

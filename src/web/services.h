#pragma once
// The web addresses the program talks to. Each is a base address with its
// scheme, read from the [Services] section of the settings file so that a
// service that moved can be repointed without a new build.

#include <QList>
#include <QString>
#include <QUrl>

class IniFile;
class Settings;

struct Services {
  QString MovieSite;         // the movie database
  QString MovieSiteAlt;      // its alternative-titles (international) host
  QString SongService;       // the song database service (API base, ends with "/")
  QString SongServiceToken;  // personal access token for the song service, may be empty
  QString PosterSite;
  QString PosterSite2;
  QString QuadShop;           // the quad-poster shop
  QString ImageSearch;        // home page of the image search company: the connectivity test page
  QString ImageSearchImages;  // its images sub-domain
  QString Encyclopedia;
  QString UpdateServer;  // folder holding Versions.txt, the package, Help.pdf and Readme.txt
  QString DonationPage;
  QString VirtualDjSite;
  QString MediaPlayerSite;
  QString PhotoClubSite;

  static Services Defaults();
  // Missing or blank keys keep their defaults; an address without a scheme gets "http://".
  static Services Load(const IniFile& ini);
  static Services Load(const Settings& settings);

  QString VersionsUrl() const;
  QString PackageUrl() const;
  QString HelpFileUrl() const;
  QString ReadmeFileUrl() const;
};

inline constexpr const char* kServicesSection = "Services";

// base + "/" + path with exactly one separator between them.
QString JoinUrl(const QString& base, const QString& path);

// A host that pages may come from. A port is only required when the setting names one.
struct AllowedHost {
  QString host;  // lower case, without a leading "www."
  int port = -1;
};

// The sites whose pages the program reads: both movie database hosts, the song service,
// the poster sites, the quad shop, the image search company and its images host and the
// encyclopedia.
QList<AllowedHost> PageAllowList(const Services& services);
AllowedHost HostOf(const QString& address);
// True when the address's host is one of the list's hosts or a sub-domain of one.
bool IsHostAllowed(const QUrl& url, const QList<AllowedHost>& allowed);
// Every host of [Services]: the page sites, the update server and the other addresses.
QList<AllowedHost> ConfiguredHosts(const Services& services);
bool IsHostAllowed(const QUrl& url, const AllowedHost& allowed);

#pragma once
// Which proxy a request goes through, in the form libcurl takes it.

#include <QByteArray>
#include <QNetworkProxy>
#include <QUrl>
#include <optional>

namespace web {

// nullopt: the environment names a proxy in a variable libcurl reads itself
// (http_proxy, https_proxy, all_proxy, the upper-case forms of the last two),
// and libcurl picks it for the address. Otherwise the system's configuration
// answers (the desktop's proxy settings): "" for a direct connection, else the
// proxy's address. In both cases no_proxy keeps its hosts away from the proxy
// (a name covers its sub-domains, "*" every host), as libcurl reads it.
std::optional<QByteArray> ProxyFor(const QUrl& url);

// A proxy as libcurl names it: "http://user:password@host:port",
// "socks5h://host:port"; "" when it is no proxy; nullopt for a kind it cannot use.
std::optional<QByteArray> CurlProxyName(const QNetworkProxy& proxy);

}  // namespace web

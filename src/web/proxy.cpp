#include "web/proxy.h"

#include <QNetworkProxyFactory>

namespace web {

std::optional<QByteArray> ProxyFor(const QUrl& url) {
  // HTTP_PROXY is left out: libcurl does not read it (a web server may set it
  // from a request header); the system's configuration below does.
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    if (!qEnvironmentVariableIsEmpty(name)) return std::nullopt;
  const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
  for (const QNetworkProxy& proxy : proxies)
    if (std::optional<QByteArray> name = CurlProxyName(proxy)) return name;
  return QByteArray("");
}

std::optional<QByteArray> CurlProxyName(const QNetworkProxy& proxy) {
  QUrl address;
  switch (proxy.type()) {
    case QNetworkProxy::NoProxy:
    case QNetworkProxy::DefaultProxy:
      return QByteArray("");
    case QNetworkProxy::HttpProxy:
    case QNetworkProxy::HttpCachingProxy:
      address.setScheme(QStringLiteral("http"));
      break;
    case QNetworkProxy::Socks5Proxy:
      address.setScheme(QStringLiteral("socks5h"));  // the proxy resolves the names
      break;
    default:
      return std::nullopt;
  }
  if (proxy.hostName().isEmpty()) return std::nullopt;
  address.setHost(proxy.hostName());
  if (proxy.port() != 0) address.setPort(proxy.port());
  address.setUserName(proxy.user());
  address.setPassword(proxy.password());
  return address.toEncoded();
}

}  // namespace web

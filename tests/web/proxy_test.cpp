// Requests go through the proxy the user has set, and past it for the hosts
// no_proxy names.

#include <gtest/gtest.h>

#include <QNetworkProxy>
#include <map>
#include <string>

#include "support/httpserver.h"
#include "support/testsupport.h"
#include "web/downloader.h"
#include "web/proxy.h"
#include "web/web.h"

using testsupport::HttpTestProxy;
using testsupport::HttpTestServer;

namespace {

// Lower and upper case forms are both listed, so no proxy setting from the caller's environment
// leaks into a case.
const char* const kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                       "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

// Clears every proxy variable for the test and puts the caller's back afterwards.
class ProxyEnvironment {
 public:
  // Saves only the variables that are set, then clears every one.
  ProxyEnvironment() {
    for (const char* name : kProxyVariables) {
      if (qEnvironmentVariableIsSet(name)) saved_[name] = qgetenv(name);
      qunsetenv(name);
    }
  }
  // Clears everything first, so values left by Set do not outlive the test, then puts back what
  // was saved.
  ~ProxyEnvironment() {
    for (const char* name : kProxyVariables) qunsetenv(name);
    for (const auto& [name, value] : saved_) qputenv(name.c_str(), value);
  }
  // Starts from a clean slate each call, so one case's variables never mix with the previous
  // case's.
  void Set(const std::map<std::string, QString>& values) {
    for (const char* name : kProxyVariables) qunsetenv(name);
    for (const auto& [name, value] : values) qputenv(name.c_str(), value.toUtf8());
  }

 private:
  // Variables that were unset before the test are not stored here and so stay unset afterwards.
  std::map<std::string, QByteArray> saved_;
};

}  // namespace

TEST(Proxy, RequestsFollowTheProxyVariables) {
  ProxyEnvironment env;
  TempHome home;
  HttpTestServer site;
  HttpTestProxy proxy;
  ASSERT_TRUE(proxy.IsListening());
  AppState& app = home.app();
  app.services.MovieSite = site.BaseUrl();
  app.web.timeoutMs = 5000;
  site.ServeText("/page", "<html>the page</html>");
  // The proxy's address, used as the value of each proxy variable below.
  const QString via = proxy.Address();

  struct Case {
    const char* what;
    std::map<std::string, QString> variables;
    bool throughProxy;
  } cases[] = {
      {"none set", {}, false},
      {"http_proxy", {{"http_proxy", via}}, true},
      {"http_proxy, no_proxy naming the host", {{"http_proxy", via}, {"no_proxy", "127.0.0.1"}}, false},
      {"http_proxy, no_proxy naming the host in capitals", {{"http_proxy", via}, {"NO_PROXY", "127.0.0.1"}}, false},
      {"http_proxy, no_proxy for every host", {{"http_proxy", via}, {"no_proxy", "*"}}, false},
      {"http_proxy, no_proxy naming other hosts", {{"http_proxy", via}, {"no_proxy", "example.org,10.0.0.1"}}, true},
      {"all_proxy", {{"all_proxy", via}}, true},
      {"only https_proxy: plain http goes direct", {{"https_proxy", via}}, false},
      // libcurl leaves HTTP_PROXY alone; the system's configuration reads it.
      {"HTTP_PROXY", {{"HTTP_PROXY", via}}, true},
      {"HTTP_PROXY, no_proxy naming the host", {{"HTTP_PROXY", via}, {"no_proxy", "127.0.0.1"}}, false},
  };
  for (const Case& c : cases) {
    env.Set(c.variables);
    // Counts taken before each case, so the differences below belong to this case alone.
    const int proxied = proxy.Requested().size();
    const int direct = site.Requests().size();
    QStringList lines;
    EXPECT_TRUE(RetrieveResults(app, site.Url("/page"), lines, true).ok()) << c.what;
    EXPECT_EQ(lines, QStringList{"<html>the page</html>"}) << c.what;
    EXPECT_EQ(proxy.Requested().size() - proxied, c.throughProxy ? 1 : 0) << c.what;
    if (c.throughProxy) {
      // A forwarding proxy receives the site's full address as the request target.
      EXPECT_EQ(proxy.Requested().last(), site.Url("/page")) << c.what;
    }
    // The site sees exactly one request in every case, either directly or forwarded by the proxy.
    EXPECT_EQ(site.Requests().size() - direct, 1) << c.what;
  }
  // No case wrote a failure to the batch log.
  EXPECT_TRUE(home.app().batchLog.isEmpty());

  // Downloads take the same way; a proxy that is not there is a failure, not a direct connection.
  env.Set({{"http_proxy", via}});
  web::Downloader downloader;
  EXPECT_TRUE(downloader.Download(site.Url("/page"), web::kCoverIdentification).ok);
  EXPECT_EQ(proxy.Requested().last(), site.Url("/page"));
  // Nothing listens on port 1, so the download must fail there.
  env.Set({{"http_proxy", "http://127.0.0.1:1"}});
  const int before = site.Requests().size();
  const web::DownloadResult refused = downloader.Download(site.Url("/page"), web::kCoverIdentification, 3000);
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.error.isEmpty());
  // The site's count is unchanged, so the failed proxy did not lead to a direct attempt.
  EXPECT_EQ(site.Requests().size(), before);
}

TEST(Proxy, SystemProxiesInLibcurlForm) {
  struct Case {
    QNetworkProxy proxy;
    std::optional<QByteArray> name;
  } cases[] = {
      {QNetworkProxy(QNetworkProxy::NoProxy), QByteArray("")},
      {QNetworkProxy(QNetworkProxy::HttpProxy, "proxy.lan", 3128), QByteArray("http://proxy.lan:3128")},
      {QNetworkProxy(QNetworkProxy::HttpProxy, "proxy.lan", 3128, "ann@home", "p:w"),
       QByteArray("http://ann%40home:p:w@proxy.lan:3128")},
      {QNetworkProxy(QNetworkProxy::Socks5Proxy, "10.0.0.9", 1080), QByteArray("socks5h://10.0.0.9:1080")},
      {QNetworkProxy(QNetworkProxy::HttpProxy, "", 3128), std::nullopt},
      {QNetworkProxy(QNetworkProxy::FtpCachingProxy, "ftp.lan", 21), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(web::CurlProxyName(c.proxy), c.name) << c.proxy.hostName().toStdString() << " " << c.proxy.type();
}

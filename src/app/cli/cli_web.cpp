#include "app/cli/cli.h"
#include "web/web.h"

// quillon fetch URL [--batch]: the page's lines on stdout; failures as the window reports them.
int RunFetchCli(CliContext& c) {
  CliArgs args(c.args);
  const bool batch = args.TakeFlag("--batch");
  if (!args.UnknownOption().isEmpty()) {
    c.err << "quillon fetch: unknown option " << args.UnknownOption() << "\n";
    return 2;
  }
  if (args.rest().size() != 1 || args.rest().first().trimmed().isEmpty()) {
    c.err << "usage: quillon fetch URL [--batch]\n";
    return 2;
  }
  const int shownBefore = c.app.prompts.DialogsShown();
  c.app.batchLog.Clear();
  const QString url = args.rest().first();
  const QUrl address = QUrl::fromUserInput(url.trimmed());
  if (address.host().isEmpty()) {
    c.err << "quillon fetch: \"" << url << "\" is not a web address; nothing fetched\n";
    return 2;
  }
  QStringList results;
  const RetrieveStatus status = RetrieveResults(c.app, url, results, batch);
  if (status.kind == RetrieveStatus::NotConfigured) {
    c.err << "quillon fetch: " << address.host()
          << " is not one of the configured sites ([Services] in quillon.ini); nothing fetched\n";
    return 1;
  }
  if (status.kind == RetrieveStatus::RedirectRefused) {
    c.err << "quillon fetch: " << url << " redirects to " << status.address.toString()
          << ", which is not one of the configured sites; nothing fetched\n";
    return 1;
  }
  if (status.kind == RetrieveStatus::Cancelled) {
    c.err << "quillon fetch: cancelled; nothing fetched\n";
    return 1;
  }
  for (const QString& line : results) c.out << line << "\n";
  c.out.flush();
  bool failed = status.kind != RetrieveStatus::Ok || c.app.prompts.DialogsShown() > shownBefore;
  if (!c.app.batchLog.isEmpty()) {
    for (const QString& line : c.app.batchLog.lines()) c.err << line << "\n";
    failed = true;
  }
  return failed ? 1 : 0;
}

// quillon check-connection: "Connected", "No Connection" or "Error"; exit 0 only when connected.
int RunCheckConnectionCli(CliContext& c) {
  if (!c.args.isEmpty()) {
    c.err << "usage: quillon check-connection\n";
    return 2;
  }
  const bool connected = CheckConnection(c.app.Web());
  c.out << ConnectionText(c.app.web) << "\n";
  return connected ? 0 : 1;
}

// quillon check-updates: the update check's message.
int RunCheckUpdatesCli(CliContext& c) {
  if (!c.args.isEmpty()) {
    c.err << "usage: quillon check-updates\n";
    return 2;
  }
  const QString r = CheckForUpdates(c.app.Web(), false);
  c.out << r << "\n";
  return r == QLatin1String(kUpdateUnknown) ? 1 : 0;
}

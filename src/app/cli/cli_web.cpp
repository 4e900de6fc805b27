#include "app/cli/cli.h"
#include "web/web.h"

namespace {

// A failed fetch as the window shows it: a message, or in a batch run a line of its log.
void ShowFetchError(CliContext& c, const QString& why, bool batch) {
  const QString text = QString::fromLatin1(kRetrieveErrorPrefix) + why;
  if (batch)
    c.app.batchLog.WriteError(text);
  else
    c.app.prompts.Message(text, QString(), MsgKind::Error);
}

}  // namespace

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
  const ResultOr<FetchedPage> page = FetchPage(MakeRetrieveContext(c.app), url);
  switch (page.kind()) {
    case ErrorKind::Permission:
      c.err << "quillon fetch: " << address.host()
            << " is not one of the configured sites ([Services] in quillon.ini); nothing fetched\n";
      return 1;
    case ErrorKind::Refused:
      c.err << "quillon fetch: " << page.message() << "; nothing fetched\n";
      return 1;
    case ErrorKind::Cancelled:
      c.err << "quillon fetch: cancelled; nothing fetched\n";
      return 1;
    default:
      break;
  }
  if (!page) {
    ShowFetchError(c, page.message(), batch);
  } else {
    // The page came, only its debug copies are missing: it is still printed.
    if (!page->debugCopies) ShowFetchError(c, page->debugCopies.message(), batch);
    for (const QString& line : page->lines) c.out << line << "\n";
    c.out.flush();
  }
  bool failed = !page || c.app.prompts.DialogsShown() > shownBefore;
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

/*
 * Tests the command-line entry point RunCli and its helpers as a user meets them: the help of each
 * command and sub-command, "--" ending the options, the private runtime folder made when
 * XDG_RUNTIME_DIR is unset, the refusal of fetch addresses that are not web addresses, and plain
 * line ends in messages. Each test captures standard output and standard error around RunCli, and
 * most run inside a TempHome. The tests that change the working folder or the environment put them
 * back before they end, so later tests see the old values.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/cli/cli.h"
#include "support/testsupport.h"

// "quillon CMD [SUB] --help" shows the command's usage on standard output,
// ending with a line break, exits 0, and never runs the command itself
// (check-connection would go online, list order would wait for input).
TEST(CommandLine, HelpOfEveryCommandAndSubCommand) {
  TempHome home;
  // "-h" is accepted as well as "--help", and "tag x.mp3 --help" shows help for a file that does
  // not exist instead of reading it.
  const QStringList calls[] = {
      {"titles", "--help"},
      {"titles", "op", "--help"},
      {"titles", "rename-tracks", "-h"},
      {"list", "--help"},
      {"list", "browse", "--help"},
      {"list", "order", "--help"},
      {"match", "close", "--help"},
      {"playlist", "vdj", "--help"},
      {"search", "--help"},
      {"fetch", "--help"},
      {"check-connection", "--help"},
      {"check-updates", "--help"},
      {"tag", "--help"},
      {"tag", "x.mp3", "--help"},
      {"photos", "--help"},
      {"photos", "rename", "--help"},
      {"rules", "show", "--help"},
      {"files", "--help"},
      {"files", "copy", "--help"},
      {"folders", "rename", "--help"},
      {"about", "--help"},
      {"about", "render", "--help"},
  };
  for (const QStringList& call : calls) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = RunCli(call);
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    const QString name = call.join(' ');
    EXPECT_EQ(rc, 0) << name;
    EXPECT_TRUE(out.contains("usage", Qt::CaseInsensitive)) << name << ": " << out.toStdString();
    EXPECT_TRUE(out.contains(call[0])) << name;
    EXPECT_TRUE(out.endsWith('\n')) << name;
    // These texts would come from running check-connection or check-updates, so their absence
    // shows help stopped before the command ran.
    EXPECT_FALSE(out.contains("Connection\n") || out.contains("version information")) << name;
    EXPECT_TRUE(err.isEmpty()) << name << ": " << err.toStdString();
  }
  testing::internal::CaptureStdout();
  // The top-level help lists the sub-commands of files and folders.
  EXPECT_EQ(RunCli({"--help"}), 0);
  const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
  EXPECT_TRUE(out.contains("files copy|move|delete") && out.contains("folders rename")) << out.toStdString();
}

// After "--" every argument is an operand, "--help" and "--x" included.
TEST(CommandLine, DoubleDashEndsTheOptions) {
  TempHome home;
  testing::internal::CaptureStdout();
  // Both arguments after "--" are names to compare, and exact ignores case, so "--help" and
  // "--HELP" match.
  EXPECT_EQ(RunCli({"match", "exact", "--", "--help", "--HELP"}), 0);
  EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStdout()), "Match\n");

  const QString odd = home.WriteFile("--odd.mp3", "x");
  const QString cwd = QDir::currentPath();
  // The relative name "--odd.mp3" resolves against the working folder, which is put back at the
  // end.
  QDir::setCurrent(home.root());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunCli({"files", "delete", "--", "--odd.mp3"}), 0);
  // The output is read only to end the capture.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStderr()), "");
  EXPECT_FALSE(QFileInfo::exists(odd));
  QDir::setCurrent(cwd);

  CliArgs a({"--to", "d", "--flag", "--", "--to", "x", "--flag"});
  EXPECT_TRUE(a.TakeFlag("--flag"));
  EXPECT_EQ(a.Take("--to"), QString("d"));
  // The first TakeFlag consumed the flag, and the copy after "--" is an operand, so a second call
  // finds nothing.
  EXPECT_FALSE(a.TakeFlag("--flag"));
  EXPECT_EQ(a.UnknownOption(), QString());
  // Taken options and their values leave the list; what remains is the operands after "--".
  EXPECT_EQ(a.rest(), QStringList({"--to", "x", "--flag"}));
}

// Without XDG_RUNTIME_DIR, commands get a private runtime folder, so Qt has
// nothing to warn about on every run.
TEST(CommandLine, RuntimeFolderIsPrivateAndQuiet) {
  // The value is saved so it can be put back at the end; an empty saved value means unset, and
  // unset is restored.
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  qunsetenv("XDG_RUNTIME_DIR");
  PrepareCommandEnvironment();
  const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  ASSERT_FALSE(dir.isEmpty());
  const QFileInfo info(dir);
  EXPECT_TRUE(info.isDir());
  EXPECT_EQ(info.ownerId(), ::getuid());
  const auto others =
      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  // No group or other permission bits at all, while the owner has read, write and execute.
  EXPECT_EQ(info.permissions() & others, QFile::Permissions());
  EXPECT_TRUE(info.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // Static because the handler is a lambda without captures, which can be converted to the
  // function pointer qInstallMessageHandler takes.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler old =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { warnings << m; });
  // Asking for the runtime location is the call that would warn about a missing or open runtime
  // folder.
  QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  qInstallMessageHandler(old);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
  if (saved.isEmpty())
    qunsetenv("XDG_RUNTIME_DIR");
  else
    qputenv("XDG_RUNTIME_DIR", saved);
}

// Text that is no web address is refused as such, not blamed on the site list.
TEST(CommandLine, FetchRefusesWhatIsNoWebAddress) {
  TempHome home;
  const struct {
    const char* url;
    const char* err;
  } cases[] = {
      {"not a url", "quillon fetch: \"not a url\" is not a web address; nothing fetched\n"},
      {"file:///etc/passwd", "quillon fetch: \"file:///etc/passwd\" is not a web address; nothing fetched\n"},
      {"", "usage: quillon fetch URL [--batch]\n"},  // no address at all is a wrong call
      {"  ", "usage: quillon fetch URL [--batch]\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    const int rc = RunCli({"fetch", c.url});
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(rc, 2) << c.url;
    EXPECT_EQ(err, c.err) << c.url;
  }
}

// Messages break lines with CR; on a console each line must stay readable.
TEST(CommandLine, MessagesUsePlainLineEnds) {
  TempHome home;
  const QString a = home.WriteFile("p/a.jpg", "x");
  const QString b = home.WriteFile("p/b.jpg", "x");
  testing::internal::CaptureStderr();
  // Starting at 9999 with two files fails with exit code 1, and its message shows the lines broken
  // with plain newlines instead of CR.
  EXPECT_EQ(RunCli({"photos", "rename", "--no-backup", "--start", "9999", a, b}), 1);
  const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_FALSE(err.contains(u'\r'));
  EXPECT_TRUE(err.contains("greater than 9999.\nChange the Start value")) << err.toStdString();
}

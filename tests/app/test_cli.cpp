#include <gtest/gtest.h>

#include "app/cli/cli.h"
#include "support/testsupport.h"

// "quillon CMD --help" shows the command's usage on standard output and exits
// 0, and never runs the command itself (check-connection would go online).
TEST(CommandLine, HelpOfEveryCommand) {
  TempHome home;
  for (const char* name : {"titles", "list", "match", "playlist", "search", "fetch", "check-connection",
                           "check-updates", "tag", "photos", "rules"}) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = RunCli({name, "--help"});
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(rc, 0) << name;
    EXPECT_TRUE(out.contains("usage", Qt::CaseInsensitive)) << name << ": " << out.toStdString();
    EXPECT_TRUE(out.contains(name)) << name;
    EXPECT_FALSE(out.contains("Connection\n") || out.contains("version information")) << name;
    EXPECT_FALSE(err.contains("unknown")) << name << ": " << err.toStdString();
  }
}

// Text that is no web address is refused as such, not blamed on the site list.
TEST(CommandLine, FetchRefusesWhatIsNoWebAddress) {
  TempHome home;
  for (const char* url : {"not a url", "file:///etc/passwd", "", "  "}) {
    testing::internal::CaptureStderr();
    const int rc = RunCli({"fetch", url});
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(rc, 2) << url;
    EXPECT_FALSE(err.contains("configured sites")) << url << ": " << err.toStdString();
    EXPECT_TRUE(err.contains("not a web address") || err.contains("usage")) << url << ": " << err.toStdString();
  }
}

// Messages break lines with CR; on a console each line must stay readable.
TEST(CommandLine, MessagesUsePlainLineEnds) {
  TempHome home;
  const QString a = home.WriteFile("p/a.jpg", "x");
  const QString b = home.WriteFile("p/b.jpg", "x");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunCli({"photos", "rename", "--no-backup", "--start", "9999", a, b}), 1);
  const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_FALSE(err.contains(u'\r'));
  EXPECT_TRUE(err.contains("greater than 9999.\nChange the Start value")) << err.toStdString();
}

/*
 * Checks Result and ResultOr. Each errno is mapped to an ErrorKind and keeps its number and system
 * text. A failure stays a failure even when it is given ErrorKind::None or an empty message. A
 * ResultOr counts as ok only when it holds a value.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "core/result.h"

TEST(Result, SystemErrorsKeepTheirNumberTextAndKind) {
  struct Case {
    int error;
    ErrorKind kind;
  };
  // Several numbers share a kind: EACCES and EROFS are both Permission, ENOSPC and EDQUOT are both
  // NoSpace, and EIO, which has no kind of its own, falls to Other.
  const Case cases[] = {
      {ENOENT, ErrorKind::NotFound},          {EEXIST, ErrorKind::Exists},  {EACCES, ErrorKind::Permission},
      {EROFS, ErrorKind::Permission},         {ENOSPC, ErrorKind::NoSpace}, {EDQUOT, ErrorKind::NoSpace},
      {ENAMETOOLONG, ErrorKind::NameTooLong}, {EINVAL, ErrorKind::Invalid}, {EIO, ErrorKind::Other}};
  for (const Case& c : cases) {
    const Result r = Result::FromErrno(c.error);
    EXPECT_FALSE(r.ok()) << c.error;
    EXPECT_EQ(r.kind(), c.kind) << c.error;
    EXPECT_EQ(r.systemError(), c.error);
  }
  EXPECT_EQ(Result::FromErrno(ENOSPC).message(), "No space left on device");
}

TEST(Result, AFailureIsNeverSuccess) {
  EXPECT_TRUE(Result::Ok().ok());
  EXPECT_TRUE(Result::Ok().message().isEmpty());
  const Result none = Result::Fail(ErrorKind::None, "odd");
  EXPECT_FALSE(none.ok());
  // ErrorKind::None on a failure is reported as Other, so kind() never looks like success on a
  // failed result.
  EXPECT_EQ(none.kind(), ErrorKind::Other);
  EXPECT_FALSE(Result::Fail(QString()).ok());
  EXPECT_EQ(Result::Fail("Refused").systemError(), 0);
}

TEST(Result, ValueOrError) {
  const ResultOr<QString> value = QString("page");
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(*value, "page");
  EXPECT_TRUE(value.error().ok());

  const ResultOr<QString> failed = Result::Fail(ErrorKind::Network, "No answer");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.kind(), ErrorKind::Network);
  EXPECT_EQ(failed.message(), "No answer");

  // An Ok result carries no value: it must not pass for one.
  const ResultOr<int> empty = Result::Ok();
  // Assigning Ok gives a ResultOr with no error and also no value, and ok() is still false.
  EXPECT_FALSE(empty.ok());
}

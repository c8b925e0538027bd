/*
 * Checks that a Result holds either its value or a failure reason, and that a default Status is ok
 * while a failed one is false and keeps its reason.
 */
#include "base/Result.h"

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using orv::Result;

TEST(Result, HoldsValueOrReason)
{
    Result<int> good = 42;
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 42);

    Result<int> bad = orv::fail("disk full");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.reason(), "disk full");

    orv::Status done;
    EXPECT_TRUE(done.ok());
    orv::Status refused = orv::fail("no device");
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(bool(refused));
    EXPECT_EQ(refused.reason(), "no device");
}

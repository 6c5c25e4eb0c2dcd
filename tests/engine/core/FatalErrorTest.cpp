#include "engine/core/FatalError.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

TEST(FatalErrorDeathTest, ReportsTheFormattedMessageAndExitsNonZero) {
  EXPECT_EXIT(zyn::FatalError("Can't open file %s\n", "missing.drm"), testing::ExitedWithCode(1),
              "Fatal error: Can't open file missing.drm");
}

TEST(FatalErrorDeathTest, CutsAnOverlongMessageInsteadOfOverrunning) {
  const std::string longText(5000, 'x');
  auto reportLength = [](const char* message) {
    fprintf(stderr, "length=%zu\n", strlen(message));
    _exit(3);
  };
  EXPECT_EXIT(
      {
        zyn::SetFatalErrorHandler(reportLength);
        zyn::FatalError("%s", longText.c_str());
      },
      testing::ExitedWithCode(3), "length=2047");
}

}  // namespace

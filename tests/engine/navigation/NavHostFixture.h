#pragma once
// The navigation host made afresh for each test (without module registration unless the
// test asks), its world started, and the middleware ended afterwards.

#include <gtest/gtest.h>

#include "bfx/runtime/system/SystemContext.h"
#include "engine/navigation/host/NavHost.h"

namespace test {

class NavHostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    bfx::DestroySystem();
    zyn::NavHost::Create(nullptr);
    zyn::NavHost::FinishStartup();
  }
  void TearDown() override { bfx::DestroySystem(); }
};

}  // namespace test

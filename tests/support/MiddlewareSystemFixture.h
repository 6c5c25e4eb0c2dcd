#pragma once
// A fresh middleware context over a block of its own for each test, ended afterwards.

#include <gtest/gtest.h>

#include <vector>

#include "bfx/runtime/system/SystemContext.h"

namespace test {

class MiddlewareSystemFixture : public ::testing::Test {
 protected:
  static constexpr size_t kBlockSize = 1u << 20;

  void SetUp() override { Create(bfx::SystemParams{}); }
  void TearDown() override { bfx::DestroySystem(); }

  void Create(const bfx::SystemParams& params) {
    bfx::DestroySystem();
    block_.assign(kBlockSize / 8, 0);
    bfx::CreateSystem(block_.data(), kBlockSize, params, nullptr);
  }

 private:
  std::vector<uint64_t> block_;
};

}  // namespace test

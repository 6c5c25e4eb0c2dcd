#pragma once
// A fresh middleware context over a block of its own for each test, ended afterwards.

#include <gtest/gtest.h>

#include <cstdint>

#include "bfx/runtime/system/SystemContext.h"
#include "engine/core/memory/MemorySystem.h"

namespace test {

class MiddlewareSystemFixture : public ::testing::Test {
 protected:
  static constexpr size_t kBlockSize = 1u << 20;

  void SetUp() override { Create(bfx::SystemParams{}); }
  void TearDown() override {
    bfx::DestroySystem();
    FreeBlock();
  }

  void Create(const bfx::SystemParams& params) {
    bfx::DestroySystem();
    FreeBlock();
    // The game heap, as the host's block: the middleware writes addresses of its records
    // into 32-bit words of loaded areas, which hold low addresses in every build, the
    // ThreadSanitizer one without the replaced global new included.
    block_ = zyn::GameHeap().AllocAligned(alignof(uint64_t), kBlockSize, zyn::kMemMisc);
    bfx::CreateSystem(block_, kBlockSize, params, nullptr);
  }

 private:
  void FreeBlock() {
    if (block_ != nullptr) zyn::GameHeap().Free(block_);
    block_ = nullptr;
  }

  void* block_ = nullptr;
};

}  // namespace test

#pragma once
// A fresh middleware context over a block of its own, ended afterwards: for each test of a
// fixture, or for one scope.
//
//   ::test::ScopedMiddlewareSystem middleware(params);   // bfx::RegisterPlanner(); bfx::Start(); ...

#include <gtest/gtest.h>

#include <cstdint>

#include "bfx/runtime/system/SystemContext.h"
#include "engine/core/memory/MemorySystem.h"

namespace test {

class ScopedMiddlewareSystem {
 public:
  static constexpr size_t kBlockSize = 1u << 20;

  ScopedMiddlewareSystem() = default;
  explicit ScopedMiddlewareSystem(const bfx::SystemParams& params) { Create(params); }
  ~ScopedMiddlewareSystem() { End(); }
  ScopedMiddlewareSystem(const ScopedMiddlewareSystem&) = delete;
  ScopedMiddlewareSystem& operator=(const ScopedMiddlewareSystem&) = delete;

  /// Ends any context, then makes one with the parameters.
  void Create(const bfx::SystemParams& params) {
    End();
    // The game heap, as the host's block: the middleware writes addresses of its records
    // into 32-bit words of loaded areas, which hold low addresses in every build, the
    // ThreadSanitizer one without the replaced global new included.
    block_ = zyn::GameHeap().AllocAligned(alignof(uint64_t), kBlockSize, zyn::kMemMisc);
    bfx::CreateSystem(block_, kBlockSize, params, nullptr);
  }
  void End() {
    bfx::DestroySystem();
    if (block_ != nullptr) zyn::GameHeap().Free(block_);
    block_ = nullptr;
  }

 private:
  void* block_ = nullptr;
};

class MiddlewareSystemFixture : public ::testing::Test {
 protected:
  void SetUp() override { Create(bfx::SystemParams{}); }
  void TearDown() override { system_.End(); }

  void Create(const bfx::SystemParams& params) { system_.Create(params); }

 private:
  ScopedMiddlewareSystem system_;
};

}  // namespace test

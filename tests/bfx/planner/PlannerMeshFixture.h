#pragma once
// A middleware context with the planner registered, the world started at the host's unit
// length and multicore off, and the helpers the mesh tests share: images written from
// navigation sources, added and removed through the runtime, the warnings the planner
// logged, and the areas of a placed tile.

#include <gtest/gtest.h>

#include <string>
#include <cstring>
#include <vector>

#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/mesh/AreaBlock.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/debug/LogDevice.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/resources/Resources.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/support/MiddlewareSystemFixture.h"
#include "tools/packer/navigation/NavMeshWriter.h"

namespace test {

class RecordingWarnings final : public bfx::LogDevice {
 public:
  void Write(const char* text, size_t) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

class PlannerMeshFixture : public MiddlewareSystemFixture {
 protected:
  static constexpr float kUnitLength = 200.0f;
  // The mesh resource's offset in an image of one planner chunk: image and chunk headers.
  static constexpr size_t kMeshInImage = sizeof(bfx::ImageHeader) + sizeof(bfx::ChunkHeader);

  void SetUp() override {
    bfx::SystemParams params;
    params.worldScale = kUnitLength;
    Create(params);
    bfx::RegisterPlanner();
    RegisterModules();
    bfx::Start();
    bfx::g_system->multicore->SetMulticore(false);
    bfx::SetWarningLog(&warnings_);
  }

  /// Further modules a fixture registers before the world starts.
  virtual void RegisterModules() {}

  static packer::NavMeshSource Source(const std::string& text) {
    packer::NavMeshSource mesh;
    std::string error;
    EXPECT_TRUE(packer::ParseNavMeshSource(text, "test.nav.txt", &mesh, &error)) << error;
    return mesh;
  }
  /// An image of one planner chunk holding `mesh` (a mesh resource in its own order).
  static std::vector<uint8_t> ImageOf(const std::vector<uint8_t>& mesh, packer::WordOrder order) {
    return packer::WriteNavImage({{bfx::kPlannerChunkId, 0, mesh}}, order);
  }
  /// Adds an image the fixture keeps alive until the context has ended.
  bfx::ResourceHandle Add(const std::vector<uint8_t>& image, const bfx::PlacementRecord& placement = {}) {
    images_.emplace_back(image);
    bfx::ResourceHandle handle;
    bfx::AddResource(&handle, images_.back().data(), images_.back().size(), placement);
    return handle;
  }
  uint8_t* LastMesh() { return images_.back().data() + kMeshInImage; }

  static bfx::Planner& DefaultPlanner() { return *bfx::GetPlanner(bfx::GetDefaultSpace()); }
  static bfx::PlannerLayer* Layer(uint32_t index) { return DefaultPlanner().GetLayer(index); }
  static std::vector<bfx::Area*> AreasOf(const bfx::NavTile& tile) {
    std::vector<bfx::Area*> areas;
    for (bfx::Area* a = bfx::FirstArea(tile.chunk); a != bfx::AreaBlockEnd(tile.chunk); a = bfx::NextArea(a)) {
      areas.push_back(a);
    }
    return areas;
  }

  RecordingWarnings warnings_;

 private:
  // An image's bytes in a game-heap block: loading writes their addresses into 32-bit words,
  // which hold low addresses in every build, the ThreadSanitizer one without the replaced
  // global new included.
  class LowImage {
   public:
    explicit LowImage(const std::vector<uint8_t>& image)
        : size_(image.size()), bytes_(static_cast<uint8_t*>(zyn::GameHeap().Alloc(size_ == 0 ? 1 : size_, zyn::kMemMisc))) {
      if (size_ != 0) std::memcpy(bytes_, image.data(), size_);
    }
    LowImage(LowImage&& other) noexcept : size_(other.size_), bytes_(other.bytes_) { other.bytes_ = nullptr; }
    LowImage(const LowImage&) = delete;
    LowImage& operator=(const LowImage&) = delete;
    LowImage& operator=(LowImage&&) = delete;
    ~LowImage() { zyn::GameHeap().Free(bytes_); }
    uint8_t* data() { return bytes_; }
    size_t size() const { return size_; }

   private:
    size_t size_;
    uint8_t* bytes_;
  };
  std::vector<LowImage> images_;  // outlive the context, which may still point into them
};

}  // namespace test

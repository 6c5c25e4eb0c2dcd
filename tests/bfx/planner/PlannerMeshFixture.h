#pragma once
// A middleware context with the planner registered, the world started at the host's unit
// length and multicore off, and the helpers the mesh tests share: images written from
// navigation sources, added and removed through the runtime, the warnings the planner
// logged, and the areas of a placed tile.

#include <gtest/gtest.h>

#include <string>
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
    bfx::Start();
    bfx::g_system->multicore->SetMulticore(false);
    bfx::SetWarningLog(&warnings_);
  }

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
  bfx::ResourceHandle Add(std::vector<uint8_t> image, const bfx::PlacementRecord& placement = {}) {
    images_.push_back(std::move(image));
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
  std::vector<std::vector<uint8_t>> images_;  // outlive the context, which may still point into them
};

}  // namespace test

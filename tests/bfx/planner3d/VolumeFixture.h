#pragma once
// A middleware context at unit length 1 with the volume planner registered and multicore off,
// and the helpers the volume tests share: chunk images written from volume sets, added and
// removed through the runtime, and the default space's volumes by set and index.

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "bfx/planner3d/planner/Planner3D.h"
#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/runtime/debug/LogDevice.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/resources/Resources.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "tests/support/MiddlewareSystemFixture.h"
#include "tools/packer/navigation/NavVolumeWriter.h"

namespace test {

class VolumeWarnings final : public bfx::LogDevice {
 public:
  void Write(const char* text, size_t) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

class VolumeFixture : public MiddlewareSystemFixture {
 protected:
  static constexpr uint32_t kAll = 0xFFFFFFFFu;

  void SetUp() override {
    bfx::SystemParams params;
    params.worldScale = 1.0f;
    Create(params);
    bfx::RegisterPlanner3D();
    RegisterModules();
    bfx::Start();
    bfx::g_system->multicore->SetMulticore(false);
    bfx::SetWarningLog(&warnings_);
  }

  /// Further modules a fixture registers before the world starts.
  virtual void RegisterModules() {}

  /// Adds an image of one volume chunk holding `sets`; the image lives until the context ends.
  bfx::ResourceHandle AddSets(const std::vector<packer::NavVolumeSetSource>& sets,
                              packer::WordOrder order = packer::WordOrder::kLittle,
                              const bfx::PlacementRecord& placement = {}) {
    return AddBody(packer::WriteVolumeChunk(sets, order), order, placement);
  }
  bfx::ResourceHandle AddBody(const std::vector<uint8_t>& body, packer::WordOrder order = packer::WordOrder::kLittle,
                              const bfx::PlacementRecord& placement = {}) {
    images_.push_back(packer::WriteNavImage({{bfx::kPlanner3DChunkId, 0, body}}, order));
    bfx::ResourceHandle handle;
    bfx::AddResource(&handle, images_.back().data(), images_.back().size(), placement);
    return handle;
  }
  static packer::NavVolumeSetSource SetOf(std::vector<packer::NavVolumeSource> volumes) { return {std::move(volumes)}; }
  static packer::NavVolumeSource Box(float x0, float y0, float z0, float x1, float y1, float z1, uint32_t mask = kAll) {
    return packer::BoxVolume({x0, y0, z0}, {x1, y1, z1}, mask);
  }

  static bfx::Planner3D& Planner() { return *bfx::GetPlanner3D(bfx::GetDefaultSpace()); }
  static bfx::Volume* VolumeAt(int32_t set, int32_t index) { return Planner().GetSets()[set]->volumes[index]; }
  static int32_t PortalsTo(const bfx::Volume* from, const bfx::Volume* to) {
    int32_t count = 0;
    for (const bfx::VolumePortalLink& link : from->portals) count += link.portal->Other(from) == to ? 1 : 0;
    return count;
  }

  VolumeWarnings warnings_;

 private:
  std::list<std::vector<uint8_t>> images_;
};

}  // namespace test

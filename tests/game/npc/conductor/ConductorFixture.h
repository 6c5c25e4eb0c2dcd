#pragma once
// The battle conductor with a set clock, a few instances and settings packed by the packer's
// writer: each test states the settings it needs and drives the clock.
//
//   ConductorTest: conductor.SetSettings(Use(source)); shell.now += 500;
//   zyn::Instance& squad = Add(11, {0, 0, 0, 0});
//   Forget(squad);   // its handle goes stale

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/collision/PlannerObstacles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/BattleConductor.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/SettableShell.h"
#include "tools/packer/ConductorSettingsWriter.h"

namespace test {

/// Settings packed by the packer's writer, in words like design data.
struct PackedConductorSettings {
  explicit PackedConductorSettings(const packer::ConductorSettingsSource& source) {
    const std::vector<uint8_t> bytes = packer::WriteConductorSettings(source);
    size = static_cast<uint32_t>(bytes.size());
    words.resize((bytes.size() + 3) / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
  }
  ConductorSettingsBlock& Block() { return *reinterpret_cast<ConductorSettingsBlock*>(words.data()); }
  bool Check() const { return CheckConductorSettings(words.data(), size, nullptr); }
  void MakeCurrent() const { BattleConductor::Get().SetSettings(words.data(), size); }
  std::vector<uint32_t> words;
  uint32_t size = 0;
};

/// Channels 3 (2 s, global 0.5 s, linked 4 and the bad key 40), 4 (1 s) and 5 (shared, 3 s);
/// two active claimants.
inline packer::ConductorSettingsSource Channels() {
  packer::ConductorSettingsSource source;
  source.maxActive = 2;
  source.channels.push_back({3, 0, 2.0f, 0.5f, {4, 40}});
  source.channels.push_back({4, 0, 1.0f, 0.0f, {}});
  source.channels.push_back({5, CooldownChannelDef::kShared, 3.0f, 0.0f, {}});
  return source;
}

/// Records the box placements of danger zones; makes glues while `makes` is set.
class RecordingObstacles final : public zyn::PlannerObstacles {
 public:
  zyn::NavAgentGlue* CreateGlue(zyn::Instance&) override { return nullptr; }
  zyn::NavAgentGlue* CreateBoxGlue() override { return makes ? new zyn::NavAgentGlue : nullptr; }
  void RegisterObstacle(zyn::NavAgentGlue&, zyn::Instance&, const zyn::CollideObstacleDesc&, uint16_t) override {}
  void RegisterRepulsor(zyn::NavAgentGlue&, zyn::Instance&, const zyn::CollideObstacleDesc&, uint16_t) override {}
  void UpdateObstacle(zyn::NavAgentGlue&, zyn::Instance&) override {}
  void PlaceBoxObstacle(zyn::NavAgentGlue&, const zyn::Vector3& centre, const zyn::Euler& angles,
                        const zyn::Vector3& halfExtents, const zyn::NavObstacleSetup* setup, uint32_t classMask) override {
    placed.push_back({centre, angles, halfExtents, classMask, setup != nullptr ? setup->penalty : 0});
  }
  void ReleaseGlue(zyn::NavAgentGlue* glue) override {
    delete glue;
    ++released;
  }
  struct Placement {
    zyn::Vector3 centre;
    zyn::Euler angles;
    zyn::Vector3 halfExtents;
    uint32_t classMask;
    int32_t kind;  ///< the set-up's first word
  };
  bool makes = true;
  std::vector<Placement> placed;
  uint32_t released = 0;
};

class ConductorTest : public ::testing::Test {
 protected:
  ConductorTest() { conductor.Reset(); }
  ~ConductorTest() override { conductor.Reset(); }

  zyn::Instance& Add(uint32_t uniqueId, const zyn::Vector3& position = {0, 0, 0, 0}) {
    zyn::Instance& instance = instances.Add(uniqueId);
    instance.position = position;
    return instance;
  }
  static void Forget(zyn::Instance& instance) {
    zyn::ObjectComponentTable().Remove(zyn::GetObjectComponent(&instance));
    zyn::FreeInstanceSlot(instance.handle.slotIndex);
  }

  /// Packs the source and makes it the conductor's settings (kept for the test's length).
  void Use(const packer::ConductorSettingsSource& source) {
    settings_ = std::make_unique<PackedConductorSettings>(source);
    settings_->MakeCurrent();
  }

  const CooldownChannel& Channel(zyn::Instance& object, int32_t key) {
    return conductor.RecordAt(static_cast<uint32_t>(conductor.FindRecord(&object))).channels[key];
  }

  SettableShell shell{10000};
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), shell};
  InstanceWorld instances;
  BattleConductor& conductor = BattleConductor::Get();

 private:
  std::unique_ptr<PackedConductorSettings> settings_;
};

}  // namespace test

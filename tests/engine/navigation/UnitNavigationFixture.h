#pragma once
// A planner over a 2,000 x 2,000 ground of 500-unit cells and a unit whose navigation comes
// from unit-source lines (packed as the packer writes them, placed as the loader leaves them
// in a game-heap block, so its address words fit in every build), filed in a stream-unit
// slot; the unit's navigation is released after each test.
//
//   Load("navlink 0 -1 250,250,0* 1750,250,0");
//   zyn::ActivateUnitNavigation(Unit(), -1);

#include <memory>
#include <sstream>
#include <string>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "engine/navigation/UnitNavigation.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace test {

class UnitNavigationFixture : public PlannerMeshFixture {
 protected:
  static constexpr int kSlot = 5;
  static constexpr int32_t kUnitId = 41;
  static constexpr const char* kGround = "tile layer 0 unit 200 clearance 40\ngrid 0 0 0 4 4 500\n";

  void TearDown() override {
    if (slot_ != nullptr) {
      zyn::ReleaseUnitNavigation(*slot_, true);
      *slot_ = zyn::StreamUnit{};
    }
    PlannerMeshFixture::TearDown();
  }

  /// The unit from source lines; a `navmesh` line takes the ground. `intros` placements give
  /// object indices something to name.
  zyn::StreamUnit& Load(const std::string& lines, int intros = 0) {
    packer::UnitSource unit;
    unit.unitId = kUnitId;
    for (int i = 0; i < intros; ++i) {
      packer::IntroSource intro;
      intro.uniqueId = 9000 + static_cast<uint32_t>(i);
      unit.intros.push_back(intro);
    }
    std::istringstream text(lines);
    std::string line;
    while (std::getline(text, line)) {
      std::istringstream tokens(line);
      std::string key, problem;
      bool handled = false;
      if (!(tokens >> key)) continue;
      EXPECT_TRUE(packer::ReadUnitNavigationLine(key, tokens, &unit.navigation, &handled, &problem) && handled)
          << line << ": " << problem;
    }
    for (packer::NavMeshFileSource& mesh : unit.navigation.meshes)
      mesh.image = packer::WriteNavMeshImage(Source(kGround), packer::WordOrder::kLittle);
    placed_ = std::make_unique<LowPlacedLayout>(packer::LayOutUnitData(unit));
    data_ = placed_->As<zyn::UnitData>(0);
    data_->unitId = kUnitId;
    slot_ = &zyn::GetStreamUnits()[kSlot];
    *slot_ = zyn::StreamUnit{};
    slot_->unitId = kUnitId;
    slot_->state = zyn::StreamUnit::kLoaded;
    slot_->unitData = data_;
    slot_->unitDataSize = static_cast<uint32_t>(placed_->size());
    return *slot_;
  }
  zyn::StreamUnit& Unit() { return *slot_; }
  zyn::UnitNavigationData& Navigation() { return *data_->contents->navigation.Get(); }
  zyn::LinkMarkupRecord& LinkRecord(uint32_t i) { return *Navigation().links.Get()[i].Get(); }
  const zyn::ObstacleMarkupRecord* ObstacleRecord(uint32_t i) { return &Navigation().obstacles.Get()[i]; }
  /// The unit check's reason, empty when it fits.
  std::string Check() const {
    char reason[160] = {};
    return zyn::CheckUnitData(data_, {placed_->data(), static_cast<uint32_t>(placed_->size())}, reason, sizeof reason)
               ? std::string()
               : std::string(reason);
  }

 private:
  std::unique_ptr<LowPlacedLayout> placed_;
  zyn::UnitData* data_ = nullptr;
  zyn::StreamUnit* slot_ = nullptr;
};

}  // namespace test

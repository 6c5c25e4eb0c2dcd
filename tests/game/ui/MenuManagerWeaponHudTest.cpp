// The menu manager's weapon HUD over the player: the reticle takes her depth and the shoot-through
// upgrades her traits give, the ammunition counter her alternate-fire upgrades and health warning.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/hud/HudAimCounters.h"
#include "game/ui/hud/HudWeaponTraits.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/hud/GainedTraits.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace weapon_hud_test {

constexpr uint32_t kLocalId = 9;
// The trait numbers the list gives the entries.
constexpr uint16_t kBowShootThrough = 99, kHandgunShootThrough = 98, kBowAltFire = 97;

class WeaponHudTest : public MenuManagerFixture {
 protected:
  WeaponHudTest() {
    packer::GlobalUiInfoSource source;
    source.traitNumbers.assign(201, kGlobalUiNoTrait);
    source.traitNumbers[kHudTraitBowShootThrough] = kBowShootThrough;
    source.traitNumbers[kHudTraitHandgunShootThrough] = kHandgunShootThrough;
    source.traitNumbers[kHudTraitBowAltFire] = kBowAltFire;
    info_ = std::make_unique<::test::PlacedLayout>(packer::GlobalUiInfoRecord(source));
    GlobalUiInfo::SetCurrent(GlobalUiInfo(info_->data(), static_cast<uint32_t>(info_->size())));
    instance_.uniqueId = kLocalId;
    instance_.flags = Instance::kPlayerFlag;
    local_.instance = &instance_;
    movieBodies_[kHudMovieReticle] = "clip _root.r_mc\nclip _root.r_mc.shoot_thru_mc\nclip _global\n";
    movieBodies_[kHudMovieAmmoCounter] =
        "clip _root.ac_mc\nclip _root.ac_mc.alt_fire_icon_bow_mc\nclip _root.ac_mc.health_warning_mc\n"
        "label rested 5\n";
    DefineMovies({kHudMovieReticle, kHudMovieAmmoCounter});
    record_.playerInstanceId = kLocalId;
    record_.player = &local_;
  }
  ~WeaponHudTest() override {
    menus_.ResetHudRecord(record_);
    GlobalUiInfo::SetCurrent(GlobalUiInfo());
  }
  double Number(IScaleformMovieInstance* movie, const char* path) {
    flashkit::Value value;
    movie->GetVariable(&value, path, "");
    return value.GetNumber();
  }

  std::unique_ptr<::test::PlacedLayout> info_;
  zyntest::GainedTraits players_;
  ScopedService<PlayerNeighbour> usePlayers_{PlayerNeighbourSlot(), players_};
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> useMatch_{UiMatchServicesSlot(), match_};
  Instance instance_;
  Player local_;
  HudPlayerRecord& record_ = menus_.GetPlayerHud(kLocalId);
};

TEST_F(WeaponHudTest, TheReticleTakesHerDepthAndTheShootThroughHerTraitsGive) {
  menus_.UpdateReticle(kLocalId, {"bow", 10.0f, 0, 1.0f, false});  // no reticle: nothing
  IScaleformMovieInstance* reticle = menus_.LoadPlayerMovie(kHudMovieReticle, nullptr, 0);
  record_.reticle = reticle->Id();
  local_.reticleDepth = 0.75f;
  players_.held = {kBowShootThrough};
  struct Case {
    const char* type;
    double alpha;
  };
  for (const Case& c : {Case{"bow", 100}, Case{"handgun", 0}, Case{"machinegun", 0}}) {
    menus_.UpdateReticle(kLocalId, {c.type, 10.0f, 0, 1.0f, false});
    EXPECT_EQ(Number(reticle, "_root.r_mc.shoot_thru_mc._alpha"), c.alpha) << c.type;
  }
  EXPECT_FLOAT_EQ(Full(reticle)->Depth(), 0.75f);
  players_.held = {kHandgunShootThrough};
  menus_.UpdateReticle(kLocalId, {"handgun", 10.0f, 0, 1.0f, false});
  EXPECT_EQ(Number(reticle, "_root.r_mc.shoot_thru_mc._alpha"), 100);
}

TEST_F(WeaponHudTest, TheCounterShowsHerAltFireUpgradeOfflineAndTheHealthWarningWithoutARestedItem) {
  const AmmoCounterValues bow{"arrow_normal", 1, 9, 0, 3, 1, -1, -1};
  const uint64_t before = GetHudAimCounters().ammoUpdates;
  menus_.UpdateAmmoCounter(kLocalId, bow);  // no counter: nothing
  EXPECT_EQ(GetHudAimCounters().ammoUpdates, before);
  IScaleformMovieInstance* counter = menus_.LoadPlayerMovie(kHudMovieAmmoCounter, nullptr, 0);
  record_.ammoCounter = counter->Id();
  menus_.BoundAmmoCounter(record_).ammoShown = true;
  players_.held = {kBowAltFire};
  menus_.UpdateAmmoCounter(kLocalId, bow);
  EXPECT_EQ(GetHudAimCounters().ammoUpdates, before + 1);
  EXPECT_EQ(Number(counter, "_root.ac_mc.alt_fire_icon_bow_mc._alpha"), 100);
  EXPECT_EQ(Full(counter)->View()->ClipFrame("_root.ac_mc.health_warning_mc"), 1u) << "she has no injury state";

  match_.online = true;  // online the bow's icon stays hidden
  menus_.BoundAmmoCounter(record_).ammoDirty = true;
  menus_.UpdateAmmoCounter(kLocalId, bow);
  EXPECT_EQ(Number(counter, "_root.ac_mc.alt_fire_icon_bow_mc._alpha"), 0);

  menus_.RefreshAmmoCounter(kLocalId);  // no inventory: nothing gathered
  EXPECT_EQ(GetHudAimCounters().ammoUpdates, before + 2);
}

}  // namespace weapon_hud_test
}  // namespace zyn::test

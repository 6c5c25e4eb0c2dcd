// The menu manager's weapon HUD over the player: the reticle takes her depth and the shoot-through
// upgrades her traits give, the ammunition counter her alternate-fire upgrades and health warning.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/components/weapons/WeaponParts.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuPlayerHudService.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/hud/HudAimCounters.h"
#include "game/ui/hud/HudAimTargets.h"
#include "game/ui/hud/HudWeaponCharge.h"
#include "game/ui/hud/HudReticleSpread.h"
#include "game/ui/hud/HudWeaponTraits.h"
#include "game/ui/hud/HudWeaponTypes.h"
#include "tests/game/ui/HudEventRecorders.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "engine/core/hash/NameHash.h"
#include "tests/game/ui/hud/ArmedHero.h"
#include "tests/game/ui/hud/GainedTraits.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace weapon_hud_test {

// The instance's unique id, the HUD record's player id and the id passed to the menu calls must
// all be this value, as the manager finds the record by it.
constexpr uint32_t kLocalId = 9;
// The trait numbers the list gives the entries.
constexpr uint16_t kBowShootThrough = 99, kHandgunShootThrough = 98, kBowAltFire = 97;

// Links a bare Player and its Instance to one HUD record of the menu manager and puts fakes in
// place of the player, match and game services. The constructor only defines the movies. A test
// then either loads one itself and writes its id into the record, or lets the manager open it.
class WeaponHudTest : public MenuManagerFixture {
 protected:
  WeaponHudTest() {
    packer::GlobalUiInfoSource source;
    // All 201 entries start as "no trait", so only the three set below can match a trait she
    // holds. A new test for another upgrade needs its own number here.
    source.traitNumbers.assign(201, kGlobalUiNoTrait);
    source.traitNumbers[kHudTraitBowShootThrough] = kBowShootThrough;
    source.traitNumbers[kHudTraitHandgunShootThrough] = kHandgunShootThrough;
    source.traitNumbers[kHudTraitBowAltFire] = kBowAltFire;
    // The record's bytes stay in a member for the whole test, and the destructor puts an empty
    // GlobalUiInfo in place before that member goes.
    info_ = std::make_unique<::test::PlacedLayout>(packer::GlobalUiInfoRecord(source));
    GlobalUiInfo::SetCurrent(GlobalUiInfo(info_->data(), static_cast<uint32_t>(info_->size())));
    instance_.uniqueId = kLocalId;
    instance_.flags = Instance::kPlayerFlag;
    local_.instance = &instance_;
    // The bodies are filled in before DefineMovies runs. They list the clip paths the tests read
    // back, so a test that reads a further clip has to add its path here.
    movieBodies_[kHudMovieReticle] =
        "clip _root.r_mc\nclip _root.r_mc.shoot_thru_mc\nclip _root.r_mc.reticule_surround\nclip _global\n";
    // The label "rested" stands at 5 on the warning clip, while the tests expect frame 1, so a
    // jump to the label would show as a different frame.
    movieBodies_[kHudMovieAmmoCounter] =
        "clip _root.ac_mc\nclip _root.ac_mc.alt_fire_icon_bow_mc\nclip _root.ac_mc.health_warning_mc\n"
        "clip _root.ac_mc.light_leak_mc\nclip _root.ac_mc.weapon_info_mc.ammo_total\nlabel rested 5\n";
    DefineMovies({kHudMovieReticle, kHudMovieAmmoCounter, kHudMovieReload, kHudMovieWeaponSelect});
    // From here the manager's record points at members of this test, which the destructor has to
    // undo.
    record_.playerInstanceId = kLocalId;
    record_.player = &local_;
  }
  // The body runs before any member is destroyed, so the record lets go of local_ and the current
  // info is replaced while both are still alive.
  ~WeaponHudTest() override {
    menus_.ResetHudRecord(record_);
    GlobalUiInfo::SetCurrent(GlobalUiInfo());
  }
  /// She carries the machine gun of the armed hero, 12 rounds in its clip of 30, 90 more held.
  void ArmWithMachineGun() {
    const uint32_t shells = NameHash("Ammo", "MachinegunShell").Value();
    packer::WeaponDataContents gun;
    // The clip starts full at 30. The 12 rounds are set by hand after arming, which leaves a clip
    // that holds less than the 90 she carries.
    gun.fields.magazineCapacity = gun.fields.initialShots = 30;
    gun.loadouts = {zyntest::Loadout({shells}, zyntest::HudName("machinegun"))};
    gun_ = armed_.Arm(gun);
    // A fatal assertion needs a function that returns void, so the gun is handed on through gun_
    // instead of a return value.
    ASSERT_NE(gun_, nullptr);
    gun_->loadedShots = 12;
    armed_.inventory_->SetAmmoCount(shells, 90, false);
    // Until this line the player has no inventory at all, a state several tests use first to show
    // that nothing happens.
    local_.inventory = armed_.inventory_;
  }
  uint32_t CountInvokes(IScaleformMovieInstance* movie, const char* path) {
    uint32_t n = 0;
    // The comparison adds 1 for an exact match of the whole path and 0 otherwise. The count runs
    // over the movie's recorded invokes, so a later check sees earlier calls too.
    for (const std::string& invoke : Invokes(movie)) n += invoke == path;
    return n;
  }
  double Number(IScaleformMovieInstance* movie, const char* path) {
    flashkit::Value value;
    movie->GetVariable(&value, path, "");
    return value.GetNumber();
  }

  std::unique_ptr<::test::PlacedLayout> info_;
  // Each fake is declared before the scope that installs it. Members are destroyed in reverse
  // order, so the service slot is given up before the fake it refers to.
  zyntest::GainedTraits players_;
  ScopedService<PlayerNeighbour> usePlayers_{PlayerNeighbourSlot(), players_};
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> useMatch_{UiMatchServicesSlot(), match_};
  FakeUiGameServices game_;
  ScopedService<UiGameServices> useGame_{UiGameServicesSlot(), game_};
  zyntest::ArmedHero armed_;
  // Null until a test arms her.
  WeaponComponent* gun_ = nullptr;
  Instance instance_;
  Player local_;
  // A reference into the manager, which belongs to the base class and so already exists here. It
  // is bound before the constructor body fills the record.
  HudPlayerRecord& record_ = menus_.GetPlayerHud(kLocalId);
};

TEST_F(WeaponHudTest, TheReticleTakesHerDepthAndTheShootThroughHerTraitsGive) {
  menus_.UpdateReticle(kLocalId, {"bow", 10.0f, 0, 1.0f, false});  // no reticle: nothing
  IScaleformMovieInstance* reticle = menus_.LoadPlayerMovie(kHudMovieReticle, nullptr, 0);
  // The record knows its movie by id, not by pointer. Loading the movie directly does not go
  // through the manager's show path, so the test writes the id itself.
  record_.reticle = reticle->Id();
  local_.reticleDepth = 0.75f;
  // The fake holds trait numbers, not table entries: the bow's shoot-through entry leads to 99 in
  // the table, and 99 is what she must hold.
  players_.held = {kBowShootThrough};
  struct Case {
    const char* type;
    double alpha;
  };
  // The bow comes first so the clip is at 100 before the handgun has to bring it back to 0. Her
  // trait 99 is the bow's alone: the handgun's entry names 98, and the machine gun matches
  // neither.
  for (const Case& c : {Case{"bow", 100}, Case{"handgun", 0}, Case{"machinegun", 0}}) {
    menus_.UpdateReticle(kLocalId, {c.type, 10.0f, 0, 1.0f, false});
    EXPECT_EQ(Number(reticle, "_root.r_mc.shoot_thru_mc._alpha"), c.alpha) << c.type;
  }
  EXPECT_FLOAT_EQ(Full(reticle)->Depth(), 0.75f);
  // Replaces the set, so the bow's trait is gone and only the handgun's number 98 can give the 100
  // below.
  players_.held = {kHandgunShootThrough};
  menus_.UpdateReticle(kLocalId, {"handgun", 10.0f, 0, 1.0f, false});
  EXPECT_EQ(Number(reticle, "_root.r_mc.shoot_thru_mc._alpha"), 100);
}

TEST_F(WeaponHudTest, TheCounterShowsHerAltFireUpgradeOfflineAndTheHealthWarningWithoutARestedItem) {
  const AmmoCounterValues bow{"arrow_normal", 1, 9, 0, 3, 1, -1, -1};
  // The counters are shared by the whole process, so the test compares with the value at its start
  // and not with 0.
  const uint64_t before = GetHudAimCounters().ammoUpdates;
  menus_.UpdateAmmoCounter(kLocalId, bow);  // no counter: nothing
  EXPECT_EQ(GetHudAimCounters().ammoUpdates, before);
  IScaleformMovieInstance* counter = menus_.LoadPlayerMovie(kHudMovieAmmoCounter, nullptr, 0);
  record_.ammoCounter = counter->Id();
  // Set by hand because the movie was loaded directly. ShowAmmoCounter, which would mark the
  // ammunition part as shown, is not called in this test.
  menus_.BoundAmmoCounter(record_).ammoShown = true;
  players_.held = {kBowAltFire};
  menus_.UpdateAmmoCounter(kLocalId, bow);
  EXPECT_EQ(GetHudAimCounters().ammoUpdates, before + 1);
  EXPECT_EQ(Number(counter, "_root.ac_mc.alt_fire_icon_bow_mc._alpha"), 100);
  EXPECT_EQ(Full(counter)->View()->ClipFrame("_root.ac_mc.health_warning_mc"), 1u) << "she has no injury state";

  match_.online = true;  // online the bow's icon stays hidden
  // The first update already drew the weapon part. Marking it dirty again makes the next update
  // draw it anew, now with the online rule.
  menus_.BoundAmmoCounter(record_).ammoDirty = true;
  menus_.UpdateAmmoCounter(kLocalId, bow);
  EXPECT_EQ(Number(counter, "_root.ac_mc.alt_fire_icon_bow_mc._alpha"), 0);

  // The total stays at two updates, one offline and one online. This call adds none, because
  // local_.inventory was never set.
  menus_.RefreshAmmoCounter(kLocalId);  // no inventory: nothing gathered
  EXPECT_EQ(GetHudAimCounters().ammoUpdates, before + 2);
}

TEST_F(WeaponHudTest, ShowingTheCounterOpensItOnceThenRaisesItsShowCountAndDrawsTheWeaponInHand) {
  ArmWithMachineGun();
  // With this flag set, the show request must not even open the movie. Clearing it afterwards does
  // not replay the request, so the test asks again.
  record_.hiddenA = true;
  menus_.ShowAmmoCounter(record_, true);
  EXPECT_EQ(menus_.GetHudMovie(kLocalId, kHudMovieAmmoCounter), nullptr) << "the HUD is hidden";
  record_.hiddenA = false;
  menus_.ShowAmmoCounter(record_, true);
  IScaleformMovieInstance* counter = menus_.GetHudMovie(kLocalId, kHudMovieAmmoCounter);
  ASSERT_NE(counter, nullptr);
  // The same element is used to the end of the test: hiding and showing again change its timers
  // and flags but keep the movie.
  AmmoCounterElement& element = menus_.BoundAmmoCounter(record_);
  EXPECT_TRUE(element.ammoShown);
  EXPECT_FALSE(element.ammoDirty) << "the refresh drew the weapon part";
  EXPECT_FLOAT_EQ(element.displayTimer, 1.0f);
  EXPECT_STREQ(element.AmmoName(), "machinegun");
  flashkit::Value total;
  counter->GetVariable(&total, "_root.ac_mc.weapon_info_mc.ammo_total.text", "");
  // The total is what she carries apart from the clip: 90, not 90 + 12 = 102.
  EXPECT_STREQ(total.GetString(), "90");
  EXPECT_EQ(Full(counter)->View()->ClipFrame("_root.ac_mc.health_warning_mc"), 1u);

  // Hidden through its show count (not while kept shown), shown again by the next show.
  element.keepShown = 0;
  menus_.HideAmmoCounter(record_);
  EXPECT_EQ(Full(counter)->ShowCount(), 1);
  element.keepShown = AmmoCounterElement::kKeepShownReset;
  // A flash still running must be cleared by the hide, or its time would outlast the hidden
  // counter.
  element.flashTimer = 1.0f;
  menus_.HideAmmoCounter(record_);
  EXPECT_EQ(Full(counter)->ShowCount(), 0);
  EXPECT_FLOAT_EQ(element.flashTimer, 0.0f);
  menus_.HideAmmoCounter(record_);
  EXPECT_EQ(Full(counter)->ShowCount(), 0) << "not below 0";
  menus_.ShowAmmoCounterFor(kLocalId, true);
  EXPECT_EQ(Full(counter)->ShowCount(), 1);
  EXPECT_EQ(menus_.GetHudMovie(kLocalId, kHudMovieAmmoCounter), counter) << "the same movie";

  // A flash shows it for 2 s; offline hiding keeps the ammunition part, online takes it away.
  menus_.FlashAmmoCounter(kLocalId);
  EXPECT_FLOAT_EQ(element.flashTimer, 2.0f);
  // The same request has two outcomes. Offline, false leaves the ammunition part up. Once the
  // match is online, the repeated call takes it away.
  menus_.ShowAmmoCounter(record_, false);
  EXPECT_TRUE(element.ammoShown);
  match_.online = true;
  menus_.ShowAmmoCounter(record_, false);
  EXPECT_FALSE(element.ammoShown);
}

TEST_F(WeaponHudTest, HerInjuryShowsTheCounterWithoutItsAmmunitionAndAHitReactionFlashesIt) {
  ArmWithMachineGun();
  MenuInjuryHud injury(menus_);
  // The injury code reaches the counter through this slot. With the adapter installed,
  // GetPlayerInjuryHud works on the fixture's menus_, where the test looks for the movie.
  ScopedService<PlayerInjuryHud> useInjury(PlayerInjuryHudSlot(), injury);
  // The test stays offline and the counter is opened by this very call, so the false applies from
  // the start: there is no ammunition part yet that could be kept up.
  GetPlayerInjuryHud().ShowWeaponPanel(kLocalId, false);
  IScaleformMovieInstance* counter = menus_.GetHudMovie(kLocalId, kHudMovieAmmoCounter);
  ASSERT_NE(counter, nullptr) << "her injury opens the counter";
  AmmoCounterElement& element = menus_.BoundAmmoCounter(record_);
  EXPECT_FALSE(element.ammoShown) << "without its ammunition part";
  EXPECT_FLOAT_EQ(element.flashTimer, 0.0f);
  GetPlayerInjuryHud().FlashWeaponPanel(kLocalId);
  EXPECT_FLOAT_EQ(element.flashTimer, AmmoCounterElement::kFlashSeconds);
  EXPECT_EQ(menus_.GetHudMovie(kLocalId, kHudMovieAmmoCounter), counter) << "the same counter";
  // The counter is already open, so this only adds the ammunition part to the same movie.
  GetPlayerInjuryHud().ShowWeaponPanel(kLocalId, true);
  EXPECT_TRUE(element.ammoShown) << "asked with its ammunition";
}

TEST_F(WeaponHudTest, ACounterWithoutItsMovieMarksItsLoadFailed) {
  // A manager of its own, as the fixture's menus_ has the counter movie defined. Its record for
  // the same id is separate from record_.
  MenuManagerImpl bare;  // defines no movie
  HudPlayerRecord& record = bare.GetPlayerHud(kLocalId);
  bare.ShowAmmoCounter(record, true);
  // The element can be asked for even though no movie was opened, which is how the failure is
  // remembered.
  EXPECT_TRUE(bare.BoundAmmoCounter(record).loadFailed);
  EXPECT_EQ(bare.GetHudMovie(kLocalId, kHudMovieAmmoCounter), nullptr);
}

TEST_F(WeaponHudTest, TheReloadPromptComesUpWhileTheClipHoldsLessThanSheCarries) {
  menus_.UpdateReloadPrompt(kLocalId);  // no inventory: nothing
  EXPECT_EQ(menus_.GetHudMovie(kLocalId, kHudMovieReload), nullptr);
  ArmWithMachineGun();
  // The clip's 12 rounds are fewer than the 90 carried, so the prompt opens.
  menus_.UpdateReloadPrompt(kLocalId);
  IScaleformMovieInstance* reload = menus_.GetHudMovie(kLocalId, kHudMovieReload);
  ASSERT_NE(reload, nullptr);
  // The last call in the log right after opening must be the background, with a single boolean
  // that is false while the match is offline.
  const flashkit::CallRecord call = Full(reload)->View()->GetCallLog().back();
  EXPECT_STREQ(call.path, "_root.DisplayBackground");
  ASSERT_EQ(call.argCount, 1u);
  EXPECT_FALSE(call.args[0].boolean) << "offline";
  menus_.UpdateReloadPrompt(kLocalId);
  EXPECT_EQ(CountInvokes(reload, "_root.DisplayBackground"), 1u) << "up already";
  EXPECT_EQ(CountInvokes(reload, "_root.UIReload"), 0u);
  // The rule compares the clip with what she carries: 12 < 90 raised the prompt, 90 < 90 does not
  // hold, so UIReload is called. The field is written directly, past the clip's size of 30,
  // because only this comparison matters here.
  gun_->loadedShots = 90;
  menus_.UpdateReloadPrompt(kLocalId);
  EXPECT_EQ(CountInvokes(reload, "_root.UIReload"), 1u);
}

// The launcher under the machine gun: the section the gun's grenade link names.
class LauncherParts final : public DefaultWeaponParts {
 public:
  // Answers with the same instance whatever weapon and section are asked for, and with null until
  // a test sets it.
  Instance* SectionInstance(const Instance&, int32_t) override { return launcher; }
  Instance* launcher = nullptr;
};

TEST_F(WeaponHudTest, TheReloadPromptReadsTheClipOfTheAlternateWeaponItFiresThrough) {
  const uint32_t shells = NameHash("Ammo", "MachinegunShell").Value();
  const uint32_t grenades = NameHash("Ammo", "Grenade").Value();
  packer::WeaponDataContents gun;
  gun.fields.magazineCapacity = gun.fields.initialShots = 30;
  // Slot 0 holds the shells and slot 1 the grenades, the order the next line relies on when it
  // marks ammoSlots[1].
  gun.loadouts = {zyntest::Loadout({shells, grenades}, zyntest::HudName("machinegun_grenade"))};
  gun.loadouts[0].ammoSlots[1].fields.shared = 1;  // the grenades live on the launcher
  gun_ = armed_.Arm(gun);
  ASSERT_NE(gun_, nullptr);
  local_.inventory = armed_.inventory_;
  Instance& launcher = armed_.world_.Add(3);
  packer::WeaponDataContents launcherData;
  launcherData.fields.magazineCapacity = 1;
  // Builds the launcher's own weapon data in a temporary layout and places it in memory. It stays
  // in scope to the end of the test, since the tube's component is created on this data.
  const auto placed = std::make_unique<::test::PlacedLayout>([&] {
    packer::ByteLayout layout;
    packer::AppendWeaponData(layout, launcherData);
    return layout;
  }());
  // The component is created under the launcher's slot index and unique id, which ties it to the
  // instance that LauncherParts returns.
  WeaponComponent* tube = CreateWeaponComponent(launcher.handle.slotIndex, launcher.handle.uniqueId,
                                                placed->As<WeaponData>(0));
  ASSERT_NE(tube, nullptr);
  tube->loadedShots = 0;
  LauncherParts parts;
  parts.launcher = &launcher;
  ScopedService<WeaponParts> useParts(WeaponPartsSlot(), parts);
  gun_->SelectAmmoKey(static_cast<int32_t>(grenades), true);
  armed_.inventory_->SetAmmoCount(grenades, 3, false);
  gun_->loadedShots = 12;  // more than the 3 grenades she carries: the gun's own clip would show no prompt

  // The launcher's clip gives 0 < 3, so the prompt is due. The gun's own clip would give 12 < 3,
  // which is false, so the prompt proves which clip was read.
  menus_.UpdateReloadPrompt(kLocalId);
  EXPECT_NE(menus_.GetHudMovie(kLocalId, kHudMovieReload), nullptr) << "the empty launcher wants its grenade";
}

// She aims the machine gun (flag 453), stops, and the counter's display time runs out.
TEST_F(WeaponHudTest, AimingBringsTheReticleAndTheCounterUpAndLeavingTakesThemAway) {
  ArmWithMachineGun();
  // From here her instance is the armed hero's, the one that holds the weapon, in place of the
  // fixture's plain instance_.
  local_.instance = armed_.hero_;
  // Without the aim flag no movie opens, yet the weapon type is still recorded on the record.
  menus_.UpdateAim(record_);
  EXPECT_FALSE(record_.aiming) << "not asked to";
  EXPECT_EQ(menus_.GetHudMovie(kLocalId, kHudMovieReticle), nullptr);
  EXPECT_EQ(record_.weaponType, NameHash("WeaponType", "Machinegun").Value());

  // Each entry is a flag with the controller it is read on, so the same flag on another controller
  // would not count.
  game_.stateFlags = {{MenuManagerImpl::kAimFlag, Player::kMergedController}};
  // One update does the whole entry: it sets aiming, opens both movies and gives them the machine
  // gun's prompt and ammunition.
  menus_.UpdateAim(record_);
  EXPECT_TRUE(record_.aiming);
  IScaleformMovieInstance* reticle = menus_.GetHudMovie(kLocalId, kHudMovieReticle);
  IScaleformMovieInstance* counter = menus_.GetHudMovie(kLocalId, kHudMovieAmmoCounter);
  ASSERT_NE(reticle, nullptr);
  ASSERT_NE(counter, nullptr);
  EXPECT_STREQ(menus_.BoundReticle(record_).Type(), "machinegun") << "the machine gun's fire prompt";
  EXPECT_EQ(record_.previousWeaponType, record_.weaponType);
  EXPECT_TRUE(menus_.BoundAmmoCounter(record_).ammoShown);
  EXPECT_STREQ(menus_.BoundAmmoCounter(record_).AmmoName(), "machinegun");
  const uint64_t frames = GetHudAimCounters().reticleFrames;
  menus_.UpdateAim(record_);
  EXPECT_GT(GetHudAimCounters().reticleFrames, frames) << "aiming draws the reticle every frame";
  EXPECT_NE(menus_.GetHudMovie(kLocalId, kHudMovieReload), nullptr) << "the clip holds less than she carries";

  // Flag 458 on controller 1 cancels the aim: the reticle's charge is let go and it hides.
  game_.stateFlags.insert({MenuManagerImpl::kAimCancelFlag, MenuManagerImpl::kAimCancelController});
  // Puts a charge on the reticle by hand, so leaving the aim has something to release and to set
  // back to 0.
  menus_.BoundReticle(record_).chargeState[kReticleCharge] = 40.0f;
  menus_.UpdateAim(record_);
  EXPECT_FALSE(record_.aiming);
  EXPECT_EQ(Full(reticle)->ShowCount(), 0);
  EXPECT_EQ(CountInvokes(reticle, "_root.ReticuleReleaseCharge"), 1u);
  EXPECT_EQ(menus_.BoundReticle(record_).chargeState[kReticleCharge], 0.0f);
  EXPECT_EQ(menus_.GetHudMovie(kLocalId, kHudMovieReload), nullptr) << "the reload prompt goes";
  menus_.UpdateAim(record_);
  EXPECT_EQ(CountInvokes(reticle, "_root.ReticuleReleaseCharge"), 1u) << "once";

  // The counter stays up for its display second (30 frames of 1/30 s), then hides.
  for (int frame = 0; frame < 40 && Full(counter)->ShowCount() > 0; ++frame) menus_.UpdateAim(record_);
  EXPECT_EQ(Full(counter)->ShowCount(), 0);

  // Aiming again shows the same reticle with its fade.
  game_.stateFlags = {{MenuManagerImpl::kAimFlag, Player::kMergedController}};
  menus_.UpdateAim(record_);
  EXPECT_EQ(menus_.GetHudMovie(kLocalId, kHudMovieReticle), reticle);
  EXPECT_EQ(Full(reticle)->ShowCount(), 1);
  // The count covers the test's whole log: one fade after two openings, so the first opening made
  // none.
  EXPECT_EQ(CountInvokes(reticle, "_root.FadeInReticle"), 1u);
}

TEST_F(WeaponHudTest, OnlineLeavingTheAimKeepsACounterStillDrawingOrFlashingUpWithoutItsAmmunition) {
  ArmWithMachineGun();
  local_.instance = armed_.hero_;
  match_.online = true;
  // Bound before any counter movie exists. The reference serves all three cases, which share one
  // element and one counter.
  AmmoCounterElement& element = menus_.BoundAmmoCounter(record_);
  struct Case {
    const char* what;
    bool dirty;
    float flash;
    int32_t showCount;  // after leaving the aim
  };
  // The values are dirty, flash and the expected show count. Online, either an undrawn weapon part
  // or a running flash is enough to keep the counter up, and only with neither does it hide at
  // once.
  for (const Case& c : {Case{"drawn and idle: the counter hides", false, 0.0f, 0},
                        Case{"its weapon part still to draw", true, 0.0f, 1},
                        Case{"flashing", false, 1.0f, 1}}) {
    // A fresh set in each round removes the cancel flag the previous case inserted.
    game_.stateFlags = {{MenuManagerImpl::kAimFlag, Player::kMergedController}};
    menus_.UpdateAim(record_);
    ASSERT_TRUE(record_.aiming) << c.what;
    IScaleformMovieInstance* counter = menus_.GetHudMovie(kLocalId, kHudMovieAmmoCounter);
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(Full(counter)->ShowCount(), 1) << c.what;
    // Set only after the aiming update, as that update draws the weapon part and would clear the
    // flag before the case could use it.
    element.ammoDirty = c.dirty;
    element.flashTimer = c.flash;
    game_.stateFlags.insert({MenuManagerImpl::kAimCancelFlag, MenuManagerImpl::kAimCancelController});
    menus_.UpdateAim(record_);
    EXPECT_FALSE(record_.aiming);
    EXPECT_EQ(Full(counter)->ShowCount(), c.showCount) << c.what;
    if (c.showCount == 1) {
      EXPECT_EQ(Full(counter)->View()->ClipFrame("_root.ac_mc.health_warning_mc"), 1u) << c.what;
    }
    // Let the timers run out so the next case starts from a hidden counter.
    element.ammoDirty = false;
    // At 1/30 s a frame, 100 frames are over 3 s, more than the 1 s flash and the 1 s display time
    // together.
    for (int frame = 0; frame < 100 && Full(counter)->ShowCount() > 0; ++frame) menus_.UpdateAim(record_);
    ASSERT_EQ(Full(counter)->ShowCount(), 0) << c.what;
  }
}

TEST_F(WeaponHudTest, WithoutAWeaponPromptTheReticleGoesAndBetweenNetworkRoundsNothingChanges) {
  ArmWithMachineGun();
  local_.instance = armed_.hero_;
  game_.stateFlags = {{MenuManagerImpl::kAimFlag, Player::kMergedController}};
  // The aim flag is already set, so only the ending round holds the aim back. When it is cleared,
  // the next update enters the aim without any other change.
  game_.endingRound = true;
  menus_.UpdateAim(record_);
  EXPECT_FALSE(record_.aiming);
  game_.endingRound = false;
  menus_.UpdateAim(record_);
  ASSERT_NE(menus_.GetHudMovie(kLocalId, kHudMovieReticle), nullptr);
  game_.stateFlags.insert({MenuManagerImpl::kAimBlockFlag, Player::kMergedController});
  menus_.UpdateAim(record_);
  EXPECT_FALSE(record_.aiming) << "flag 473 blocks it";
  local_.inventory = nullptr;  // nothing in hand
  menus_.UpdateAim(record_);
  // With no weapon the movie itself is gone from the record. Leaving the aim with a weapon in hand
  // only hides it, and the same movie is shown again later.
  EXPECT_EQ(menus_.GetHudMovie(kLocalId, kHudMovieReticle), nullptr);
  EXPECT_EQ(record_.weaponType, kNoHudWeaponType);
}

TEST_F(WeaponHudTest, OnlineExplosivesTakenUpWhileSheHoldsHerAimEnterItWithoutAPrompt) {
  const uint32_t bombs = NameHash("Ammo", "Explosives").Value();
  packer::WeaponDataContents explosives;
  explosives.fields.magazineCapacity = explosives.fields.initialShots = 1;
  explosives.loadouts = {zyntest::Loadout({bombs}, zyntest::HudName("grenade_frag"))};
  ASSERT_NE(armed_.Arm(explosives, 20), nullptr);
  local_.inventory = armed_.inventory_;
  local_.instance = armed_.hero_;
  // Declared before the recorder, which writes into it and so must be destroyed first.
  std::vector<std::string> sent;
  EventTexts entered("uiplus_enter_aim_mode", *armed_.hero_, sent);
  game_.stateFlags = {{MenuManagerImpl::kAimFlag, Player::kMergedController}};
  menus_.UpdateAim(record_);
  EXPECT_TRUE(sent.empty()) << "offline: no prompt, no aim";
  match_.online = true;
  // Nothing but the match state changed: she still holds the same explosives and the same aim
  // flag.
  menus_.UpdateAim(record_);
  // The event goes out although the record's aiming stays false, so aiming alone does not tell
  // whether this entry took place.
  EXPECT_FALSE(record_.aiming);
  EXPECT_EQ(sent.size(), 1u) << "online the explosives enter the aim";
  // Remembering the explosives as the previous type is what makes the next update see no change
  // and send nothing.
  EXPECT_EQ(record_.previousWeaponType, HudExplosivesWeaponType());
  menus_.UpdateAim(record_);
  EXPECT_EQ(sent.size(), 1u) << "once, on the change";
}

TEST_F(WeaponHudTest, DamageFromAPlayerOrAnNpcShowsItsDirectionOnTheReticleOtherDamageOnlyAnEvent) {
  IScaleformMovieInstance* reticle = menus_.LoadPlayerMovie(kHudMovieReticle, nullptr, 0);
  record_.reticle = reticle->Id();
  std::vector<std::string> sent;
  // Both recorders append to one list, so the order of the two kinds of event can be checked as
  // well as their number.
  EventTexts direction("on_screen_damage_direction", instance_, sent);
  EventTexts plain("on_screen_damage_non_directional", instance_, sent);
  Instance rock, archer;
  archer.flags = Instance::kNpcFlag;
  archer.uniqueId = 77;
  archer.handle = {5, 77};
  menus_.AddDamageDirection(kLocalId, &rock);  // no direction to show
  menus_.ShowDamageFrom(kLocalId, &rock);
  menus_.ShowDamageFrom(kLocalId, nullptr);
  EXPECT_EQ(record_.damageIndicators.Count(), 0u);
  menus_.AddDamageDirection(kLocalId, &archer);
  menus_.ShowDamageFrom(kLocalId, &archer);
  // Three events from the three ShowDamageFrom calls: the rock, no source at all, and the archer.
  // AddDamageDirection sends none.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], "on_screen_damage_non_directional=");
  EXPECT_EQ(sent[1], "on_screen_damage_non_directional=");
  // Finding the name at position 0 is a prefix test. The sector behind it is left open here and
  // only has to be present.
  EXPECT_EQ(sent[2].rfind("on_screen_damage_direction=", 0), 0u) << sent[2];
  EXPECT_NE(sent[2], "on_screen_damage_direction=") << "a compass sector";
  // The archer went through both AddDamageDirection and ShowDamageFrom, but one source keeps one
  // entry.
  EXPECT_EQ(record_.damageIndicators.Count(), 1u);

  menus_.ShowDamageDirection(kLocalId, &archer, 0.5f);
  flashkit::CallRecord call = Full(reticle)->View()->GetCallLog().back();
  EXPECT_STREQ(call.path, "_root.ShowDamageDirection");
  ASSERT_EQ(call.argCount, 4u);
  EXPECT_EQ(call.args[1].number, 0.0);
  // The archer's unique id, which its handle repeats, so the movie can tell this direction from
  // others.
  EXPECT_EQ(call.args[2].number, 77.0);
  EXPECT_EQ(call.args[3].number, 0.5);
  // The number given here reaches the movie unchanged as the call's first argument.
  menus_.DestroyDamageDirection(kLocalId, 1);
  call = Full(reticle)->View()->GetCallLog().back();
  EXPECT_STREQ(call.path, "_root.DestroyDamageDirection");
  EXPECT_EQ(call.args[0].number, 1.0);
}

TEST_F(WeaponHudTest, TheWeaponSelectShowsWithTheGamesValueAndClosesHalfASecondAfterItIsHidden) {
  // Two values are passed and one is sent: offline the movie gets 14, not 3.
  menus_.ShowWeaponSelect(kLocalId, 14, 3);
  auto* select = Full(menus_.GetHudMovie(kLocalId, kHudMovieWeaponSelect));
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(record_.weaponSelectRequested);
  // Kept to compare with, so the checks below test the change in the show count and not its
  // absolute value.
  const int32_t shown = select->ShowCount();
  const flashkit::CallRecord call = select->View()->GetCallLog().back();
  EXPECT_STREQ(call.path, "_root.UIDisplayWeaponSelect");
  EXPECT_EQ(call.args[0].number, 14.0) << "the offline value";
  menus_.HideWeaponSelect(kLocalId, true);
  EXPECT_FLOAT_EQ(menus_.BoundWeaponSelect(record_).closeDelay, 0.5f);
  // 0.5 - 0.4 leaves 0.1 s, so the movie stays up. The next 0.2 s pass the end: it hides, and the
  // delay is set to exactly 0 instead of a negative rest.
  menus_.UpdateWeaponSelectClose(record_, 0.4f);
  EXPECT_EQ(select->ShowCount(), shown);
  menus_.UpdateWeaponSelectClose(record_, 0.2f);
  EXPECT_EQ(select->ShowCount(), shown - 1);
  EXPECT_EQ(menus_.BoundWeaponSelect(record_).closeDelay, 0.0f);
  // A delay of 0 means no close is pending, which keeps a further update from lowering the show
  // count twice.
  menus_.UpdateWeaponSelectClose(record_, 0.2f);
  EXPECT_EQ(select->ShowCount(), shown - 1) << "once";
  // A trait that no weapon row lists, or a record without a trait table, changes nothing.
  select->View()->ClearCallLog();
  menus_.OnTraitGained(kLocalId, 5);
  menus_.OnTraitGained(kLocalId, kBowShootThrough);
  EXPECT_TRUE(select->View()->GetCallLog().empty());
}

TEST_F(WeaponHudTest, ASlotChosenOnTheWheelShowsItsWeaponAndAnEmptyOneClearsHerSelection) {
  ArmWithMachineGun();
  menus_.OnWeaponSlotSelected(kLocalId, kWeaponSelectMachinegun);
  IScaleformMovieInstance* wheel = menus_.GetHudMovie(kLocalId, kHudMovieWeaponSelect);
  ASSERT_NE(wheel, nullptr);
  const flashkit::CallRecord shown = Full(wheel)->View()->GetCallLog().back();
  EXPECT_STREQ(shown.path, "_root.UIDisplayWeaponSelect");
  EXPECT_EQ(static_cast<uint32_t>(shown.args[0].number), gun_->GetOwnAmmoName()) << "offline: her ammunition's name";
  EXPECT_EQ(local_.inventory->GetEquippedWeapon(), armed_.gun_) << "already in hand";

  // Taken after the first choice, so an unchanged size proves that neither the locked nor the
  // empty slot called the movie.
  const uint32_t calls = static_cast<uint32_t>(Full(wheel)->View()->GetCallLog().size());
  local_.inventory->selectionLock = 1;
  menus_.OnWeaponSlotSelected(kLocalId, kWeaponSelectBow);
  EXPECT_EQ(Full(wheel)->View()->GetCallLog().size(), calls) << "a locked inventory: nothing";
  // A refused choice also leaves the selection on the gun. That differs from the empty slot below,
  // which sets the key to 0.
  EXPECT_EQ(local_.inventory->selectedSlotKey, zyntest::kGunObject);
  local_.inventory->selectionLock = 0;
  menus_.OnWeaponSlotSelected(kLocalId, kWeaponSelectBow);  // she has no bow
  EXPECT_EQ(Full(wheel)->View()->GetCallLog().size(), calls) << "an empty slot shows nothing";
  EXPECT_EQ(local_.inventory->selectedSlotKey, 0u) << "and clears her selection";
}

TEST_F(WeaponHudTest, ASlotOfAnotherWeaponEquipsItWithoutCameraRecoilAndNocksItsLoadoutsAmmunition) {
  constexpr uint32_t kBowObject = 41;
  ArmWithMachineGun();
  // Needed for the recoil flag the switch clears. Most tests here leave her without a combat part.
  local_.combat = std::make_unique<PlayerCombat>(local_, &instance_);
  const uint32_t arrows = NameHash("Ammo", "ArrowNormal").Value();
  packer::WeaponDataContents bowData;
  bowData.fields.magazineCapacity = bowData.fields.initialShots = 1;
  bowData.loadouts = {zyntest::Loadout({arrows}, zyntest::HudName("arrow_normal"))};
  // Only carried, in the bow's slot: the machine gun stays in hand, so choosing the slot has a
  // real switch to make.
  WeaponComponent* bow = armed_.Carry(bowData, kWeaponSelectBow, kBowObject, 3);
  ASSERT_NE(bow, nullptr);
  // With no ammunition key yet, the arrows found after the switch can only come from the switch
  // itself.
  ASSERT_EQ(bow->ammoKey, 0) << "no ammunition chosen yet";
  armed_.inventory_->SetAmmoCount(arrows, 20, false);

  // Set beforehand so that the clearing can be seen.
  local_.combat->SetFlag23(true);
  menus_.OnWeaponSlotSelected(kLocalId, kWeaponSelectBow);
  EXPECT_EQ(local_.inventory->GetEquippedWeapon(), bow->instance) << "the bow in hand";
  EXPECT_EQ(local_.combat->flags & PlayerCombat::kFlag23, 0u) << "cleared before the switch";
  EXPECT_EQ(bow->ammoKey, static_cast<int32_t>(arrows)) << "its loadout's ammunition";
  IScaleformMovieInstance* wheel = menus_.GetHudMovie(kLocalId, kHudMovieWeaponSelect);
  ASSERT_NE(wheel, nullptr);
  const flashkit::CallRecord shown = Full(wheel)->View()->GetCallLog().back();
  EXPECT_STREQ(shown.path, "_root.UIDisplayWeaponSelect");
  // The wheel names the weapon by its ammunition, so the arrows must be nocked before it is shown.
  EXPECT_EQ(static_cast<uint32_t>(shown.args[0].number), arrows) << "named by the arrows just nocked";

  // The flag is raised again as a marker: a second choice of the bow must return before the step
  // that clears it.
  local_.combat->SetFlag23(true);
  menus_.OnWeaponSlotSelected(kLocalId, kWeaponSelectBow);
  EXPECT_NE(local_.combat->flags & PlayerCombat::kFlag23, 0u) << "the weapon already in hand: no switch";
  EXPECT_EQ(bow->ammoKey, static_cast<int32_t>(arrows));
}

// A held shot of the test's choosing.
class ChargeFake final : public HudWeaponCharge {
 public:
  uint32_t HeldMs(const WeaponComponent&) override { return held; }
  // Charging follows from the held time, so setting held back to 0 is the release.
  bool IsCharging(const WeaponComponent&) override { return held != 0; }
  float ChargeSeconds(const WeaponComponent&) override { return weaponSeconds; }
  // A straight line from 1.0 at ratio 0 to 0.6 at ratio 1, so half the overcharge time gives 1 -
  // 0.5 * 0.4 = 0.8.
  float OverchargeCurve(const WeaponComponent&, float ratio) override { return 1.0f - ratio * 0.4f; }
  float PlayerChargeSeconds(const Player&) override { return playerSeconds; }
  float PlayerOverchargeSeconds(const Player&) override { return overchargeSeconds; }
  uint32_t held = 0;
  // Zero for the weapon and for the player means neither names a charge time, and the reticle
  // falls back to half a second.
  float weaponSeconds = 0.0f, playerSeconds = 0.0f, overchargeSeconds = 2.0f;
};

TEST_F(WeaponHudTest, AHeldShotChargesTheReticleThenOverchargesItByTheCurveUntilReleased) {
  ChargeFake charge;
  ScopedService<HudWeaponCharge> useCharge(HudWeaponChargeSlot(), charge);
  ArmWithMachineGun();
  IScaleformMovieInstance* reticle = menus_.LoadPlayerMovie(kHudMovieReticle, nullptr, 0);
  record_.reticle = reticle->Id();
  ReticleElement& element = menus_.BoundReticle(record_);
  // The first number of the last call to the path.
  auto last = [&](const char* path) {
    // Stays -1 when the path was never called, a value none of the checks expect. The loop does
    // not stop at a match, so the latest call wins.
    double number = -1.0;
    for (const flashkit::CallRecord& call : Full(reticle)->View()->GetCallLog())
      if (call.kind == flashkit::CallRecord::kInvoke && std::string(call.path) == path && call.argCount > 0)
        number = call.args[0].number;
    return number;
  };
  menus_.UpdateWeaponPrompt(kLocalId, 0.0f, false, NoAimTarget());
  EXPECT_EQ(CountInvokes(reticle, "_root.ReticuleCharge"), 0u) << "nothing held";

  charge.held = 200;  // short of the half second a weapon without times charges for
  menus_.UpdateWeaponPrompt(kLocalId, 0.0f, false, NoAimTarget());
  charge.held = 300;
  // A growing hold must not start the charge again, so the count below remains at one.
  menus_.UpdateWeaponPrompt(kLocalId, 0.0f, false, NoAimTarget());
  EXPECT_EQ(CountInvokes(reticle, "_root.ReticuleCharge"), 1u) << "started once";
  EXPECT_DOUBLE_EQ(last("_root.ReticuleCharge"), 0.5);
  EXPECT_EQ(Number(reticle, "_root.r_mc.reticule_surround._alpha"), 0);
  EXPECT_FALSE(element.charged);

  charge.held = 600;  // charged: the overcharge starts here
  // The overcharge counts from the held time of this update, 600 ms, and not from the 500 ms at
  // which the charge was full, hence 0 here.
  menus_.UpdateWeaponPrompt(kLocalId, 0.0f, false, NoAimTarget());
  EXPECT_TRUE(element.charged);
  EXPECT_DOUBLE_EQ(last("_root.ReticuleOvercharge"), 0.0);
  charge.held = 1600;  // half its 2 s: the curve's 0.8 of 50
  // (1600 - 600) / 2000 is a ratio of 0.5. As a percentage that is 50, and the curve's 0.8 makes
  // it 40.
  menus_.UpdateWeaponPrompt(kLocalId, 0.0f, false, NoAimTarget());
  EXPECT_NEAR(last("_root.ReticuleOvercharge"), 40.0, 1e-4);
  charge.held = 9000;  // held past its end: the ratio stays 1
  // The ratio is capped at 1, so 100 times the curve's 0.6 gives 60. Without the cap, 8400 / 2000
  // = 4.2 would drive the curve below zero.
  menus_.UpdateWeaponPrompt(kLocalId, 0.0f, false, NoAimTarget());
  EXPECT_NEAR(last("_root.ReticuleOvercharge"), 60.0, 1e-4);

  charge.held = 0;  // released
  // The release is sent once, both flags are cleared and the overcharge is set back to 0, so the
  // next hold begins a new charge.
  menus_.UpdateWeaponPrompt(kLocalId, 0.0f, false, NoAimTarget());
  EXPECT_EQ(CountInvokes(reticle, "_root.ReticuleReleaseCharge"), 1u);
  EXPECT_FALSE(element.charged || element.chargeShown);
  EXPECT_DOUBLE_EQ(last("_root.ReticuleOvercharge"), 0.0);
  // Both times are set and differ, so the 1.25 below shows which one was taken.
  charge.playerSeconds = 1.25f;  // her own setting wins over the weapon's
  charge.weaponSeconds = 0.75f;
  charge.held = 100;
  menus_.UpdateWeaponPrompt(kLocalId, 0.0f, false, NoAimTarget());
  EXPECT_DOUBLE_EQ(last("_root.ReticuleCharge"), 1.25);
}

// The target her senses see, of the test's choosing.
class AimTargetsFake final : public HudAimTargets {
 public:
  // Copies the test's target data out and returns the target instance, null unless a test sets
  // one.
  Instance* Fill(const Player&, HudAimTarget* out) override {
    *out = aim;
    return target;
  }
  bool ModeChecksTargets(int32_t) override { return checks; }
  HudAimTarget aim = NoAimTarget();
  Instance* target = nullptr;
  bool checks = true;
};

TEST_F(WeaponHudTest, TheTargetSheAimsAtGivesTheReticleItsBowPromptOpacityAndHeadShot) {
  ChargeFake charge;
  ScopedService<HudWeaponCharge> useCharge(HudWeaponChargeSlot(), charge);
  ArmWithMachineGun();
  IScaleformMovieInstance* reticle = menus_.LoadPlayerMovie(kHudMovieReticle, nullptr, 0);
  record_.reticle = reticle->Id();
  HudAimTarget bow = NoAimTarget();
  bow.words[0] = HudAimTarget::kBowTargetFlags | 0x80;  // a bow target, its head-shot flag above bit 7
  const float half = 0.5f;
  // The target's words are raw storage, so the float's bits are copied as they are. Assigning 0.5
  // to an integer word would convert it to 0.
  std::memcpy(&bow.words[3], &half, sizeof half);
  // The held time is still 0, so even a bow target does not change the prompt.
  menus_.UpdateWeaponPrompt(kLocalId, 10.0f, false, bow);
  EXPECT_STREQ(menus_.BoundReticle(record_).Type(), "machinegun") << "not charged: the weapon's own prompt";
  // 900 ms is past the default half second, so a single update is enough to count as charged and
  // let the target's bow prompt through.
  charge.held = 900;  // charged
  menus_.UpdateWeaponPrompt(kLocalId, 10.0f, true, bow);
  EXPECT_STREQ(menus_.BoundReticle(record_).Type(), "bow_fire_arrow");
  EXPECT_EQ(menus_.BoundReticle(record_).LastHover(), 1);
  EXPECT_EQ(menus_.BoundReticle(record_).LastHeadShot(), 1);
  EXPECT_FLOAT_EQ(menus_.BoundReticle(record_).LastOpacity(), 0.5f);

  AimTargetsFake targets;
  ScopedService<HudAimTargets> useTargets(HudAimTargetsSlot(), targets);
  local_.instance = armed_.hero_;
  game_.stateFlags = {{MenuManagerImpl::kAimFlag, Player::kMergedController}};
  // Overwrites the flag word, leaving the refusal as the only flag.
  targets.aim.words[0] = HudAimTarget::kRefused;
  menus_.UpdateAim(record_);
  EXPECT_TRUE(record_.aiming) << "the mode checks its targets";
  EXPECT_EQ(record_.aimTarget.Flags(), HudAimTarget::kRefused) << "the record keeps what her senses told";
  // The target stays refused and the aim flag stays set, so the mode's answer alone ends the aim.
  targets.checks = false;
  menus_.UpdateAim(record_);
  EXPECT_FALSE(record_.aiming) << "a mode without the check lets the refused target cancel her aim";
}

// The menu manager's answer to a hit on a player: only its HUD player's directions.
TEST(PlayerDamageHudTest, AHitOnTheHudPlayerListsItsDirectionOnceAndAnotherPlayersNothing) {
  // This test has no fixture, so it starts the event system itself before any event is recorded or
  // sent.
  InitEventSystem();
  MenuManagerImpl& menus = GetMenuManagerImpl();
  HudPlayerRecord& record = menus.GetPlayerHud(kLocalId);
  // The global manager outlives this test. Checking that its record is free comes before the first
  // write to it.
  ASSERT_EQ(record.playerInstanceId, 0u) << "the global manager keeps no HUD player in the tests";
  record.playerInstanceId = kLocalId;
  Instance hero, other, archer;
  Player player;
  player.instance = &hero;
  // The record now points at a local player, so it has to be reset before the test returns.
  record.player = &player;
  hero.uniqueId = kLocalId;
  other.uniqueId = kLocalId + 1;
  archer.flags = Instance::kNpcFlag;
  archer.handle = {5, 77};
  std::vector<std::string> sent;
  EventTexts direction("on_screen_damage_direction", hero, sent);
  PlayerDamageHud& hud = GetMenuPlayerDamageHud();
  // The instance's id is 10 while the record's is 9, so the hit is not shown on this HUD.
  hud.ReportDamage(other, &archer, 10, 1);
  EXPECT_EQ(record.damageIndicators.Count(), 0u) << "not her HUD's player";
  hud.ReportDamage(hero, &archer, 10, 1);
  hud.ReportDamage(hero, &archer, 10, 1);  // the same source: its time back, no second entry
  EXPECT_EQ(record.damageIndicators.Count(), 1u);
  hud.ReportDamage(hero, nullptr, 10, 1);  // she hurt herself
  EXPECT_EQ(record.damageIndicators.Count(), 1u);
  // The repeated hit sends its event again although the list keeps one entry. The other player's
  // hit and the one without a source add none.
  EXPECT_EQ(sent.size(), 2u) << "each hit from the archer names its direction";
  // Clears the pointers to the locals above and frees the shared record for whatever test uses the
  // global manager next.
  menus.ResetHudRecord(record);
}

}  // namespace weapon_hud_test
}  // namespace zyn::test

// A fire's life: lit at set-up, heat lowering the resistance until ignition or dying out,
// suppression, the burning update through burning out, heat reaching touching objects, the
// fire messages and the saved data, and the queries.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "game/components/ModifiableStateCore.h"
#include "game/components/fire/FireEventTable.h"
#include "game/components/fire/FireMessages.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "tests/game/components/fire/FireFixture.h"

namespace fire_test {
namespace {

using Heard = std::vector<std::string>;
namespace S = zyn::FireStateNumber;

// Seconds that one step counts for. The factor is slightly under 1/30, so a rate of 30 takes
// 0.9999 off per step rather than a full unit.
constexpr float kPerFrame = 0.03333f;

// The crate stays cold after set-up, while the negative start value leaves the brazier already
// heating. `intensity` holds the resistance still left before ignition, so it begins at the
// ignition resistance of 6.
TEST(FireState, SetUpFillsTheRecordAndANegativeStartValueLightsTheFire) {
  FireScene scene;
  packer::FlammableDataContents cold = Burnable(12.0f, 6.0f, 4.0f);
  cold.fire.effects[0] = 7;
  zyn::GameFlammableState& crate = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, cold));
  EXPECT_EQ(crate.Record().fireState, S::kCold);
  EXPECT_EQ(crate.Record().fuel, 12.0f);
  EXPECT_EQ(crate.Record().intensity, 6.0f);
  EXPECT_EQ(crate.Record().effects[0], 7u);
  EXPECT_EQ(crate.FlamePointCount(), 1u);

  packer::FlammableDataContents lit = Burnable(12.0f, 0.0f, 4.0f);
  lit.fire.startValue = -1.0f;
  zyn::GameFlammableState& brazier = FireScene::Fire(scene.Object(21, {100, 0, 0, 0}, lit));
  EXPECT_EQ(brazier.Record().fireState, S::kHeating) << "a cold fire takes event 1 quietly";
  scene.Take();
  brazier.Step(0, 0);  // resistance 0: it ignites at once
  EXPECT_EQ(brazier.Record().fireState, S::kBurning);
  EXPECT_EQ(scene.Take(), (Heard{"T44", "S40000", "S400000"}));
}

// Traces two doses of heat against a resistance of 1.5. The first leaves 1.5 - 0.9999 = 0.5001, so
// the next step keeps heating; the second leaves about -0.4998, and ignition follows on the step
// after it, not inside ReceiveHeat.
TEST(FireState, HeatLowersTheResistanceUntilTheFireIgnites) {
  FireScene scene;
  zyn::GameFlammableState& crate = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Burnable(50.0f, 1.5f, 4.0f)));
  scene.Take();
  const zyn::Vector3 at = {1, 2, 3, 0};
  crate.ReceiveHeat(30.0f, &at);
  EXPECT_EQ(crate.Record().fireState, S::kHeating);
  EXPECT_FLOAT_EQ(crate.Record().intensity, 1.5f - 30.0f * kPerFrame);
  EXPECT_EQ(crate.Record().ignitionPoint.y, 2.0f);
  EXPECT_NE(crate.Record().flags & zyn::FireRecord::kIgnitionPointValid, 0);
  EXPECT_EQ(scene.Take(), (Heard{"T50"}));
  crate.Step(0, 0);  // heated, resistance still above 0: keeps heating
  EXPECT_EQ(crate.Record().fireState, S::kHeating);
  crate.ReceiveHeat(30.0f, nullptr);  // heat in state 1: no transition, the resistance keeps falling
  EXPECT_TRUE(scene.Take().empty());
  crate.Step(0, 0);
  EXPECT_EQ(crate.Record().fireState, S::kBurning);
  EXPECT_EQ(scene.Take(), (Heard{"T44", "S40000", "S400000"}));
}

// Each step uses up the mark that fresh heat leaves. The first step finds it and keeps heating;
// the second finds none and sends the fire back to cold, with about 4 of its resistance of 5 left.
TEST(FireState, AHeatingFireWithoutFreshHeatGoesOut) {
  FireScene scene;
  zyn::GameFlammableState& crate = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Burnable(50.0f, 5.0f, 4.0f)));
  crate.ReceiveHeat(30.0f, nullptr);
  crate.Step(0, 0);
  scene.Take();
  crate.Step(0, 0);  // no heat since the last update
  EXPECT_EQ(crate.Record().fireState, S::kCold);
  EXPECT_EQ(scene.Take(), (Heard{"T51"}));
  // A cold fire recovers its resistance by steps up to the ignition resistance.
  const float before = crate.Record().intensity;
  // The gain is 3 * 0.03333 = 0.09999 for one step. `before` was read after the fire went cold, so
  // nothing that happened during heating enters the comparison.
  crate.Step(0, 0);
  EXPECT_FLOAT_EQ(crate.Record().intensity, before + 3.0f * kPerFrame);
}

TEST(FireState, HeatIsIgnoredWhileBurningSuppressedOrNeverIgnitingAndOnlyCoolsADousedFire) {
  FireScene scene;
  zyn::GameFlammableState& crate = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Burnable(50.0f, 5.0f, 4.0f)));
  for (const int32_t state : {2, 3, 4, 5, 6}) {
    crate.Record().fireState = state;
    crate.Record().intensity = 5.0f;
    crate.ReceiveHeat(30.0f, nullptr);
    EXPECT_EQ(crate.Record().intensity, 5.0f) << state;
    EXPECT_EQ(crate.Record().fireState, state);
  }
  scene.Take();
  // In states 7 and 8 the value still falls with heat, yet the state holds and nothing is
  // announced.
  for (const int32_t state : {7, 8}) {
    crate.Record().fireState = state;
    crate.Record().intensity = 5.0f;
    crate.ReceiveHeat(30.0f, nullptr);
    EXPECT_EQ(crate.Record().fireState, state);
    EXPECT_LT(crate.Record().intensity, 5.0f) << state;
  }
  EXPECT_TRUE(scene.Take().empty());

  // A negative ignition resistance means the fire never ignites. Heat leaves it cold, and its cold
  // update sets the resistance to FLT_MAX instead of letting it recover by steps.
  packer::FlammableDataContents stone = Burnable(50.0f, -1.0f, 4.0f);
  zyn::GameFlammableState& rock = FireScene::Fire(scene.Object(21, {0, 0, 0, 0}, stone));
  rock.ReceiveHeat(30.0f, nullptr);
  EXPECT_EQ(rock.Record().fireState, S::kCold);
  rock.Step(0, 0);
  EXPECT_EQ(rock.Record().intensity, FLT_MAX);

  zyn::GameFlammableState& damp = FireScene::Fire(scene.Object(22, {0, 0, 0, 0}, Burnable(50.0f, 5.0f, 4.0f)));
  // Suppression closes both ways in: the direct call to ReceiveHeat and the heat event. Neither
  // starts heating or lowers the 5 of resistance.
  damp.SetSuppressed(true);
  scene.Take();
  damp.ReceiveHeat(30.0f, nullptr);
  damp.HandleEvent(zyn::FireEvent::kHeat, false);
  EXPECT_EQ(damp.Record().fireState, S::kCold);
  EXPECT_EQ(damp.Record().intensity, 5.0f);
}

// The order of the log is the point: extinguishing sends T47 and its stimulus first, then T52=1
// reports the suppression, so a listener hears the fire go out before it hears why.
TEST(FireState, SuppressingABurningFireExtinguishesItBeforeTheSuppressionEvent) {
  FireScene scene;
  zyn::GameFlammableState& crate = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Burnable(50.0f, 5.0f, 4.0f)));
  crate.Record().fireState = S::kBurning;
  scene.Take();
  crate.SetSuppressed(true);
  EXPECT_EQ(crate.Record().fireState, S::kCold);
  EXPECT_EQ(scene.Take(), (Heard{"T47", "S100000", "T52=1"}));
  EXPECT_TRUE(crate.FireBlocked());
  crate.SetSuppressed(true);  // no change: nothing sent
  EXPECT_TRUE(scene.Take().empty());
  crate.SetFireBlocked(false);
  EXPECT_EQ(scene.Take(), (Heard{"T52=0"}));

  struct Case {
    int32_t from;
    int32_t to;
  };
  // States 1 and 2 fall back to cold, 4, 5 and 7 each move one on, and 6 and 8 stay as they are.
  for (const Case c : {Case{1, 0}, Case{2, 0}, Case{4, 5}, Case{5, 6}, Case{7, 8}, Case{6, 6}, Case{8, 8}}) {
    // Suppression has to be lifted first. Setting it to true a second time changes nothing, so the
    // state written below would stay as it is and the case would not be exercised.
    crate.SetSuppressed(false);
    crate.Record().fireState = c.from;
    crate.SetSuppressed(true);
    EXPECT_EQ(crate.Record().fireState, c.to) << c.from;
  }
}

// With 2.5 of fuel and 0.9999 used per step, the fuel goes 1.5001, 0.5002 and then 0, held there
// rather than going negative. The igniting step before the loop uses none, or state 4 would come a
// frame earlier.
TEST(FireState, ABurningFireUsesItsFuelAndBurnsOutStepByStep) {
  FireScene scene;
  zyn::GameFlammableState& log = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Burnable(2.5f, 0.0f, 4.0f)));
  log.HandleEvent(zyn::FireEvent::kStart, false);
  log.Step(0, 0);
  ASSERT_EQ(log.Record().fireState, S::kBurning);
  scene.Take();
  std::vector<int32_t> states;
  for (int frame = 0; frame < 6; ++frame) {
    log.Step(0, 0);
    states.push_back(log.Record().fireState);
  }
  // Two frames use a unit each; the third empties the fuel and burns out; then 5, then 6.
  EXPECT_EQ(states, (std::vector<int32_t>{3, 3, 4, 5, 6, 6}));
  EXPECT_EQ(log.Record().fuel, 0.0f);
  const Heard heard = scene.Take();
  EXPECT_EQ(heard.front(), "T46");
  EXPECT_EQ(heard.back(), "S100000") << "state 5 extinguishes to 6";
}

// The brazier's radius of 30 and the crate's 20 overlap across the 40 units between them; the
// instance at 400 is out of reach.
TEST(FireState, ABurningFireHeatsTheFiresItsFlamesTouch) {
  FireScene scene;
  packer::FlammableDataContents brazierData = Burnable(1000.0f, 0.0f, 30.0f);
  brazierData.fire.startValue = -1.0f;
  zyn::GameFlammableState& brazier = FireScene::Fire(scene.Object(21, {0, 0, 0, 0}, brazierData));
  zyn::GameFlammableState& crate = FireScene::Fire(scene.Object(22, {40, 0, 0, 0}, Burnable(100.0f, 2.0f, 20.0f)));
  zyn::GameFlammableState& far = FireScene::Fire(scene.Object(23, {400, 0, 0, 0}, Burnable(100.0f, 2.0f, 20.0f)));
  // This step only ignites the brazier, whose resistance is 0. The next one runs the burning
  // update, which hands out heat.
  brazier.Step(0, 0);
  ASSERT_EQ(brazier.Record().fireState, S::kBurning);
  brazier.Step(0, 0);
  EXPECT_EQ(crate.Record().fireState, S::kHeating);
  EXPECT_EQ(crate.Record().ignitionPoint.x, 0.0f) << "heat arrives from the flame point";
  EXPECT_EQ(far.Record().fireState, S::kCold);
  // The crate is stepped after each dose, since a step without fresh heat would put it out. At
  // 0.9999 a dose its resistance of 2 goes 1.0001, 0.0002, -0.9997, so the third pass is the one
  // that ignites it.
  for (int frame = 0; frame < 3; ++frame) {
    crate.Step(0, 0);
    brazier.Step(0, 0);
  }
  EXPECT_EQ(crate.Record().fireState, S::kBurning);
}

TEST(FireState, TheBurnMessageHeatsAndAppliesItsEventInTheSameCall) {
  FireScene scene;
  zyn::Instance& crate = scene.Object(20, {0, 0, 0, 0}, Burnable(50.0f, 5.0f, 4.0f));
  zyn::GameFlammableState& fire = FireScene::Fire(crate);
  scene.Take();
  // The payload travels as a pointer to this number. A 4 ignites a cold fire within the call, with
  // no Step, even though 5 of resistance is left.
  const int32_t four = 4;
  EXPECT_TRUE(zyn::FlammableMessage(crate, zyn::kObjectBurnMessage, &four));
  EXPECT_EQ(fire.Record().fireState, S::kBurning);
  EXPECT_EQ(scene.Take(), (Heard{"T44", "S40000", "S400000"}));

  struct Case {
    int32_t from;
    int32_t n;
    int32_t to;
  };
  // From burning, -1 douses the fire to 7, while 0 and 1 put it out to cold. From cold, 2 and the
  // out-of-range 99 only start heating. States 5 and 6 don't change.
  for (const Case c : {Case{3, -1, 7}, Case{3, 0, 0}, Case{3, 1, 0}, Case{0, 2, 1}, Case{0, 99, 1}, Case{5, 3, 5},
                       Case{6, 4, 6}}) {
    fire.Reset();
    fire.Record().fireState = c.from;
    EXPECT_TRUE(zyn::FlammableMessage(crate, zyn::kObjectBurnMessage, &c.n));
    EXPECT_EQ(fire.Record().fireState, c.to) << c.from << " n " << c.n;
  }
  // A recognised message counts as handled even with a null payload; an unknown id, or an instance
  // without a fire, returns false.
  EXPECT_TRUE(zyn::FlammableMessage(crate, zyn::kFlammableSpreadEvent, nullptr));
  EXPECT_TRUE(zyn::FlammableMessage(crate, zyn::kObjectBurnMessage, nullptr));
  EXPECT_FALSE(zyn::FlammableMessage(crate, 0x12345678, &four));
  zyn::Instance& plain = scene.Bystander(30, {0, 0, 0, 0});
  EXPECT_FALSE(zyn::FlammableMessage(plain, zyn::kObjectBurnMessage, &four));
}

// A flammable projectile's messages reach its fire before anything else handles them.
TEST(FireState, AProjectilesFireReactsToItsMessagesFirst) {
  FireScene scene;
  zyn::Instance& arrow = scene.Object(20, {0, 0, 0, 0}, Burnable(50.0f, 5.0f, 4.0f));
  const int32_t four = 4;
  zyn::ProjectileCommonHandler(arrow, {zyn::kObjectBurnMessage, reinterpret_cast<uintptr_t>(&four)});
  EXPECT_EQ(FireScene::Fire(arrow).Record().fireState, S::kBurning);
}

TEST(FireState, SavedDataSetsTheStateAndTheFuelAndIgnoresShortData) {
  FireScene scene;
  zyn::GameFlammableState& fire = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Burnable(50.0f, 5.0f, 4.0f)));
  struct Case {
    int32_t type;
    int32_t state;
  };
  for (const Case c : {Case{2, 6}, Case{3, 8}, Case{0, 0}, Case{77, 0}, Case{-5, 0}}) {
    // Starting each pass from burning shows that restoring really writes the state. Unknown types
    // such as 77 and -5 fall back to cold, and the fuel is taken over in each case.
    fire.Record().fireState = 3;
    const zyn::SavedFire saved = {c.type, 7.5f};
    fire.RestoreSaved(&saved, sizeof saved);
    EXPECT_EQ(fire.Record().fireState, c.state) << c.type;
    EXPECT_EQ(fire.Record().fuel, 7.5f);
  }
  fire.Reset();
  scene.Take();
  // Type 1 is restored through an event instead of a silent write, so it announces itself. The
  // S400000 that follows an ordinary ignition is not sent.
  const zyn::SavedFire burning = {1, 3.0f};
  fire.RestoreSaved(&burning, sizeof burning);
  EXPECT_EQ(scene.Take(), (Heard{"T44", "S40000"})) << "event 2 on a cold fire ignites it";
  fire.Record().fireState = 3;
  fire.RestoreSaved(&burning, sizeof burning - 1);
  fire.RestoreSaved(nullptr, sizeof burning);
  EXPECT_EQ(fire.Record().fireState, 3);
  EXPECT_EQ(fire.Record().fuel, 3.0f);
}

TEST(FireState, QueriesAnswerByTheFireState) {
  FireScene scene;
  zyn::Instance& crate = scene.Object(20, {0, 0, 0, 0}, Burnable(50.0f, 5.0f, 4.0f));
  zyn::GameFlammableState& fire = FireScene::Fire(crate);
  struct Case {
    int32_t state;
    uint32_t fireClass;
    uintptr_t heatingOrDoused;
    uintptr_t burning;
  };
  // The fire class is 0 for states 0 and 1, 1 for 2 and 3, 2 for 4 to 6, and 3 for 7 and 8; the
  // out-of-range 9 gives 0. Query 180 still answers 1 in state 4, so it can't be derived from the
  // class.
  for (const Case c : {Case{0, 0, 0, 0}, Case{1, 0, 1, 0}, Case{2, 1, 0, 1}, Case{3, 1, 0, 1}, Case{4, 2, 0, 1},
                       Case{5, 2, 0, 0}, Case{6, 2, 0, 0}, Case{7, 3, 1, 0}, Case{8, 3, 0, 0}, Case{9, 0, 0, 0}}) {
    fire.Record().fireState = c.state;
    const auto* snapshot = reinterpret_cast<const zyn::FireSnapshot*>(zyn::FlammableObjectQuery(crate, 23));
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->fireClass, c.fireClass) << c.state;
    EXPECT_EQ(snapshot->fuel, 50.0f);
    EXPECT_EQ(zyn::FlammableObjectQuery(crate, 44), c.heatingOrDoused) << c.state;
    EXPECT_EQ(zyn::FlammableObjectQuery(crate, 180), c.burning) << c.state;
    EXPECT_EQ(zyn::FlammableObjectQuery(crate, 167), 1 - c.burning) << c.state;
  }
  EXPECT_EQ(zyn::FlammableObjectQuery(crate, 98), 1u);
  EXPECT_EQ(zyn::FlammableObjectQuery(crate, 179), 1u);
  EXPECT_NE(zyn::FlammableObjectQuery(crate, 1) & 0x40, 0u);
  EXPECT_EQ(zyn::FlammableObjectQuery(crate, 5000), 0u);
  EXPECT_EQ(zyn::FlammableObjectQuery(scene.Bystander(30, {0, 0, 0, 0}), 98), 0u);
}

}  // namespace
}  // namespace fire_test

namespace fire_test {
namespace {

// The navigation objects asked for and given back; what it hands out holds a token in place
// of a repulsor, never dereferenced.
class RecordingNavigation final : public zyn::NavResourceReferences {
 public:
  zyn::NavResourceReference CreateBoxObstacle(const Vector3& position, const zyn::Quaternion&,
                                              const Vector3& halfExtents, uint32_t penalty) override {
    log.push_back("box " + std::to_string(static_cast<int>(position.x)) + " " +
                  std::to_string(static_cast<int>(halfExtents.x)) + " " + std::to_string(penalty));
    return Held();
  }
  zyn::NavResourceReference CreateRepulsor(const Vector3& position, const zyn::NavRepulsorParams& shape,
                                           uint32_t mask) override {
    log.push_back("repulsor " + std::to_string(static_cast<int>(position.x)) + " " +
                  std::to_string(static_cast<int>(shape.radius)) + " " + std::to_string(mask));
    return Held();
  }
  void Release(zyn::NavResourceReference& reference) override {
    log.push_back("release");
    reference.repulsor = nullptr;
  }
  std::vector<std::string> log;

 private:
  zyn::NavResourceReference Held() {
    zyn::NavResourceReference held;
    // Each reference gets the same non-null address, so releases can be counted but not told
    // apart.
    held.repulsor = reinterpret_cast<bfx::RepulsorImpl*>(&token_);
    return held;
  }
  int token_ = 0;
};

// A burning object with a navigation mode makes one object per flame point on ignition, of
// its mode, and gives them all back when the fire goes out; without a mode it makes none.
TEST(FireState, IgnitionMakesANavigationObjectPerFlamePointUntilTheFireGoesOut) {
  struct Case {
    uint32_t mode;
    Heard made;
  };
  // An obstacle takes its half extent from each flame point's own radius, 4 and 6, whereas a
  // repulsor takes repulsor[0], the 9 set below, for both points.
  const Case cases[] = {
      {zyn::kFireNavObstacle, {"box 40 4 15", "box 40 6 15"}},
      {zyn::kFireNavRepulsor, {"repulsor 40 9 65536", "repulsor 40 9 65536"}},
      {zyn::kFireNavNone, {}},
  };
  for (const Case& c : cases) {
    // Created before the scene and so destroyed after it: a fire torn down with the scene still
    // finds a navigation service to give its objects back to.
    RecordingNavigation navigation;
    zyn::ScopedService<zyn::NavResourceReferences> use{zyn::NavResourceReferencesSlot(), navigation};
    FireScene scene;
    packer::FlammableDataContents data = Burnable(50.0f, 0.0f, 4.0f);
    data.fire.flamePoints.push_back({0, 0, 6.0f});
    data.fire.startValue = -1.0f;
    data.fire.navMode = c.mode;
    data.fire.repulsor[0] = 9.0f;
    zyn::GameFlammableState& fire = FireScene::Fire(scene.Object(20, {40, 0, 0, 0}, data));
    fire.Step(0, 0);
    ASSERT_EQ(fire.Record().fireState, S::kBurning) << c.mode;
    EXPECT_EQ(navigation.log, c.made) << c.mode;
    EXPECT_EQ(fire.NavigationObjects(), c.mode == zyn::kFireNavNone ? 0u : 2u);
    navigation.log.clear();
    fire.HandleEvent(zyn::FireEvent::kExtinguish, false);
    EXPECT_EQ(navigation.log, c.mode == zyn::kFireNavNone ? Heard{} : (Heard{"release", "release"})) << c.mode;
    EXPECT_EQ(fire.NavigationObjects(), 0u);
  }
}

}  // namespace
}  // namespace fire_test

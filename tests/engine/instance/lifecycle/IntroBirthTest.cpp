// Birth from a unit's placement record: the taken test, the object checks, where the record
// places the instance and the order of the announcement.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/events/GameNotifier.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/lifecycle/InstanceLightBirthSteps.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/instance/InstanceScriptParts.h"
#include "engine/instance/lifecycle/InstanceSpawnRequest.h"
#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/lifecycle/UberBirth.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/InstanceSplineParts.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietGameNotifier.h"

namespace zyn {
namespace {

// Births from placement records, spawn requests and saved records are run against services that
// write a log, and then the instance, its components and the record are inspected. A record goes
// through the taken test and the object checks before an instance is made, and it can be sent down
// the static path or to the uber birth instead of the general one. The born mark in the record is
// the state that links one attempt with the next, so tests reset it or force the birth when they
// reuse the record. Components keep a pointer to the record, which therefore has to outlive its
// instances.
std::vector<std::string> g_introLog;

// Logs only the steps whose order the tests compare; the remaining ones are silent, so a missing
// line for them means nothing.
class IntroLoggingSteps final : public InstanceBirthSteps {
 public:
  // A fixed id far from the record's 4100, so an instance that wrongly took a generated id would
  // be noticed.
  uint32_t NextGeneratedId() override { return 900; }
  void RaiseNextGeneratedId(uint32_t) override {}
  void TakeObjectUse(Instance&) override { g_introLog.push_back("object use"); }
  void OnInstanceCreated(Instance&) override {}
  // The engine components are made only on request, which keeps their tables out of the tests that
  // do not look at them.
  void CreateEngineComponents(Instance& instance, const IntroPlacement*, uint32_t) override {
    if (makesTransform) TransformComponent::Create(instance);
    if (makesDrawable) InstanceDrawable::Create(instance);
  }
  void CreateSpawnEngineComponents(Instance&, uint32_t) override {}
  void OnInstanceBirth(Instance&) override {}
  bool makesTransform = false;
  bool makesDrawable = false;
  void CreateDataComponents(Instance&) override {}
  void EnterCollisionWorld(Instance&) override {}
  void SetUpEffects(Instance&) override {}
  void SetUpMarkupAndGraphs(Instance&) override {}
  void OnInstanceInitialised(Instance&) override { g_introLog.push_back("initialised"); }
  void CreateNetObject(Instance&, uint32_t flags) override { g_introLog.push_back("net object " + std::to_string(flags)); }
  void RunNetCallbacks(Instance&) override { g_introLog.push_back("net callbacks"); }
  void StartAnimation(Instance&) override { g_introLog.push_back("animation"); }
  void NotifyBirthWaiters(Instance&) override { g_introLog.push_back("waiters"); }
  void RegisterWithActionGraphs(Instance&) override { g_introLog.push_back("action graphs"); }
};

class IntroScriptParts final : public InstanceScriptParts {
 public:
  void EnsureScriptComponent(Instance&) override {}
  // The suffix appears when a script is passed in, so a plain "scripts" line means the birth
  // passed none.
  void Start(Instance&, const void* script, const IntroRecord*, void*) override {
    g_introLog.push_back(script != nullptr ? "scripts overridden" : "scripts");
  }
  void ReleaseArgument(void*) override {}
};

// Holds one id for each question. The default 0 matches no record used here, so nothing counts as
// taken until a test names an id.
class ListedSavedState final : public SavedIntroState {
 public:
  bool FindInstanceState(uint32_t, SavedInstanceRecord&) override { return false; }
  bool HasSavedInstanceRecord(uint32_t id) override { return id == savedId; }
  bool IsIntroDead(uint32_t id) override { return id == deadId; }
  uint32_t savedId = 0;
  uint32_t deadId = 0;
};

constexpr uint16_t kBarrelObject = 61;

class IntroBirthTest : public testing::Test {
 protected:
  void SetUp() override {
    g_introLog.clear();
    ObjectRecord* barrel = CreateObjectRecord(kBarrelObject);
    // Both the record's existence and this state are needed for a birth; an object still loading
    // is refused.
    barrel->state = kObjectResident;
    barrel->facts.objectId = kBarrelObject;
    // Every flag starts cleared, so the plain record asks for no scale, static path, spline or
    // visibility check.
    std::memset(&record_, 0, sizeof(record_));
    record_.objectId = kBarrelObject;
    record_.uniqueId = 4100;
    record_.placementNumber = 7;
    record_.position[0] = 10;
    record_.position[1] = 20;
    record_.position[2] = 30;
    // Both x and z are set so that a yaw-only birth can be told apart: it must drop 0.5 and keep
    // 1.25.
    record_.rotation[0] = 0.5f;
    record_.rotation[2] = 1.25f;
  }
  void TearDown() override {
    // Instances go first, while the object record they were born from still exists.
    RemoveAllInstances();
    EraseObjectRecord(kBarrelObject);
  }
  // Refers to the live object record, so a change made before a birth affects that birth. Erasing
  // the record in the teardown also discards such changes.
  ObjectData& Barrel() { return FindObjectRecord(kBarrelObject)->facts; }

  ::test::InstanceWorld world_;
  IntroLoggingSteps steps_;
  ScopedService<InstanceBirthSteps> useSteps_{InstanceBirthStepsSlot(), steps_};
  IntroScriptParts scripts_;
  ScopedService<InstanceScriptParts> useScripts_{InstanceScriptPartsSlot(), scripts_};
  ListedSavedState saved_;
  ScopedService<SavedIntroState> useSaved_{SavedIntroStateSlot(), saved_};
  IntroRecord record_;
};

// The ordinary path from end to end: no scale, no spline and a net record. The log shows the
// instance initialised before its scripts start, and waiters and action graphs told before the net
// object exists.
TEST_F(IntroBirthTest, ARecordIsBornWhereItPlacesTheObjectAndAnnounced) {
  record_.introFlags = kIntroSetsIntroFlagged;
  record_.birthFlags = kIntroKeepsState;
  const NetBirthRecord net = {0, 1};
  record_.networkFlags = 0x01;
  Instance* barrel = BirthIntroInstance(&record_, 5, false, &net);
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(g_introLog, (std::vector<std::string>{"object use", "initialised", "scripts", "animation", "waiters",
                                                  "action graphs", "net object 1", "net callbacks"}));
  EXPECT_EQ(barrel->uniqueId, 4100u) << "the record's id, not a generated one";
  EXPECT_EQ(FindInstanceByIntroID(4100), barrel);
  EXPECT_EQ(barrel->placementNumber, 7);
  EXPECT_EQ(barrel->position.y, 20.0f);
  EXPECT_EQ(barrel->rotation.x, 0.5f);
  EXPECT_NE(barrel->flags & Instance::kIntroFlagged, 0);
  EXPECT_EQ(GetStreamComponent(barrel)->currentUnitId, 5);
  // The component points at the record itself and holds no copy, so later changes to the record
  // are visible through the instance.
  EXPECT_EQ(GetIntroComponent(barrel)->placementRecord, &record_);
  EXPECT_NE(GetObjectComponent(barrel)->stateFlags & ObjectComponent::kKeepsState, 0u);
  EXPECT_NE(record_.birthFlags & kIntroBorn, 0) << "marked born";
}

TEST_F(IntroBirthTest, TheTransformTakesTheRecordsScaleAndIsOneMatrixForAnObjectWithoutAnimations) {
  steps_.makesTransform = true;
  record_.birthFlags = kIntroHasScale;
  record_.scale[0] = 2;
  record_.scale[1] = 3;
  record_.scale[2] = 4;
  // An object without an animation list needs one matrix only, which must show as exactly this
  // flag on the transform.
  Barrel().headerFlags = kObjectNoAnimationList;
  Instance* scaled = BirthIntroInstance(&record_, 5, false, nullptr);
  ASSERT_NE(scaled, nullptr);
  TransformComponent* transform = TransformComponent::Of(scaled);
  ASSERT_NE(transform, nullptr);
  EXPECT_EQ(transform->scale.y, 3.0f);
  // The record gives three scale values; the fourth component stays 0 with a scale and without
  // one.
  EXPECT_EQ(transform->scale.w, 0.0f);
  EXPECT_EQ(transform->flags, TransformComponent::kSingleMatrix);
  // The logging steps created this component, and the test takes it out of its table by hand
  // before its instance goes.
  TransformComponentTable().Remove(transform);
  RemoveAllInstances();
  // Unscaled, animated: (1, 1, 1, 0) and only the one bit cleared.
  record_.birthFlags = 0;
  Barrel().headerFlags = 0;
  transform = TransformComponent::Of(BirthIntroInstance(&record_, 5, true, nullptr));
  ASSERT_NE(transform, nullptr);
  EXPECT_EQ(transform->scale.x, 1.0f);
  EXPECT_EQ(transform->scale.w, 0.0f);
  EXPECT_EQ(transform->flags & TransformComponent::kSingleMatrix, 0u);
  // Starting from all ones shows which bits a call clears: 0xffff becomes 0xfff7, so only 0x0008
  // changes. Starting from 0 shows the same for setting, where the result is 0x0008 alone.
  transform->flags = 0xffff;
  transform->SetDataFlag(false);
  EXPECT_EQ(transform->flags, 0xfff7u);
  transform->flags = 0;
  transform->SetDataFlag(true);
  EXPECT_EQ(transform->flags, 0x0008u);
  TransformComponentTable().Remove(transform);
}

TEST_F(IntroBirthTest, TheDrawableTakesThePlacementsFadeOnceTheInstanceHoldsThePlacement) {
  // The table has to be constructed before a drawable can be made in it, and the calls further
  // down give the next birth an empty one.
  DrawableTable().Construct("DrawableArray");
  steps_.makesDrawable = true;
  auto reference = std::make_unique<float[]>(16);  // loaded data: low addresses
  reference[12] = 1;                               // the point at +48
  reference[13] = 2;
  reference[14] = 3;
  record_.introFlags = InstanceDrawable::kIntroDistanceFade;
  record_.activationRadius = 300;
  record_.fadeLength = 50;
  record_.useFadeReference = 1;
  record_.fadeReference = reference.get();
  Instance* barrel = BirthIntroInstance(&record_, 5, false, nullptr);
  ASSERT_NE(barrel, nullptr);
  const InstanceDrawable* drawable = InstanceDrawable::Of(barrel);
  ASSERT_NE(drawable, nullptr);
  EXPECT_EQ(drawable->distanceFade, 1);
  // The activation radius less the fade length: 300 - 50 = 250.
  EXPECT_EQ(drawable->fadeStart, 250.0f);
  EXPECT_EQ(drawable->fadeOrigin.y, 2.0f) << "unit 5 is not loaded: the reference point alone";
  RemoveAllInstances();
  DrawableTable().Construct("DrawableArray");  // the least removal steps leave drawables in their table

  // The uber birth of a placement does the same.
  record_.birthFlags = 0;
  Instance* section = BirthUberFromIntro(record_, 5, nullptr, true, nullptr);
  ASSERT_NE(section, nullptr);
  drawable = InstanceDrawable::Of(section);
  ASSERT_NE(drawable, nullptr);
  EXPECT_EQ(drawable->distanceFade, 1);
  EXPECT_EQ(drawable->fadeOrigin.z, 3.0f);
  RemoveAllInstances();
  DrawableTable().Construct("DrawableArray");
}

TEST_F(IntroBirthTest, YawOnlyAndTheAlternativePositionChangeThePlacement) {
  record_.introFlags = kIntroYawOnly;
  // The alternative position replaces all three coordinates. Only x is set, to -4, and the others
  // are zero from the fixture, so the record's own 10 must not show through.
  record_.sceneFlags = kIntroUsesAlternativePosition;
  record_.alternativePosition[0] = -4;
  Instance* barrel = BirthIntroInstance(&record_, 1, false, nullptr);
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(barrel->rotation.x, 0.0f);
  EXPECT_EQ(barrel->rotation.z, 1.25f);
  EXPECT_EQ(barrel->position.x, -4.0f);
  // The intro component holds the position that was actually used, not the record's ordinary one.
  EXPECT_EQ(GetIntroComponent(barrel)->position.x, -4.0f);
}

TEST_F(IntroBirthTest, ATakenRecordIsMarkedBornAndNothingIsBornUnlessForced) {
  struct Case {
    const char* name;
    uint32_t savedId, deadId;
    bool live;
  };
  // Three independent reasons make a record taken. Each case sets exactly one of them, so none can
  // pass on the strength of another.
  for (const Case& c : {Case{"live instance", 0, 0, true}, Case{"saved record", 4100, 0, false},
                        Case{"dead mark", 0, 4100, false}}) {
    SCOPED_TRACE(c.name);
    // The forced birth of the previous round left a live instance with id 4100, which would make
    // the next case taken for the wrong reason.
    RemoveAllInstances();
    saved_.savedId = c.savedId;
    saved_.deadId = c.deadId;
    if (c.live) world_.Add(4100);
    // Cleared so that the mark checked below can only come from this refused birth.
    record_.birthFlags = 0;
    EXPECT_EQ(BirthIntroInstance(&record_, 1, false, nullptr), nullptr);
    EXPECT_NE(record_.birthFlags & kIntroBorn, 0);
    // Forcing skips the taken test. In the first case this gives a second live instance with the
    // same id.
    Instance* forced = BirthIntroInstance(&record_, 1, true, nullptr);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->uniqueId, 4100u);
  }
}

TEST_F(IntroBirthTest, AnObjectNotResidentOrNeverBornBirthsNothing) {
  // Id 62 has no object record at all, unlike the second refusal below, where the record exists
  // but is still loading.
  record_.objectId = kBarrelObject + 1;
  EXPECT_EQ(BirthIntroInstance(&record_, 1, false, nullptr), nullptr);
  EXPECT_EQ(record_.birthFlags & kIntroBorn, 0) << "not resident: the record waits";
  record_.objectId = kBarrelObject;
  FindObjectRecord(kBarrelObject)->state = kObjectLoading;
  EXPECT_EQ(BirthIntroInstance(&record_, 1, false, nullptr), nullptr);
  FindObjectRecord(kBarrelObject)->state = kObjectResident;
  // Unlike an object that is not there yet, this refusal is final, so the record is marked
  // although no instance exists.
  Barrel().flagWord = ObjectData::kNeverBorn;
  EXPECT_EQ(BirthIntroInstance(&record_, 1, false, nullptr), nullptr);
  EXPECT_NE(record_.birthFlags & kIntroBorn, 0) << "never born: marked so the queues skip it";
  EXPECT_EQ(FindInstanceByIntroID(4100), nullptr);
}

TEST_F(IntroBirthTest, ASpawnOfAPlacementTakesItsObjectPlaceIdAndFlagsAndHonoursTheTakenTest) {
  record_.introFlags = kIntroYawOnly | kIntroSetsIntroFlagged;
  record_.birthFlags = kIntroKeepsState;
  SpawnRequest request;
  // The request names only the placement; object, id, position and flags all have to be read from
  // it.
  request.placement = &record_;
  request.unitNumbers[0] = 3;
  Instance* barrel = BirthFromSpawnRequest(request);
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(barrel->uniqueId, 4100u) << "the placement's id when the request has no instance";
  EXPECT_EQ(barrel->position.x, 10.0f);
  EXPECT_EQ(barrel->rotation.x, 0.0f) << "yaw only";
  EXPECT_EQ(barrel->placementNumber, 7);
  EXPECT_NE(barrel->flags & Instance::kIntroFlagged, 0);
  EXPECT_NE(GetObjectComponent(barrel)->stateFlags & ObjectComponent::kKeepsState, 0u);
  EXPECT_EQ(GetIntroComponent(barrel)->placementRecord, &record_);
  EXPECT_NE(record_.birthFlags & kIntroBorn, 0);

  // Counted before the refused spawn, so the unchanged number shows that no half-made instance was
  // left behind.
  const uint32_t live = GetInstanceCount();
  EXPECT_EQ(BirthFromSpawnRequest(request), nullptr) << "taken by the live instance";
  EXPECT_EQ(GetInstanceCount(), live);
  // Skips the taken test as forcing does for a record's birth; the first instance is still alive
  // at this point.
  request.flags = SpawnRequest::kEvenWhenTaken;
  EXPECT_NE(BirthFromSpawnRequest(request), nullptr);
}

// Needed here by a birth, not a removal: a rebirth that keeps its state drops its old records
// through this service.
class DroppingRemovalSteps final : public InstanceRemovalSteps {
 public:
  void ReleaseEntries(Instance&) override {}
  void Announce(Instance&) override {}
  void DropSavedRecords(Instance& instance) override {
    g_introLog.push_back("drop saved " + std::to_string(instance.uniqueId));
  }
  void Detach(Instance&) override {}
  void MarkDead(Instance&) override {}
  void DestroyComponents(Instance&) override {}
  void ReleaseObject(Instance&) override {}
};

TEST_F(IntroBirthTest, ARebirthFromASavedSpawnedRecordTakesItsIdUnitsPlaceAndDropsItsRecordsWhenKeepingState) {
  SavedBirthRecord saved;
  saved.kind = kSavedSpawnedInstance;
  saved.uniqueId = 8800;
  saved.objectId = kBarrelObject;
  // The two unit ids differ so that swapping the current unit with the placement's unit would be
  // noticed.
  saved.unitId = 5;
  saved.placementUnitId = 9;
  saved.hasPosition = true;
  saved.position = {-1, -2, -3, 0};
  SpawnRequest request;
  request.unitRef = &saved;
  Instance* barrel = BirthFromSpawnRequest(request);
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(barrel->uniqueId, 8800u);
  EXPECT_EQ(barrel->position.y, -2.0f) << "no unit: no origin to add";
  EXPECT_EQ(GetStreamComponent(barrel)->currentUnitId, 5);
  EXPECT_EQ(GetStreamComponent(barrel)->placementUnitId, 9);
  // The flag is an output of the birth. The first rebirth does not keep its state, so no records
  // are dropped and the flag stays clear.
  EXPECT_EQ(request.flags & SpawnRequest::kSavedRecordsDropped, 0);

  DroppingRemovalSteps removal;
  ScopedService<InstanceRemovalSteps> useRemoval(InstanceRemovalStepsSlot(), removal);
  ObjectRegistry& registry = GetObjectRegistry();
  // The registry is shared by the whole process, so the hook is remembered and put back.
  const ObjectRegistryHook previous = registry.postBirthHook;
  // A family that keeps its instances' state (as an uber section attached to its composite).
  registry.postBirthHook = [](Instance* instance, void*) {
    GetObjectComponent(instance)->stateFlags |= ObjectComponent::kKeepsState;
  };
  // A new id, since 8800 belongs to the instance that is still live.
  saved.uniqueId = 8801;
  barrel = BirthFromSpawnRequest(request);
  // Restored before the assertion, which may leave the test early and would otherwise leave this
  // hook installed for later tests.
  registry.postBirthHook = previous;
  ASSERT_NE(barrel, nullptr);
  // Nothing is logged after the animation starts, so this rebirth ends without waiters or action
  // graphs, and the saved records were dropped before that point.
  EXPECT_EQ(g_introLog.back(), "animation");
  EXPECT_NE(std::find(g_introLog.begin(), g_introLog.end(), "drop saved 8801"), g_introLog.end());
  EXPECT_NE(request.flags & SpawnRequest::kSavedRecordsDropped, 0) << "reported to the caller";
}

// Logs hiding and switching collision separately, because one of the cases below hides the
// drawable and leaves collision alone.
class VisibilityParts final : public InstanceActivationParts {
 public:
  void StopAnimationGraph(Instance&) override {}
  void TellAnimation(Instance&, const char*) override {}
  void SetFlammableActive(Instance&, bool) override {}
  bool FindCollideFlags(Instance&, uint32_t&) override { return false; }
  void SetCollideFlags(Instance&, uint32_t) override {}
  void SwitchCollision(Instance&, bool on) override { g_introLog.push_back(on ? "collision on" : "collision off"); }
  void ResetCollideState(Instance&) override {}
  void PlayLayeredAnimation(Instance&, const AnimPlayRequest&) override {}
  void HideDrawable(Instance&) override { g_introLog.push_back("hide drawable"); }
  bool IsDrawableHidden(Instance&) override { return false; }
};

// Answers the visibility question with `show`.
class VisibilityNotifier final : public ::test::QuietGameNotifier {
 public:
  bool ShowIntroInstance(Instance&) override { return show; }
  bool show = false;
};

TEST_F(IntroBirthTest, TheNotifierHidesARecordsInstanceWhenAskedAndTheObjectCanStartHidden) {
  VisibilityParts parts;
  ScopedService<InstanceActivationParts> useParts(InstanceActivationPartsSlot(), parts);
  VisibilityNotifier notifier;
  ScopedService<IGameNotifier> useNotifier(GameNotifierSlot(), notifier);
  // Reduces the log to the two lines that matter and keeps their order, so other birth steps
  // cannot disturb the comparison.
  auto hiding = [] {
    std::vector<std::string> lines;
    for (const std::string& line : g_introLog)
      if (line == "hide drawable" || line == "collision off") lines.push_back(line);
    return lines;
  };
  record_.introFlags = kIntroAsksVisibility;
  // Forced, like the births after it, because the instances share id 4100 and the earlier ones
  // stay alive.
  ASSERT_NE(BirthIntroInstance(&record_, 1, true, nullptr), nullptr);
  EXPECT_EQ(hiding(), (std::vector<std::string>{"hide drawable", "collision off"}));
  g_introLog.clear();
  notifier.show = true;
  ASSERT_NE(BirthIntroInstance(&record_, 1, true, nullptr), nullptr);
  EXPECT_TRUE(hiding().empty()) << "shown";
  // The notifier would answer no again, but the record no longer asks, so the answer must have no
  // effect.
  notifier.show = false;
  record_.introFlags = 0;
  ASSERT_NE(BirthIntroInstance(&record_, 1, true, nullptr), nullptr);
  EXPECT_TRUE(hiding().empty()) << "not asked";
  Barrel().headerFlags = kHeaderIntroHidden;
  ASSERT_NE(BirthIntroInstance(&record_, 1, true, nullptr), nullptr);
  EXPECT_EQ(hiding(), std::vector<std::string>{"hide drawable"}) << "the object starts hidden, collision stays";
  Barrel().headerFlags = 0;
}

class StaticSteps final : public InstanceLightBirthSteps {
 public:
  // The scale is logged as a whole number, so a record scale of 3 reads "static components 3".
  void CreateStaticComponents(Instance&, const Vector3& scale) override {
    g_introLog.push_back("static components " + std::to_string(static_cast<int>(scale.x)));
  }
  void CreatePartComponents(Instance&, uint32_t, uint32_t, const Vector3&) override {}
  void CreateSound(Instance&) override {}
  void SetUpCollision(Instance&, bool) override {}
  void RunFragmentCommands(Instance&) override {}
  void HoldFirstAnimation(Instance&) override {}
  void CreateMarkup(Instance&) override {}
};

TEST_F(IntroBirthTest, AStaticIntroIsPlacedInItsLoadedUnitWithoutAnnouncement) {
  StaticSteps statics;
  ScopedService<InstanceLightBirthSteps> useStatics(InstanceLightBirthStepsSlot(), statics);
  record_.birthFlags = kIntroStaticPath | kIntroHasScale;
  record_.introFlags = kIntroYawOnly;
  record_.scale[0] = 3;
  // The static path needs its unit loaded and gives up before any step runs; the record is not
  // marked born, so a later attempt can succeed.
  EXPECT_EQ(BirthIntroInstance(&record_, 6, false, nullptr), nullptr) << "its unit is not loaded";
  EXPECT_EQ(record_.birthFlags & kIntroBorn, 0);
  EXPECT_TRUE(g_introLog.empty());

  StreamUnit& unit = GetStreamUnits()[0];
  // A unit counts as loaded through its id and state together, and the id has to equal the one
  // passed to the birth.
  unit.unitId = 6;
  unit.state = StreamUnit::kLoaded;
  Instance* barrel = BirthIntroInstance(&record_, 6, false, nullptr);
  // The units are shared state, so they are reset before the assertion, which could otherwise end
  // the test with unit 6 still loaded.
  ResetStreamUnits();
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(g_introLog, (std::vector<std::string>{"object use", "static components 3", "action graphs"}))
      << "no notifier, scripts, family or waiters";
  EXPECT_EQ(FindInstanceByIntroID(4100), barrel);
  EXPECT_NE(record_.birthFlags & kIntroBorn, 0);
  EXPECT_EQ(GetIntroComponent(barrel)->placementRecord, &record_);
  EXPECT_EQ(barrel->rotation.x, 0.0f) << "yaw only";
  // The previous position is filled in at birth as well and equals the record's z of 30.
  EXPECT_EQ(barrel->previousPosition.z, 30.0f);
  EXPECT_EQ(barrel->placementNumber, 7);
  EXPECT_EQ(GetStreamComponent(barrel)->currentUnitId, 6);
  EXPECT_EQ(GetObjectComponent(barrel), nullptr) << "the static path makes no object component";

  record_.birthFlags = 0;
  // With the record's own flags cleared, only the object can choose the static path. The unit has
  // to be set up again after the reset above.
  Barrel().headerFlags = 0x20000000;  // the object itself asks for the static path
  unit.unitId = 6;
  unit.state = StreamUnit::kLoaded;
  EXPECT_NE(BirthIntroInstance(&record_, 6, true, nullptr), nullptr);
  ResetStreamUnits();
}

class RecordingUberObjects final : public UberObjects {
 public:
  Instance* BirthFromIntro(IntroRecord& record, uint16_t unitId, void*, bool force, const NetBirthRecord*,
                           const Vector3*, const Euler*) override {
    g_introLog.push_back("uber intro " + std::to_string(record.uniqueId) + " unit " + std::to_string(unitId) +
                         (force ? " forced" : ""));
    return answer;
  }
  Instance* BirthObject(Instance*, const ObjectData*, uint16_t, const Vector3*, const Euler*, const void*, bool,
                        const NetBirthRecord*) override {
    return nullptr;
  }
  bool Remove(Instance&, RemovalKind, bool) override { return false; }
  // What the next uber birth returns; null stands for a refusal.
  Instance* answer = nullptr;
};

TEST_F(IntroBirthTest, UberFamiliesGoToTheUberBirthAndAreRegisteredWhenBorn) {
  RecordingUberObjects uber;
  ScopedService<UberObjects> useUber(UberObjectsSlot(), uber);
  // The family comes from this tag on the object data. It lives on the test's stack, which is why
  // the pointer to it is cleared at the end.
  const ObjectFamilyTag section = {0, kUberSectionFamily, ObjectFamilyTag::kTag};
  Barrel().familyRecord = &section;
  EXPECT_EQ(BirthIntroInstance(&record_, 2, true, nullptr), nullptr);
  EXPECT_EQ(g_introLog, (std::vector<std::string>{"uber intro 4100 unit 2 forced"})) << "refused: nothing registered";
  g_introLog.clear();
  // The uber side hands back an instance that exists already. The birth must return that very one
  // and only add the registration with the action graphs, with none of the general steps.
  uber.answer = &world_.Add(4100);
  EXPECT_EQ(BirthIntroInstance(&record_, 2, true, nullptr), uber.answer);
  EXPECT_EQ(g_introLog, (std::vector<std::string>{"uber intro 4100 unit 2 forced", "action graphs"}));
  Barrel().familyRecord = nullptr;
}

// The spline layer's side as a log.
class LoggingSplineParts final : public InstanceSplineParts {
 public:
  void CreateAtBirth(Instance& instance, const IntroRecord& placement) override {
    g_introLog.push_back("spline " + std::to_string(placement.uniqueId));
    instance.spline = &instance;  // any non-null word stands for the component
  }
  void Update(Instance&) override { g_introLog.push_back("spline update"); }
  // May be called for an instance that has no spline component, so it logs only when one is set
  // and clears the word so that a repeated call logs nothing.
  void Destroy(Instance& instance) override {
    if (instance.spline != nullptr) g_introLog.push_back("spline destroyed");
    instance.spline = nullptr;
  }
};

TEST_F(IntroBirthTest, ARecordThatRidesAPathGivesItsInstanceASplineComponentUntilRemoval) {
  LoggingSplineParts splines;
  ScopedService<InstanceSplineParts> useSplines(InstanceSplinePartsSlot(), splines);
  Instance* plain = BirthIntroInstance(&record_, 5, false, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::count(g_introLog.begin(), g_introLog.end(), "spline 4100"), 0) << "the record does not ride a path";
  // The plain instance goes before the log is cleared, so its removal leaves nothing in the
  // comparison for the rider.
  RemoveInstance(*plain, RemovalKind::kGone, true);
  g_introLog.clear();
  // Assigning the whole word also clears the born mark left by the first birth.
  record_.birthFlags = kIntroFollowsSpline;
  Instance* rider = BirthIntroInstance(&record_, 5, true, nullptr);
  ASSERT_NE(rider, nullptr);
  // The spline component comes before "initialised", so initialisation can already rely on it. No
  // net record was passed and the record's network flags are zero: the net callbacks run but no
  // net object is made.
  EXPECT_EQ(g_introLog, (std::vector<std::string>{"object use", "spline 4100", "initialised", "scripts", "animation",
                                                  "waiters", "action graphs", "net callbacks"}))
      << "made before the birth finishes";
  g_introLog.clear();
  RemoveInstance(*rider, RemovalKind::kGone, true);
  EXPECT_EQ(g_introLog, (std::vector<std::string>{"spline destroyed"}));
}

}  // namespace
}  // namespace zyn

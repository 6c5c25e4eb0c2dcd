// Birth from object data, as a call log of the steps other subsystems own, and the birth
// data handlers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/componentcore/ComponentBlockParts.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/lifecycle/InstanceLightBirthSteps.h"
#include "engine/instance/lifecycle/InstancePartBirth.h"
#include "engine/instance/InstanceScriptParts.h"
#include "engine/instance/lifecycle/InstanceSpawnRequest.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Runs births through the placed, attached, uber, piece and spawn-request routes and compares the
// order of their steps with one shared log. Fakes for the subsystem services write most lines,
// while family handlers and registry hooks write the rest and mark whether they received the
// installed timing record. The fixture installs all of this before each test and removes the
// instances first afterwards, since they refer to object data and handlers that go later. A log
// line can also carry proof of state, such as an instance already being filed when its creation is
// announced. Tests that need a birth's log alone clear it after their preparation.
std::vector<std::string> g_birthLog;

class LoggingBirthSteps final : public InstanceBirthSteps {
 public:
  // The first id is 500 and each call uses one up, so a test that sees 500 also knows that no
  // earlier birth in it drew from the counter.
  uint32_t NextGeneratedId() override { return nextId++; }
  // The counter can only move up: a floor of 600 makes 600 the next id, while a floor of 10 leaves
  // 500.
  void RaiseNextGeneratedId(uint32_t floor) override { nextId = floor > nextId ? floor : nextId; }
  void TakeObjectUse(Instance&) override { g_birthLog.push_back("object use"); }
  void OnInstanceCreated(Instance& i) override {
    // Looks the instance up by its id instead of trusting the reference, so " filed" proves that
    // the id was assigned and registered before this step.
    g_birthLog.push_back(std::string("created") + (FindInstanceByIntroID(i.uniqueId) == &i ? " filed" : ""));
  }
  void CreateEngineComponents(Instance&, const IntroPlacement*, uint32_t model) override {
    g_birthLog.push_back("engine components " + std::to_string(model));
  }
  void CreateSpawnEngineComponents(Instance&, uint32_t model) override {
    g_birthLog.push_back("spawn components " + std::to_string(model));
  }
  void OnInstanceBirth(Instance& i) override {
    // Records whether the game flags exist at this moment, which pins their creation to an earlier
    // point in the birth.
    g_birthLog.push_back(std::string("birth") + (i.gameFlags != nullptr ? " with game flags" : ""));
  }
  void CreateDataComponents(Instance&) override { g_birthLog.push_back("data components"); }
  void EnterCollisionWorld(Instance&) override { g_birthLog.push_back("collision"); }
  void SetUpEffects(Instance&) override { g_birthLog.push_back("effects"); }
  void SetUpMarkupAndGraphs(Instance&) override { g_birthLog.push_back("markup and graphs"); }
  void OnInstanceInitialised(Instance&) override { g_birthLog.push_back("initialised"); }
  void CreateNetObject(Instance&, uint32_t flags) override { g_birthLog.push_back("net object " + std::to_string(flags)); }
  void RunNetCallbacks(Instance&) override { g_birthLog.push_back("net callbacks"); }
  void StartAnimation(Instance&) override { g_birthLog.push_back("animation"); }
  void NotifyBirthWaiters(Instance&) override { g_birthLog.push_back("waiters"); }
  void RegisterWithActionGraphs(Instance&) override { g_birthLog.push_back("action graphs"); }
  uint32_t nextId = 500;
};

// Logs each script start (an uber composite's as "uber scripts"), none for attached instances.
class LoggingScriptParts final : public InstanceScriptParts {
 public:
  void EnsureScriptComponent(Instance&) override {}
  void Start(Instance& i, const void*, const IntroRecord*, void*) override {
    // Asks for the composite behind the instance that arrives here, which shows whether the start
    // was redirected to the uber object or went to the instance itself.
    g_birthLog.push_back(UberObjectComposite::FromInstance(&i) != nullptr ? "uber scripts" : "scripts");
  }
  void ReleaseArgument(void*) override { g_birthLog.push_back("argument released"); }
};

// The first word selects the handler and the handler sees only what follows: {1099, 77} runs the
// handler of kind 1099 with a pointer to 77.
struct BirthParams {
  uint32_t kind;
  uint32_t value;
};
uint32_t g_appliedValue = 0;
void ApplyTestBirthData(Instance&, const void* data) {
  // The pointer is untyped, so the four bytes are copied out rather than read through a cast.
  std::memcpy(&g_appliedValue, data, sizeof(g_appliedValue));
  g_birthLog.push_back("birth data");
}
constexpr uint32_t kTestBirthDataKind = 1099;
// Registers while the program's globals are initialised, before any test runs, and is never
// undone. Later tests rely on the kind being taken already.
const bool g_testKindRegistered = RegisterBirthDataHandler(kTestBirthDataKind, &ApplyTestBirthData);

// The crate's family: its handlers and the registry's hooks log with the timing record they get.
constexpr uint16_t kCrateFamily = 33;
struct StandInTiming {
  float scale, fixedPoint, factors[2];
  uint32_t integer;
} g_timing;
// Compares the address, not the contents, so a callback handed null or another record logs a line
// without " timed" and fails the comparison.
std::string Timed(const char* line, void* timing) { return std::string(line) + (timing == &g_timing ? " timed" : ""); }

class InstanceBirthTest : public testing::Test {
 protected:
  void SetUp() override {
    g_birthLog.clear();
    crate_.objectId = 40;
    crate_.familyRecord = &crateFamily_;
    ObjectFamilyHandlers handlers;
    handlers.birth = [](Instance*, void* timing) { g_birthLog.push_back(Timed("family birth", timing)); };
    // Only the birthed event gets a name of its own; other messages log as plain "message", which
    // lets a test drop them without losing the one that matters.
    handlers.message = [](Instance*, uint32_t id, const void*) {
      g_birthLog.push_back(id == MakeEventId("evInstanceBirthed") ? "message birthed" : "message");
    };
    RegisterObjectFamily(kCrateFamily, handlers);
    ObjectRegistry& registry = GetObjectRegistry();
    registry.preBirthHook = [](Instance*, void* timing) { g_birthLog.push_back(Timed("pre-birth", timing)); };
    registry.postBirthHook = [](Instance*, void* timing) { g_birthLog.push_back(Timed("post-birth", timing)); };
    // Passes the addresses of the single fields and then the record itself; that last pointer is
    // the one the handlers and hooks are expected to receive.
    GetFrameTimeScale().Install({&g_timing.scale, &g_timing.fixedPoint, &g_timing.integer,
                                 {&g_timing.factors[0], &g_timing.factors[1]}, &g_timing});
  }
  void TearDown() override {
    // Instances go first because a removal can still call the family's handler and the registry's
    // hook with the timing record, and both must be in place until then.
    RemoveAllInstances();
    GetFrameTimeScale().Install({});
    ClearObjectFamilies();
    ClearNamedObjects();
  }

  // The middle number is the family id and the last marks the record as a family tag. The object
  // data keeps only a pointer to it, so it lives in the fixture beside crate_.
  const ObjectFamilyTag crateFamily_ = {0, kCrateFamily, ObjectFamilyTag::kTag};

  ::test::InstanceWorld world_;
  LoggingBirthSteps steps_;
  // Each service object is declared above the registration that refers to it, so the registration
  // is gone before the object is destroyed.
  ScopedService<InstanceBirthSteps> useSteps_{InstanceBirthStepsSlot(), steps_};
  LoggingScriptParts scripts_;
  ScopedService<InstanceScriptParts> useScripts_{InstanceScriptPartsSlot(), scripts_};
  ObjectData crate_;
};

TEST_F(InstanceBirthTest, ABirthRunsItsStepsInOrderAndAnnouncesTheInstance) {
  const Vector3 at = {1, 2, 3, 0};
  const Euler turned = {0, 0, 1.5f, kEulerOrderDefault};
  const BirthParams params = {kTestBirthDataKind, 77};
  const NetBirthRecord net = {0, NetBirthRecord::kCreateReplica};
  Instance* crate = BirthObjectInstanceAt(9, at, turned, &params, &crate_, 2, true, true, &net);
  ASSERT_NE(crate, nullptr);
  // The family's birth handler runs between the two registry hooks, after components and collision
  // are ready. Birth data follows the net callbacks and comes before the birthed message, so a
  // family hears of the birth with its parameters already applied.
  EXPECT_EQ(g_birthLog, (std::vector<std::string>{
                       "object use", "created filed", "engine components 2", "birth with game flags", "net object 50",
                       "data components", "collision", "pre-birth timed", "family birth timed", "post-birth timed",
                       "effects", "markup and graphs", "initialised",
                       "net callbacks", "birth data", "message birthed", "animation", "waiters", "scripts",
                       "action graphs"}));
  EXPECT_EQ(g_appliedValue, 77u) << "the handler gets the words after the kind";
  EXPECT_EQ(crate->uniqueId, 500u) << "a generated id";
  // The previous position starts equal to the birth position, so the difference between the two is
  // zero at first.
  EXPECT_EQ(crate->previousPosition.z, 3.0f);
  EXPECT_EQ(crate->rotation.z, 1.5f);
  EXPECT_EQ(crate->objectTuning, Instance::kDefaultObjectTuning);
  EXPECT_EQ(GetStreamComponent(crate)->currentUnitId, 9);
  // The same address comes back, so the instance keeps a pointer to the caller's parameters and
  // they must stay alive as long as it may be read.
  EXPECT_EQ(GetIntroComponent(crate)->birthParams, &params);
  const uint32_t state = GetObjectComponent(crate)->stateFlags;
  // Masking and comparing with both bits demands that both are set; a test for nonzero would
  // accept either one.
  EXPECT_EQ(state & (ObjectComponent::kInitialised | ObjectComponent::kBorn),
            ObjectComponent::kInitialised | ObjectComponent::kBorn);
  EXPECT_EQ(GetObjectComponent(crate)->familyId, kCrateFamily);
}

TEST_F(InstanceBirthTest, AnObjectWithoutATaggedFamilyOrOfAnUnregisteredOneKeepsTheDefaultHandlers) {
  // Number 33 is registered in SetUp, so a family id of 0 here proves that the tag is checked
  // before the number is used.
  const ObjectFamilyTag untagged = {0, kCrateFamily, 0xB00C};
  // Properly tagged but never registered: the component still records 77 as its family, while the
  // default handlers stay.
  const ObjectFamilyTag unknown = {0, 77, ObjectFamilyTag::kTag};
  struct Case {
    const char* name;
    const void* record;
    uint32_t family;
  };
  for (const Case& c : {Case{"no record", nullptr, 0}, Case{"untagged", &untagged, 0}, Case{"unregistered", &unknown, 77}}) {
    ObjectData object;
    object.familyRecord = c.record;
    Instance* instance = BirthObjectInstanceAt(1, {}, {}, nullptr, &object, 0, false, false, nullptr);
    ASSERT_NE(instance, nullptr) << c.name;
    const ObjectComponent& component = *GetObjectComponent(instance);
    EXPECT_EQ(component.familyId, c.family) << c.name;
    EXPECT_EQ(component.handlers.birth, nullptr) << c.name;
    EXPECT_NE(component.handlers.query, nullptr) << c.name << ": the default dispatcher stays";
    RemoveAllInstances();  // before the object data goes
  }
}

TEST_F(InstanceBirthTest, RemovalRunsTheFamilysCallbackThenTheRegistrysHookWithTheTimingRecord) {
  // Only the removal member is filled in, so this crate is born with no family birth or message
  // handler, and its later log can hold removal lines alone.
  ObjectFamilyHandlers handlers;
  handlers.removal = [](Instance*, void* timing) { g_birthLog.push_back(Timed("family removal", timing)); };
  RegisterObjectFamily(kCrateFamily, handlers);  // replaces the set SetUp registered
  GetObjectRegistry().removalHook = [](Instance*, void* timing) { g_birthLog.push_back(Timed("removal hook", timing)); };
  Instance* crate = BirthObjectInstanceAt(1, {}, {}, nullptr, &crate_, 0, false, false, nullptr);
  ASSERT_NE(crate, nullptr);
  GetObjectComponent(crate)->stateFlags |= ObjectComponent::kRunsOnRemove;
  // The birth has logged its own steps by now; without this the comparison would include them.
  g_birthLog.clear();
  RemoveInstance(*crate, RemovalKind::kGone, true);
  EXPECT_EQ(g_birthLog, (std::vector<std::string>{"family removal timed", "removal hook timed"}));
}

TEST_F(InstanceBirthTest, ASpawnerGivesItsPlaceUnitAndPlacementAndItsParametersAreNotRun) {
  const BirthParams params = {kTestBirthDataKind, 5};
  IntroPlacement placement;
  Instance* spawner = BirthObjectInstanceAt(3, {7, 8, 9, 0}, {0, 0, 0.5f, kEulerOrderDefault}, &params, &crate_, 0,
                                            false, false, nullptr);
  // This spawner was born at a position, not from a placement, so the record is attached by hand
  // to give the child something to inherit.
  GetIntroComponent(spawner)->introRecord = &placement;
  g_birthLog.clear();
  Instance* child = BirthObjectInstanceAttached(spawner, &crate_, 0, false, false, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->spawner, spawner);
  EXPECT_EQ(child->position.x, 7.0f);
  EXPECT_EQ(child->rotation.z, 0.5f);
  EXPECT_EQ(GetStreamComponent(child)->currentUnitId, 3);
  EXPECT_EQ(GetIntroComponent(child)->introRecord, &placement);
  // The child keeps the spawner's parameter pointer although its handler does not run, so a set
  // pointer does not mean that the data was applied.
  EXPECT_EQ(GetIntroComponent(child)->birthParams, &params);
  for (const std::string& line : g_birthLog) {
    EXPECT_NE(line, "birth data") << "a spawned child does not rerun its spawner's parameters";
    EXPECT_NE(line, "effects");
    EXPECT_NE(line, "scripts");
  }
}

TEST_F(InstanceBirthTest, NeverBornObjectsAndAFullArrayGiveNullWithNothingChanged) {
  ObjectData never;
  never.flagWord = ObjectData::kNeverBorn;
  EXPECT_EQ(BirthObjectInstanceAt(1, {}, {}, nullptr, &never, 0, true, true, nullptr), nullptr);
  // Not even "object use" is logged, so the refusal comes before the first step and there is
  // nothing to undo.
  EXPECT_TRUE(g_birthLog.empty());
  // Bare allocations take the slots without running birth steps, so the log stays empty and the
  // next check sees only what the refused birth does.
  for (uint32_t i = 0; i < kInstanceSlotCount; ++i) AllocateInstance();
  EXPECT_EQ(BirthObjectInstanceAt(1, {}, {}, nullptr, &crate_, 0, true, true, nullptr), nullptr);
  EXPECT_TRUE(g_birthLog.empty());
}

TEST_F(InstanceBirthTest, PlayerObjectsStayOutOfTheCollisionWorldAndAdoptedHandlesAreKept) {
  ObjectData player;
  player.flagWord = ObjectData::kPlayerObject;
  const NetBirthRecord adopt = {0x1234, NetBirthRecord::kAdoptHandle};
  Instance* hero = BirthObjectInstanceAt(1, {}, {}, nullptr, &player, 0, false, false, &adopt);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->netHandle, 0x1234u);
  for (const std::string& line : g_birthLog) {
    EXPECT_NE(line, "collision");
    // Searching backwards from position 0 can match only at the start, so this rejects the line
    // whatever flags number follows.
    EXPECT_EQ(line.rfind("net object", 0), std::string::npos) << "mode 8 creates no replica";
  }
  RemoveAllInstances();  // before the object data goes
}

// Creates nothing but logs each component it is asked for among the birth steps.
class BirthComponentParts final : public ComponentBlockParts {
 public:
  void CreateMeshAndDrawable(Instance&, uint32_t, bool) override {}
  void BuildRestPose(Instance&) override {}
  void SetUpPhysical(Instance&, const void*) override {}
  bool HasSoundData(const Instance&) override { return false; }
  bool RunsAiControllers() override { return true; }
  void SetUpAnimation(Instance&, const void*) override {}
  void Create(ComponentWord word, Instance&, const void*) override {
    // Logs the number of the component word, so expected lines are built from the enumerators and
    // survive a reordering of the enum's values.
    g_birthLog.push_back("component " + std::to_string(static_cast<uint32_t>(word)));
  }
  void MakeLimbLockCompanion(Instance&) override {}
  void FinishSensible(Instance&) override {}
  void ReleaseScriptObject(void*, uint32_t) override {}
};

TEST_F(InstanceBirthTest, AnObjectWhoseHeaderListsComponentsGetsThemBeforeItsFamilyTakesOver) {
  // Entries hold narrow Ptr32 pointers, so what they point at needs static storage; a local on a
  // 64-bit stack may lie beyond their reach.
  static const uint32_t healthData = 1, damageData = 2;  // loaded entries point below 2 GiB
  // Damage is listed before health on purpose: the expected log has them the other way round, so a
  // walk in list order would fail.
  const ComponentDefinitionEntry entries[] = {
      {ComponentKey("DamageComponent"), 0, Ptr32<const void>(&damageData)},
      {ComponentKey("HealthComponent"), 0, Ptr32<const void>(&healthData)}};
  crate_.componentEntryCount = 2;
  crate_.componentEntries = entries;
  crate_.tuning = 30.0f;
  BirthComponentParts parts;
  ScopedService<ComponentBlockParts> useParts(ComponentBlockPartsSlot(), parts);
  Instance* crate = BirthObjectInstanceAt(1, {}, {}, nullptr, &crate_, 0, false, false, nullptr);
  ASSERT_NE(crate, nullptr);
  const std::vector<std::string> expected = {"data components",
                                             "component " + std::to_string(static_cast<uint32_t>(ComponentWord::kHealth)),
                                             "component " + std::to_string(static_cast<uint32_t>(ComponentWord::kDamage)),
                                             "collision", "pre-birth timed"};
  // Compares five consecutive lines from this one on, which ties the components to the place
  // between the data components step and the collision step.
  const auto first = std::find(g_birthLog.begin(), g_birthLog.end(), "data components");
  ASSERT_NE(first, g_birthLog.end());
  EXPECT_EQ(std::vector<std::string>(first, first + 5), expected) << "health before damage, whatever the data's order";
  EXPECT_EQ(GetObjectComponent(crate)->block.count, 2u);
  EXPECT_EQ(crate->objectTuning, 30.0f) << "the header's tuning value";
  RemoveAllInstances();  // before the entries go
}

class ObjectUberObjects final : public UberObjects {
 public:
  Instance* BirthFromIntro(IntroRecord&, uint16_t, void*, bool, const NetBirthRecord*, const Vector3*,
                           const Euler*) override {
    return nullptr;
  }
  Instance* BirthObject(Instance* parent, const ObjectData*, uint16_t unitId, const Vector3* position, const Euler*,
                        const void*, bool startScripts, const NetBirthRecord*) override {
    // Turns each argument that matters into a word, so a dropped parent, position or script switch
    // changes the line.
    g_birthLog.push_back("uber object unit " + std::to_string(unitId) + (parent != nullptr ? " parent" : "") +
                         (position != nullptr ? " placed" : "") + (startScripts ? " scripts" : ""));
    // Null unless a test sets it, which stands for an uber birth that failed.
    return answer;
  }
  bool Remove(Instance&, RemovalKind, bool) override { return false; }
  Instance* answer = nullptr;
};

TEST_F(InstanceBirthTest, UberFamiliesGoToTheUberBirthWithTheSameArguments) {
  ObjectUberObjects uber;
  ScopedService<UberObjects> useUber(UberObjectsSlot(), uber);
  const ObjectFamilyTag composite = {0, kUberCompositeFamily, ObjectFamilyTag::kTag};
  crate_.familyRecord = &composite;
  // A null answer is passed straight back. The log then holds only the uber line, so the ordinary
  // steps do not run as a fallback and nothing is registered with the action graphs.
  EXPECT_EQ(BirthObjectInstanceAt(4, {}, {}, nullptr, &crate_, 0, false, true, nullptr), nullptr);
  EXPECT_EQ(g_birthLog, (std::vector<std::string>{"uber object unit 4 placed scripts"}));
  g_birthLog.clear();
  // With a real answer the same pointer is returned, and the one step the caller still adds is the
  // action graph registration.
  uber.answer = &world_.Add(77);
  EXPECT_EQ(BirthObjectInstanceAt(4, {}, {}, nullptr, &crate_, 0, false, false, nullptr), uber.answer);
  EXPECT_EQ(g_birthLog, (std::vector<std::string>{"uber object unit 4 placed", "action graphs"}));
}

class PartSteps final : public InstanceLightBirthSteps {
 public:
  void CreateStaticComponents(Instance&, const Vector3&) override {}
  void CreatePartComponents(Instance&, uint32_t model, uint32_t bones, const Vector3& scale) override {
    // The request in the test sets no scale, so " unscaled" checks the request's default: x of 1
    // and w of 0.
    g_birthLog.push_back("part components " + std::to_string(model) + " bones " + std::to_string(bones) +
                         (scale.x == 1.0f && scale.w == 0.0f ? " unscaled" : ""));
  }
  void CreateSound(Instance&) override { g_birthLog.push_back("sound"); }
  void SetUpCollision(Instance&, bool variant) override {
    g_birthLog.push_back(std::string("part collision") + (variant ? " variant" : ""));
  }
  void RunFragmentCommands(Instance&) override { g_birthLog.push_back("fragments"); }
  void HoldFirstAnimation(Instance&) override { g_birthLog.push_back("hold animation"); }
  void CreateMarkup(Instance&) override { g_birthLog.push_back("markup"); }
};

TEST_F(InstanceBirthTest, APieceIsBornWithoutAnnouncementAndItsFamilysBirthCallback) {
  PartSteps parts;
  ScopedService<InstanceLightBirthSteps> useParts(InstanceLightBirthStepsSlot(), parts);
  // The hold of the first animation is chosen by the object's header, while fragments and the
  // collision variant are chosen by the request.
  crate_.headerFlags = kHeaderPieceHoldsAnimation;
  PartInstanceRequest request;
  request.unitId = 3;
  request.position = {5, 6, 7, 0};
  request.objectData = &crate_;
  request.modelIndex = 2;
  request.boneCount = 12;
  request.runFragments = true;
  request.collisionVariant = true;
  Instance* shard = CreatePartInstance(request);
  ASSERT_NE(shard, nullptr);
  // The family's birth handler runs here before collision is set up, the reverse of a full birth,
  // so a handler shared by both routes cannot count on collision.
  EXPECT_EQ(g_birthLog, (std::vector<std::string>{"object use", "part components 2 bones 12 unscaled", "sound",
                                                  "family birth timed", "part collision variant", "fragments",
                                                  "hold animation", "markup", "action graphs"}))
      << "no notifier, registry hooks, message or waiters";
  EXPECT_EQ(shard->uniqueId, 500u) << "a generated id, filed";
  EXPECT_EQ(FindInstanceByIntroID(500), shard);
  EXPECT_EQ(shard->previousPosition.y, 6.0f);
  EXPECT_EQ(GetStreamComponent(shard)->currentUnitId, 3);
  EXPECT_NE(GetObjectComponent(shard)->stateFlags & ObjectComponent::kKeepsState, 0u);
  EXPECT_EQ(GetObjectComponent(shard)->familyId, kCrateFamily);

  g_birthLog.clear();
  // Turns off one source for each of the three optional steps: the header bit for the held
  // animation, and the request's two switches for fragments and markup.
  crate_.headerFlags = 0;
  request.runFragments = false;
  request.skipMarkup = true;
  ASSERT_NE(CreatePartInstance(request), nullptr);
  for (const std::string& line : g_birthLog) {
    EXPECT_NE(line, "fragments");
    EXPECT_NE(line, "hold animation");
    EXPECT_NE(line, "markup");
  }
  // The two pieces born above still hold slots, so counting starts from the current instance count
  // and fills only what is left.
  for (uint32_t i = GetInstanceCount(); i < kInstanceSlotCount; ++i) AllocateInstance();
  EXPECT_EQ(CreatePartInstance(request), nullptr) << "no free slot";
}

TEST_F(InstanceBirthTest, ASpawnRunsItsStepsInOrderWithTheRequestsPlaceUnitsAndModel) {
  const Vector3 at = {1, 2, 3, 0};
  const Euler turned = {0, 0.5f, 0, kEulerOrderDefault};
  const NetBirthRecord net = {0, NetBirthRecord::kCreateReplica};
  SpawnRequest request;
  request.objectData = &crate_;
  request.position = &at;
  request.rotation = &turned;
  // The two unit numbers differ so that a swap shows: the first becomes the current unit, the
  // second the placement unit.
  request.unitNumbers[0] = 4;
  request.unitNumbers[1] = 6;
  request.modelIndex = 3;
  request.netRecord = &net;
  request.netExtra = 1;
  request.flags = SpawnRequest::kStartScriptsFlag;
  Instance* crate = BirthFromSpawnRequest(request);
  ASSERT_NE(crate, nullptr);
  // The introduced message reaches the family only when an event manager exists (other tests
  // of this program make one).
  g_birthLog.erase(std::remove(g_birthLog.begin(), g_birthLog.end(), "message"), g_birthLog.end());
  // The order differs from a placed birth: "initialised" comes before the hooks, scripts start
  // before markup and graphs, and animation comes last. The collision and effects steps do not
  // appear at all.
  EXPECT_EQ(g_birthLog,
            (std::vector<std::string>{"object use", "created filed", "spawn components 3", "birth with game flags",
                                      "net object 50", "data components", "initialised", "pre-birth timed",
                                      "family birth timed", "post-birth timed", "net callbacks", "scripts",
                                      "markup and graphs", "waiters", "action graphs", "animation"}))
      << "an empty block gets the default components; the family of the object's record";
  EXPECT_EQ(crate->uniqueId, 500u);
  EXPECT_EQ(crate->position.z, 3.0f);
  EXPECT_EQ(crate->rotation.y, 0.5f);
  EXPECT_EQ(GetStreamComponent(crate)->currentUnitId, 4);
  EXPECT_EQ(GetStreamComponent(crate)->placementUnitId, 6);
  EXPECT_NE(crate->userData, nullptr);
  EXPECT_EQ(GetObjectComponent(crate)->familyId, kCrateFamily);
  EXPECT_NE(GetObjectComponent(crate)->stateFlags & ObjectComponent::kBorn, 0u);
}

TEST_F(InstanceBirthTest, AnAttachedSpawnTakesItsParentsPlaceAndUnitAndTheDefaultHandlersWithoutBirthStep) {
  Instance& parent = world_.Add(31);
  parent.position = {7, 8, 9, 0};
  // The request names no unit, so the child can take its unit only from this component; 12 is the
  // value checked below.
  CreateStreamComponent(parent)->currentUnitId = 12;
  SpawnRequest request;
  request.objectData = &crate_;
  request.instance = &parent;
  request.flags = SpawnRequest::kAttach | SpawnRequest::kSkipActionGraphs;
  request.uniqueId = 77;
  Instance* child = BirthFromSpawnRequest(request);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parent, &parent);
  EXPECT_EQ(child->spawner, nullptr);
  EXPECT_NE(child->flags & Instance::kAttached, 0);
  EXPECT_EQ(child->uniqueId, 77u);
  EXPECT_EQ(child->position.y, 8.0f);
  EXPECT_EQ(GetStreamComponent(child)->placementUnitId, 12);
  // The object belongs to the registered crate family, yet the child gets the default dispatcher,
  // so attaching decides this and not the object data.
  EXPECT_EQ(GetObjectComponent(child)->handlers.query, &DefaultQueryDispatcher);
  for (const std::string& line : g_birthLog) {
    // One substring covers the pre-birth hook, the family handler and the post-birth hook, as
    // their lines all end in "birth timed".
    EXPECT_EQ(line.find("birth timed"), std::string::npos) << "no birth step for an attached spawn";
    EXPECT_NE(line, "markup and graphs");
  }

  g_birthLog.clear();
  // Without the attach flag the same request instance becomes the new instance's spawner instead
  // of its parent, and an id of 0 leaves the choice to the counter.
  request.flags = 0;
  request.uniqueId = 0;
  Instance* spawned = BirthFromSpawnRequest(request);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->spawner, &parent);
  // Still the first number of the counter, so the child above, which brought its own id 77, did
  // not use one up.
  EXPECT_EQ(spawned->uniqueId, 500u) << "with a request instance the counter gives the id";
}

TEST_F(InstanceBirthTest, ASpawnWithoutObjectUnitOrSlotOrOfANeverBornObjectGivesNullWithNothingAllocated) {
  ObjectData never;
  never.flagWord = ObjectData::kNeverBorn;
  struct Case {
    const char* name;
    const ObjectData* object;
    int32_t unit;
  };
  // Each case breaks a single precondition and keeps the others valid, so a null result can be
  // traced to that one.
  for (const Case& c : {Case{"no object", nullptr, 4}, Case{"never born", &never, 4}, Case{"no unit", &crate_, 0}}) {
    SpawnRequest request;
    request.objectData = c.object;
    request.unitNumbers[0] = c.unit;
    EXPECT_EQ(BirthFromSpawnRequest(request), nullptr) << c.name;
    // Checking the count as well as the result catches a slot that was taken and then left behind
    // by a refused spawn.
    EXPECT_EQ(GetInstanceCount(), 0u) << c.name;
  }
  for (uint32_t i = 0; i < kInstanceSlotCount; ++i) AllocateInstance();
  SpawnRequest request;
  request.objectData = &crate_;
  request.unitNumbers[0] = 4;
  EXPECT_EQ(BirthFromSpawnRequest(request), nullptr);
  EXPECT_TRUE(g_birthLog.empty());
}

TEST_F(InstanceBirthTest, ASpawnsSavedBlockCreatesItsComponentsInsteadOfTheDefaultOnes) {
  static const uint32_t healthData = 1;  // block words point at loaded data
  ComponentBlock saved;
  // Words are indexed by component, and the count has to match the number of words filled in.
  saved.words[static_cast<uint32_t>(ComponentWord::kHealth)] = &healthData;
  saved.count = 1;
  BirthComponentParts parts;
  ScopedService<ComponentBlockParts> useParts(ComponentBlockPartsSlot(), parts);
  SpawnRequest request;
  request.objectData = &crate_;
  request.unitNumbers[0] = 4;
  request.savedBlock = &saved;
  ASSERT_NE(BirthFromSpawnRequest(request), nullptr);
  const std::string health = "component " + std::to_string(static_cast<uint32_t>(ComponentWord::kHealth));
  EXPECT_NE(std::find(g_birthLog.begin(), g_birthLog.end(), health), g_birthLog.end());
  // The default step must be absent, not merely later: running both would create components on top
  // of the saved ones.
  EXPECT_EQ(std::find(g_birthLog.begin(), g_birthLog.end(), "data components"), g_birthLog.end());
}

TEST_F(InstanceBirthTest, ScriptsStartThroughTheUberObjectNeverForAttachedInstancesAndReleaseTheArgument) {
  int argument = 0;
  struct Case {
    const char* name;
    uint16_t flags;
    void* argument;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"plain", 0, &argument, {"scripts", "argument released"}},
      {"driven by an uber object", Instance::kUberDriven, nullptr, {"uber scripts"}},
      {"attached", Instance::kAttached, &argument, {"argument released"}},
  };
  for (const Case& c : cases) {
    g_birthLog.clear();
    Instance& instance = world_.Add(600);
    if ((c.flags & Instance::kUberDriven) != 0) new UberObjectComposite(instance, true);  // the instance owns it
    // Assigned rather than or-ed, so the instance carries exactly this case's bits whatever its
    // creation set. It follows the composite's construction for the same reason.
    instance.flags = c.flags;
    instance.StartScripts(nullptr, c.argument);
    // The attached case starts no script and still releases its argument, so a caller hands the
    // argument over either way. The uber case passes null, and no release is logged.
    EXPECT_EQ(g_birthLog, c.expected) << c.name;
    // Each round adds an instance with the same id 600, so the last one has to go before the next
    // is made.
    RemoveInstance(instance, RemovalKind::kGone, false);
  }
}

TEST(BirthDataHandlersTest, TheFirstHandlerOfAKindWinsAndUnknownKindsDoNothing) {
  EXPECT_EQ(FindBirthDataHandler(kModelBirthDataKind), &ApplyModelBirthData) << "registered by the engine";
  // A refused registration returns false and leaves the first handler in place, as the lookup that
  // follows confirms.
  EXPECT_FALSE(RegisterBirthDataHandler(kTestBirthDataKind, &ApplyModelBirthData));
  EXPECT_EQ(FindBirthDataHandler(kTestBirthDataKind), &ApplyTestBirthData);
  EXPECT_EQ(FindBirthDataHandler(1098), nullptr);
  ::test::InstanceWorld world;
  Instance& crate = world.Add(1);
  const BirthParams unknown = {1098, 1};
  g_birthLog.clear();
  // An unknown kind and null parameters both return quietly, so a caller need not check either
  // beforehand.
  RunBirthDataHandler(crate, &unknown);
  RunBirthDataHandler(crate, nullptr);
  EXPECT_TRUE(g_birthLog.empty());
}

}  // namespace
}  // namespace zyn

/*
 * Drives the limb lock controller and the IK graph node against a real IK component whose
 * surroundings are scripted. A fixture builds a skeleton, an IK set-up and lock settings, and fake
 * services stand in for ray casts, traits, marker tables, probes and bone lookups, so a test
 * decides what a lookup answers and reads back what was asked. Controller tests look at the target
 * and at chain 0's blend state; node tests activate, advance and deactivate a node on a graph
 * context. Separate tests feed the record checks counts, indices and numbers that must be refused.
 */
#include "engine/anim/ik/LimbLockController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/ik/LimbLockRayService.h"
#include "engine/anim/ik/IKInstanceParts.h"
#include "engine/anim/nodes/bones/AnimFamilyProbes.h"
#include "engine/anim/nodes/bones/AnimIKAndProbesNode.h"
#include "engine/anim/nodes/bones/AnimIKComponents.h"
#include "engine/anim/nodes/bones/AnimMarkerIndices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "engine/core/memory/MemorySystem.h"
#include "tools/packer/anim/IKSetupWriter.h"
#include "tools/packer/anim/LimbLockWriter.h"
#include "tests/support/LowPlacedLayout.h"

namespace {

using namespace zyn;

constexpr uint32_t kLockBones = 5;
constexpr uint16_t kEngageId = 10;
constexpr uint16_t kDisengageId = 11;
constexpr uint16_t kLedgeId = 12;
constexpr float kDegrees = 0.017453292f;

// Answers every cast with one scripted hit (or none) and keeps what was asked.
struct FakeRays final : LimbLockRayService {
  bool answer = true;
  RayHit hit = {};
  std::vector<std::pair<Vector3, Vector3>> casts;
  // The cast is logged whatever the answer, and out is filled even when the answer is false, so a
  // caller has to go by the return value.
  bool Cast(const Vector3& from, const Vector3& to, Instance*, RayHit* out) override {
    casts.emplace_back(from, to);
    *out = hit;
    return answer;
  }
};

// Settings, their further chains and override entries in one game-heap block, as object data.
struct PlacedLockSettings {
  PlacedLockSettings() {
    memory = static_cast<uint8_t*>(GameHeap().Alloc(kBytes, kMemMisc));
    // Fields not set below read as zero, and tests rely on that: an attachBone of 0, for one,
    // leaves the lock probing.
    memset(memory, 0, kBytes);
    LimbLockSettings& s = Settings();
    s.chain = 0;
    s.probeMode = kLimbProbeUpAxis;
    s.engageId = kEngageId;
    s.disengageId = kDisengageId;
    s.minimumNormalZ = 0.5f;
    s.rayUp = 2.0f;
    s.rayDown = 3.0f;
    s.offset[2] = 0.1f;
    s.blendInFrames = 4;
    s.blendOutFrames = 6;
    s.flags = kLimbLockUsable | kLimbLockEnableOnAssign;
    s.overrides = &Override();
    s.overrideCount = 1;
    LimbLockOverride& o = Override();
    o.lockId = kLedgeId;
    // The entry's ray lengths 7 and 8 differ from the settings' 2 and 3, so a test can tell which
    // of the two is in force.
    o.rayUp = 7.0f;
    o.rayDown = 8.0f;
    o.blendFrames = 9;
    o.flags = kLimbLockOverrideEngage;
  }
  ~PlacedLockSettings() { GameHeap().Free(memory); }
  LimbLockSettings& Settings() { return *reinterpret_cast<LimbLockSettings*>(memory); }
  LimbLockOverride& Override() { return *reinterpret_cast<LimbLockOverride*>(memory + sizeof(LimbLockSettings)); }
  int32_t* Further() { return reinterpret_cast<int32_t*>(memory + sizeof(LimbLockSettings) + sizeof(LimbLockOverride)); }
  AnimDataExtent Extent() const {
    const auto begin = reinterpret_cast<uintptr_t>(memory);
    // The end is one past the block's last byte.
    return {begin, begin + kBytes};
  }
  // Room for one override and two further chains, and no more: a list of three chains, or a second
  // override, runs past the end of the extent.
  static constexpr size_t kBytes = sizeof(LimbLockSettings) + sizeof(LimbLockOverride) + 2 * sizeof(int32_t);
  uint8_t* memory;
};

// Root, pelvis and a leg (hip 2, knee 3, ankle 4): chain 0 ends at the ankle, 1 unit above 0.
struct LockFixture : ::testing::Test {
  LockFixture() {
    // Heights go into y, which puts the ankle at (0.2, 1, 0). Its z is 0, so the z values of a
    // cast along the up axis are the ray lengths themselves.
    const float heights[kLockBones] = {3, 3, 3, 2, 1};
    for (uint32_t b = 0; b < kLockBones; ++b) {
      bones[b] = {};
      bones[b].parent = static_cast<int32_t>(b) - 1;
      matrices[b].BuildTranslation({b >= 2 ? 0.2f : 0.0f, heights[b], 0.0f, 0.0f});
    }
    // The character stands along z: bone 0's third row is its up axis.
    const packer::WrittenIKSetup written = packer::IKSetupWriter::Leg(2).Write();
    setupBytes = static_cast<uint32_t>(written.bytes.size());
    setupMemory = static_cast<uint8_t*>(GameHeap().Alloc(setupBytes, kMemMisc));
    memcpy(setupMemory, written.bytes.data(), setupBytes);
    packer::PlaceIKSetup(setupMemory, written.pointers, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(setupMemory)));
    ik = IKComponent::Create(reinterpret_cast<const IKSetupData*>(setupMemory), setupBytes, bones.data(), kLockBones,
                             matrices.data());
    owner.ik = ik.get();
    owner.matrices = matrices.data();
    owner.boneCount = kLockBones;
    owner.handle = {7, 1};
    rays.hit.point = {0.2f, 0.0f, -0.5f, 0.0f};
    rays.hit.normal = {0.0f, 0.0f, 1.0f, 0.0f};
    rays.hit.kind = kRayHitStatic;
  }
  ~LockFixture() override {
    // The component goes before the set-up memory it was created from, since it was given a
    // pointer to that block.
    ik.reset();
    GameHeap().Free(setupMemory);
  }
  // The controller is handed a pointer to the fixture's settings, which must outlive it. Tests put
  // their changes into the settings before calling this.
  GenericLimbLockController Make() { return GenericLimbLockController(owner, &placed.Settings()); }

  std::vector<SkeletonSegment> bones = std::vector<SkeletonSegment>(kLockBones);
  std::vector<Matrix> matrices = std::vector<Matrix>(kLockBones);
  uint8_t* setupMemory = nullptr;
  uint32_t setupBytes = 0;
  std::unique_ptr<IKComponent> ik;
  LimbLockOwner owner;
  PlacedLockSettings placed;
  FakeRays rays;
  // Declared after rays, so it is built after and destroyed before the object it refers to.
  ScopedService<LimbLockRayService> useRays{LimbLockRaySlot(), rays};
};

TEST_F(LockFixture, AProbedSurfaceIsKeptOnlyAboveTheMinimumNormalZ) {
  ASSERT_NE(ik, nullptr);
  // acos(0.5) is 60 degrees, so the normal is (0, 0.866, 0.5): unit length, with z exactly at the
  // minimum. Equality is refused; the normal has to rise above it.
  const float tilt = std::acos(0.5f);
  rays.hit.normal = {0.0f, std::sin(tilt), 0.5f, 0.0f};   // z equal to the minimum
  placed.Settings().updateMode = 1;                         // probe every frame
  GenericLimbLockController foot = Make();
  ASSERT_TRUE(foot.IsEnabled()) << "usable and enabled on assignment";
  foot.Engage();
  EXPECT_TRUE(foot.IsEngaged());
  EXPECT_TRUE(foot.Failed());
  EXPECT_FALSE(ik->IsChainOn(0));
  ASSERT_EQ(rays.casts.size(), 1u);
  // From the ankle (z 0) 2 up the character's up axis to 3 below it.
  EXPECT_FLOAT_EQ(rays.casts[0].first.z, 2.0f);
  EXPECT_FLOAT_EQ(rays.casts[0].second.z, -3.0f);

  // Engaging again after a disengage probes anew, this time with a normal whose z of 0.8 passes.
  foot.Disengage();
  rays.hit.normal = {0.0f, 0.6f, 0.8f, 0.0f};
  foot.Engage();
  EXPECT_FALSE(foot.Failed());
  EXPECT_TRUE(ik->IsChainOn(0));
  EXPECT_EQ(foot.Target().positionKind, 1u);
  // The hit point (0.2, 0, -0.5) plus 0.1 times the normal (0, 0.6, 0.8) gives y 0.06 and z -0.42.
  EXPECT_NEAR(foot.Target().point.y, 0.06f, 1e-6f) << "kept 0.1 off the surface along its normal";
  EXPECT_NEAR(foot.Target().point.z, -0.42f, 1e-6f);

  // hit still holds a good surface, so the failure below comes from the false answer alone. Update
  // mode 1 is what makes Update cast again.
  rays.answer = false;
  foot.Update();
  EXPECT_TRUE(foot.Failed()) << "no surface: failed, the chain blends out";
  bool in = false, out = false;
  float weight = 0.0f;
  EXPECT_TRUE(ik->GetChainBlend(0, &in, &out, &weight));
  EXPECT_TRUE(out);
}

TEST_F(LockFixture, ProbeModeZeroHandsTheStoredTargetAndAnAttachBoneNeverProbes) {
  placed.Settings().probeMode = kLimbProbeNone;
  GenericLimbLockController hand = Make();
  // Without probing nothing else supplies a position, so the target is set before Engage, which
  // passes it on as it is.
  hand.SetTargetPosition({1.0f, 2.0f, 3.0f, 0.0f});
  hand.Engage();
  EXPECT_TRUE(rays.casts.empty());
  EXPECT_FALSE(hand.Failed());
  EXPECT_TRUE(ik->IsChainOn(0));
  EXPECT_FLOAT_EQ(hand.Target().point.z, 3.0f);
  // Switches the chain off at once, with no blend left over. The next controller drives the same
  // chain 0.
  hand.ResetChain();
  EXPECT_FALSE(ik->IsChainOn(0));

  placed.Settings().probeMode = kLimbProbeUpAxis;
  // The attach bone wins over the probe mode set just above: the target becomes kind 5, bone 1 of
  // the owner itself, and neither Engage nor Update casts.
  placed.Settings().attachBone = 1;
  GenericLimbLockController held = Make();
  held.Engage();
  held.Update();
  EXPECT_TRUE(rays.casts.empty());
  EXPECT_EQ(held.Target().positionKind, 5u);
  EXPECT_EQ(held.Target().bone, 1);
  EXPECT_TRUE(held.Target().instance == owner.handle);
}

TEST_F(LockFixture, LockMessagesPickTheirEntryTheSettingsOrNothing) {
  GenericLimbLockController foot = Make();
  // 99 is neither the engage id, the disengage id nor the entry's lock id, so the message is not
  // taken and the state stays as it was.
  EXPECT_FALSE(foot.HandleLockMessage(99, 0));
  EXPECT_FALSE(foot.IsEngaged());
  EXPECT_TRUE(rays.casts.empty()) << "nothing changed";

  EXPECT_TRUE(foot.HandleLockMessage(kLedgeId, 0));
  EXPECT_TRUE(foot.IsEngaged()) << "the entry engages";
  EXPECT_FLOAT_EQ(foot.RayUp(), 7.0f);
  EXPECT_FLOAT_EQ(foot.RayDown(), 8.0f);

  // Disengaging also drops the entry, so the ray length falls back from 7 to 2.
  EXPECT_TRUE(foot.HandleLockMessage(kDisengageId, 0));
  EXPECT_FALSE(foot.IsEngaged());
  EXPECT_FLOAT_EQ(foot.RayUp(), 2.0f) << "the settings again";
  EXPECT_TRUE(foot.HandleLockMessage(kEngageId, 0));
  EXPECT_TRUE(foot.IsEngaged());
}

TEST_F(LockFixture, TheConeDropsTheOrientationGoalPastItsAngle) {
  placed.Settings().flags |= kLimbLockCone;
  placed.Settings().coneDegrees = 30.0f;
  struct Case {
    float tiltDegrees;
    uint32_t orientationKind;
  };
  // Both tilts pass the minimum normal z of 0.5 (cos 20 is 0.94, cos 40 is 0.77), so only the
  // 30-degree cone tells them apart.
  for (const Case c : {Case{20.0f, 2u}, Case{40.0f, 0u}}) {
    GenericLimbLockController foot = Make();
    const Vector3 normal = {0.0f, std::sin(c.tiltDegrees * kDegrees), std::cos(c.tiltDegrees * kDegrees), 0.0f};
    rays.hit.normal = normal;
    foot.Engage();
    EXPECT_EQ(foot.Target().orientationKind, c.orientationKind) << c.tiltDegrees;
    EXPECT_EQ(foot.Target().positionKind, 1u) << "the position target stays";
    if (c.orientationKind == 2u) {
      // Row 2 of the target matrix is the bone's up axis, so it must equal the surface normal.
      EXPECT_NEAR(foot.Target().matrix.m[2][1], normal.y, 1e-3f) << "the end bone tilted onto the normal";
      EXPECT_NEAR(foot.Target().matrix.m[2][2], normal.z, 1e-3f);
    }
    // Both cases use chain 0; it is switched off so that the second does not start from the state
    // the first one left.
    foot.ResetChain();
  }
}

TEST_F(LockFixture, ANegativeChainDoesNothingAndFurtherChainsGoOff) {
  // A negative chain means the lock drives none, so the calls below have to return without
  // touching the IK component.
  placed.Settings().chain = -1;
  GenericLimbLockController none = Make();
  none.Engage();
  none.Update();
  none.MoveTarget({1.0f, 0.0f, 0.0f, 0.0f});
  none.ResetChain();
  EXPECT_FALSE(ik->IsChainOn(0));

  placed.Settings().chain = 0;
  ASSERT_TRUE(ik->SwitchChainOn(0, 0.0f, 0));
  // The further chain is chain 0 again, the lock's own, so the switch-off and the switch-on meet
  // on one chain.
  placed.Further()[0] = 0;
  placed.Settings().furtherChains = placed.Further();
  placed.Settings().furtherChainCount = 1;
  // The attach bone supplies the target, so this part does not depend on a ray.
  placed.Settings().attachBone = 2;
  GenericLimbLockController foot = Make();
  foot.Engage();
  bool in = false, out = false;
  float weight = 0.0f;
  ASSERT_TRUE(ik->GetChainBlend(0, &in, &out, &weight));
  EXPECT_TRUE(out || in) << "switched off, then on again by the lock";
}

TEST(LimbLockSettingsCheck, RecordsFromDataAreCheckedAgainstTheOwner) {
  struct Case {
    const char* name;
    std::function<void(PlacedLockSettings&)> breakIt;
    LimbLockCheck expected;
  };
  // The check is told of one chain and five bones, so chain 0 and bones 0 to 4 are valid. A
  // negative chain is accepted, since the controller treats it as no chain. Three further chains
  // need 12 bytes where 8 are left, and a second override does not fit in those 8 either.
  const Case cases[] = {
      {"as written", [](PlacedLockSettings&) {}, LimbLockCheck::kGood},
      {"chain 1 of 1", [](PlacedLockSettings& p) { p.Settings().chain = 1; }, LimbLockCheck::kBadChain},
      {"a negative chain", [](PlacedLockSettings& p) { p.Settings().chain = -1; }, LimbLockCheck::kGood},
      {"further chain 3",
       [](PlacedLockSettings& p) {
         p.Further()[0] = 3;
         p.Settings().furtherChains = p.Further();
         p.Settings().furtherChainCount = 1;
       },
       LimbLockCheck::kBadChain},
      {"further chains past the data",
       [](PlacedLockSettings& p) {
         p.Settings().furtherChains = p.Further();
         p.Settings().furtherChainCount = 3;
       },
       LimbLockCheck::kOutside},
      {"overrides past the data", [](PlacedLockSettings& p) { p.Settings().overrideCount = 2; }, LimbLockCheck::kOutside},
      {"end bone 5", [](PlacedLockSettings& p) { p.Settings().endBone = 5; }, LimbLockCheck::kBadBone},
      {"attach bone 9", [](PlacedLockSettings& p) { p.Settings().attachBone = 9; }, LimbLockCheck::kBadBone},
      {"an entry's end bone", [](PlacedLockSettings& p) { p.Override().endBone = 6; }, LimbLockCheck::kBadBone},
      {"a ray of no number", [](PlacedLockSettings& p) { p.Settings().rayUp = NAN; }, LimbLockCheck::kBadNumber},
      {"an entry's offset", [](PlacedLockSettings& p) { p.Override().offset[1] = INFINITY; }, LimbLockCheck::kBadNumber},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so one breakage cannot carry over into the next.
    PlacedLockSettings placed;
    c.breakIt(placed);
    EXPECT_EQ(CheckLimbLockSettings(&placed.Settings(), placed.Extent(), 1, kLockBones), c.expected) << c.name;
  }
}


TEST_F(LockFixture, WrittenSettingsAreReadAsTheControllerReadsThem) {
  packer::LimbLockSource source;
  source.settings = placed.Settings();   // the fixture's values; lists from below
  source.furtherChains = {0};
  source.overrides = {placed.Override()};
  // An id the fixture's settings do not use, so the message sent below can match only the written
  // entry.
  source.overrides[0].lockId = 21;
  packer::ByteLayout layout;
  layout.Append(12);   // not at the layout's start: pointers are offsets into it
  const uint32_t at = packer::WriteLimbLockSettings(layout, source);
  ::test::LowPlacedLayout written(layout);
  const auto* settings = written.As<LimbLockSettings>(at);
  const auto begin = reinterpret_cast<uintptr_t>(written.As<uint8_t>(0));
  // The extent covers the whole layout and not just the settings record, because the lists lie
  // outside that record.
  const AnimDataExtent data = {begin, begin + written.size()};
  EXPECT_EQ(CheckLimbLockSettings(settings, data, 1, kLockBones), LimbLockCheck::kGood);
  ASSERT_EQ(settings->furtherChainCount, 1u);
  EXPECT_EQ(settings->furtherChains.Get()[0], 0);
  ASSERT_EQ(settings->overrideCount, 1u);
  EXPECT_EQ(settings->overrides.Get()[0].lockId, 21u);
  // Four bytes less cuts into the last override, which shows that a list's full length is checked
  // and not only its start.
  EXPECT_EQ(CheckLimbLockSettings(settings, {begin, begin + written.size() - 4}, 1, kLockBones), LimbLockCheck::kOutside)
      << "the overrides come last";

  GenericLimbLockController foot(owner, settings);
  EXPECT_TRUE(foot.HandleLockMessage(21, 0));
  EXPECT_TRUE(foot.IsEngaged()) << "the written entry engages";
  EXPECT_FLOAT_EQ(foot.RayUp(), 7.0f);

  packer::ByteLayout bare;
  const uint32_t none = packer::WriteLimbLockSettings(bare, {});
  ::test::LowPlacedLayout writtenBare(bare);
  EXPECT_EQ(writtenBare.As<LimbLockSettings>(none)->overrides.Get(), nullptr) << "no lists, no pointers";
}

// The node's disable input: a truth the test sets.
class LockDisableInput final : public AnimPipelineNode {
 public:
  explicit LockDisableInput(AnimGraph* graph) : AnimPipelineNode(graph, 1, 0, 0) {}
  // disabled is read at each evaluation, so a test can flip it between two Advance calls.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t, AnimInstanceContext*) override {
    *out = TypedValue::Bool(disabled ? 1 : 0);
    return out;
  }
  bool disabled = true;
};

// The fixture's IK component answers for every owner.
struct OneIKComponent final : AnimIKComponents {
  IKComponent* ik = nullptr;
  IKComponent* For(Instance*) override { return ik; }
};

// Chain entries and trait rules in game-heap memory, as object data: own list [chain id 9 (the
// set-up has none)], rule 0 (trait 7) -> [id 1], rule 1 (trait 5 unless 6) -> [id 1].
struct PlacedIKRecord {
  PlacedIKRecord() {
    memory = static_cast<uint8_t*>(GameHeap().Alloc(kBytes, kMemMisc));
    memset(memory, 0, kBytes);
    auto* entries = reinterpret_cast<IKAndProbesChainEntry*>(memory + sizeof(IKAndProbesData));
    entries[0].chainId = 9;
    entries[1].chainId = 1;
    entries[1].targetSource = 1;
    entries[1].target = {1, 0, 4, 6, 1, 0, 3};   // orient, blend 4 in / 6 out, bone 3
    // The rules follow the two chain entries directly; kBytes adds up the same order of record,
    // entries and rules.
    auto* rules = reinterpret_cast<IKAndProbesTraitRule*>(entries + 2);
    // Both rules share entry 1 as a list of length one. kNoTrait in the second place means that
    // nothing excludes rule 0, while rule 1 gives way when the object also has trait 6.
    rules[0] = {7, kNoTrait, &entries[1], 1, 0};
    rules[1] = {5, 6, &entries[1], 1, 0};
    IKAndProbesData& d = Data();
    // The record's own list holds just entry 0, whose chain the set-up lacks, so with this list a
    // chain that comes on must have been picked by a rule.
    d.chains = &entries[0];
    d.chainCount = 1;
    d.rules = rules;
    d.ruleCount = 2;
  }
  ~PlacedIKRecord() { GameHeap().Free(memory); }
  IKAndProbesData& Data() { return *reinterpret_cast<IKAndProbesData*>(memory); }
  IKAndProbesChainEntry* Entries() { return reinterpret_cast<IKAndProbesChainEntry*>(memory + sizeof(IKAndProbesData)); }
  AnimDataExtent Extent() const {
    const auto begin = reinterpret_cast<uintptr_t>(memory);
    return {begin, begin + kBytes};
  }
  static constexpr size_t kBytes = sizeof(IKAndProbesData) + 2 * sizeof(IKAndProbesChainEntry) + 2 * sizeof(IKAndProbesTraitRule);
  uint8_t* memory;
};

struct IKNodeFixture : LockFixture {
  // The base fixture is complete by now, so ik already exists and can be handed to the service.
  IKNodeFixture() : graph(nullptr, 0, false) { components.ik = ik.get(); }
  // Builds a node inside the graph's memory, with the graph as its first argument, so a test must
  // not delete it. The name hides the base fixture's Make, which builds a controller.
  template <class T, class... Args>
  T* Make(Args&&... args) {
    return new (graph.Memory().Alloc(sizeof(T))) T(&graph, std::forward<Args>(args)...);
  }
  // ctx remembers only the latest context. Before asking for another, a test destroys the old one
  // and sets ctx to null; the destructor takes care of the last.
  AnimInstanceContext* Context() {
    ctx = graph.CreateContext(&instance, &component);
    return ctx;
  }
  ~IKNodeFixture() override {
    if (ctx != nullptr) AnimInstanceContext::Destroy(ctx);
  }
  bool ChainBlendingOut() {
    bool in = false, out = false;
    float weight = 0.0f;
    // False also when the component has no blend to report for the chain.
    return ik->GetChainBlend(0, &in, &out, &weight) && out;
  }

  AnimGraph graph;
  ::test::FakeComponent component;
  Instance instance;
  AnimInstanceContext* ctx = nullptr;
  OneIKComponent components;
  ScopedService<AnimIKComponents> useComponents{AnimIKComponentsSlot(), components};
  ::test::FakeDamageServices traits;
  PlacedIKRecord record;
};

TEST_F(IKNodeFixture, TraitRulesPickTheChainsSwitchedOnWhileTheStateRuns) {
  auto* node = Make<AnimIKAndProbesNode_TraitModified>(&record.Data());
  AnimInstanceContext* c = Context();
  node->Activate(c);
  EXPECT_TRUE(node->IsOn(c));
  EXPECT_FALSE(ik->IsChainOn(0)) << "no trait: the record's own list, whose chain id 9 is skipped";
  node->Deactivate(c);

  // The traits change while the node is inactive, and the next Activate chooses its rules by them.
  traits.traits = {5, 6};
  node->Activate(c);
  EXPECT_FALSE(ik->IsChainOn(0)) << "trait 5 but also the excluded 6";
  node->Deactivate(c);

  traits.traits = {5};
  node->Activate(c);
  EXPECT_TRUE(ik->IsChainOn(0)) << "rule 1: chain id 1 acquired";
  // The entry's blend-out is 6 frames, so right after this call the chain is fading rather than
  // simply off.
  node->Deactivate(c);
  EXPECT_TRUE(ChainBlendingOut()) << "released with the entry's blend-out";
}

TEST_F(IKNodeFixture, TheDisableInputSwitchesTheChainsOffAndOnAgain) {
  // The list starts at entry 1 instead, because entry 0 names a chain the set-up lacks and would
  // leave nothing to switch.
  record.Data().chains = &record.Entries()[1];
  auto* node = Make<AnimIKAndProbesNode>(&record.Data());
  auto* disable = Make<LockDisableInput>();
  const AnimNodeLink link = {disable, 0};
  // The node takes its disable value from input 1.
  node->SetInputLink(nullptr, 1, &link);
  AnimInstanceContext* c = Context();
  node->Activate(c);
  EXPECT_FALSE(node->IsOn(c)) << "disabled from the start";
  EXPECT_FALSE(ik->IsChainOn(0));
  disable->disabled = false;
  // Advance evaluates the input again, so a change takes effect without reactivating the node.
  node->Advance(c, {});
  EXPECT_TRUE(node->IsOn(c));
  EXPECT_TRUE(ik->IsChainOn(0));
  disable->disabled = true;
  node->Advance(c, {});
  EXPECT_FALSE(node->IsOn(c));
  EXPECT_TRUE(ChainBlendingOut());
  node->Deactivate(c);
}

// Which instance and bone the IK component follows once it prepares: the bone matrices it asks
// for, by (slot, bone); every bone is at the origin.
struct FollowedBones final : IKInstanceParts {
  // The two lists keep the two kinds of lookup apart: a target on a transform bone lands in
  // transform, one on a marker's bone in world.
  std::vector<std::pair<uint32_t, int32_t>> world;
  std::vector<std::pair<uint32_t, int32_t>> transform;
  Matrix identity;
  FollowedBones() { identity.SetIdentity(); }
  Matrix* BoneMatrices(InstanceHandle) override { return nullptr; }
  bool BoneWorldMatrix(InstanceHandle target, int32_t bone, Matrix* out) override {
    world.push_back({target.slotIndex, bone});
    *out = identity;
    return true;
  }
  const Matrix* TransformBoneMatrix(InstanceHandle target, int32_t bone) override {
    transform.push_back({target.slotIndex, bone});
    return &identity;
  }
  void RefreshDrawable(InstanceHandle) override {}
  void UpdateAttachedChildren(InstanceHandle) override {}
};

struct MarkerTable final : AnimMarkerIndices {
  int32_t FindMarkerIndex(const Instance& object, int32_t id) override {
    // Logged even when the id is unknown, so a test sees whose table was consulted.
    asked.push_back(object.handle.slotIndex);
    return id == kMarkerId ? kMarkerBone : -1;
  }
  static constexpr int32_t kMarkerId = 12;
  static constexpr int32_t kMarkerBone = 4;
  std::vector<uint32_t> asked;
};

struct FamilyProbes final : AnimFamilyProbes {
  struct Run {
    uint32_t source;
    uint16_t probe;
    uint32_t object;
    bool operator==(const Run&) const = default;
  };
  bool RunProbe(const Instance& source, uint16_t probe, Instance& object) override {
    // Only the object named by withRecord has probes to run; for another source the answer is
    // false and nothing is logged.
    if (source.handle.slotIndex != withRecord) return false;
    runs.push_back({source.handle.slotIndex, probe, object.handle.slotIndex});
    return true;
  }
  // Zero matches neither the owner's slot 7 nor the source's slot 9, so in these tests no object
  // has a record until one is named.
  uint32_t withRecord = 0;
  std::vector<Run> runs;
};

// The IK node inside a hosted graph whose owner named `source` as the graph's source object.
struct HostedIKNodeFixture : IKNodeFixture {
  HostedIKNodeFixture() {
    // Owner and source get different slots, so a recorded slot number tells which of the two was
    // used.
    instance.handle = {kOwnerSlot, 1};
    source.handle = {kSourceSlot, 1};
    record.Data().chains = &record.Entries()[1];   // chain id 1, its own target: bone 3
  }
  AnimInstanceContext* HostedContext() {
    AnimInstanceContext* c = Context();
    // These two lines are what make the node aim at source; a context without them aims at the
    // instance itself, as the third case of the next test shows.
    c->hostingDepth = 1;
    c->user = &source;
    return c;
  }
  // The (slot, bone) pairs the chain followed after one prepare.
  void Prepare() { ik->Prepare(matrices.data(), 1.0f); }

  static constexpr uint32_t kOwnerSlot = 7;
  static constexpr uint32_t kSourceSlot = 9;
  Instance source;
  FollowedBones followed;
  ScopedService<IKInstanceParts> useFollowed{IKInstancePartsSlot(), followed};
  MarkerTable markers;
  ScopedService<AnimMarkerIndices> useMarkers{AnimMarkerIndicesSlot(), markers};
  FamilyProbes probes;
  ScopedService<AnimFamilyProbes> useProbes{AnimFamilyProbesSlot(), probes};
};

TEST_F(HostedIKNodeFixture, TargetsLieOnTheSourceObjectUnlessTheRecordKeepsThemOnItself) {
  using Followed = std::vector<std::pair<uint32_t, int32_t>>;
  struct Case {
    const char* name;
    bool hosted;
    uint8_t onSelf;
    uint8_t targetSource;
    uint32_t expectedSlot;
  };
  const Case cases[] = {
      {"hosted, the entry's target on the source", true, 0, 1, kSourceSlot},
      {"hosted, but the record keeps targets on itself", true, 1, 1, kOwnerSlot},
      {"the instance's own graph: no source", false, 0, 1, kOwnerSlot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record.Data().targetsOnSelf = c.onSelf;
    record.Entries()[1].targetSource = c.targetSource;
    auto* node = Make<AnimIKAndProbesNode>(&record.Data());
    AnimInstanceContext* context = c.hosted ? HostedContext() : Context();
    node->Activate(context);
    // Cleared after Activate so that only the lookups made by Prepare are compared.
    followed.transform.clear();
    Prepare();
    EXPECT_EQ(followed.transform, (Followed{{c.expectedSlot, 3}})) << "selector 1: transform bone 3";
    node->Deactivate(context);
    AnimInstanceContext::Destroy(ctx);
    // Set to null so that the fixture's destructor does not destroy the same context again.
    ctx = nullptr;
    // Deactivate only starts a blend-out. The chain is cut here so that the next case does not
    // inherit one still fading toward the old target.
    ik->SwitchChainOffNow(0);
  }
}

TEST_F(HostedIKNodeFixture, MarkerIdsAreLookedUpInTheAnimatedObjectsTable) {
  using Followed = std::vector<std::pair<uint32_t, int32_t>>;
  IKAndProbesTarget& target = record.Entries()[1].target;
  // Selector 2 makes value a marker id. The table maps 12 to bone 4, so the chain must follow bone
  // 4, though on the source object.
  target.selector = 2;
  target.value = MarkerTable::kMarkerId;
  auto* node = Make<AnimIKAndProbesNode>(&record.Data());
  AnimInstanceContext* c = HostedContext();
  node->Activate(c);
  Prepare();
  EXPECT_EQ(markers.asked, std::vector<uint32_t>{kOwnerSlot}) << "the animated object's table, not the source's";
  EXPECT_EQ(followed.world, (Followed{{kSourceSlot, MarkerTable::kMarkerBone}})) << "kind 4 on the marker's bone";
  node->Deactivate(c);

  target.value = 13;   // no such marker: the target stays where it was
  // Emptied so that the first marker's lookup does not count. For id 13 the table answers -1, and
  // no bone may be asked for in its place.
  followed.world.clear();
  node->Activate(c);
  Prepare();
  EXPECT_TRUE(followed.world.empty());
  node->Deactivate(c);
}

TEST_F(HostedIKNodeFixture, EachAdvanceRunsTheProbesOfTheSourcesFamilyRecordAndMarksTheTransform) {
  // 0xFFFF marks an empty place in the list, so three numbers lead to two runs.
  const uint16_t numbers[] = {3, 0xFFFF, 5};
  // The list lies in game-heap memory, as object data does, and has to live until the last Advance
  // below.
  uint16_t* list = static_cast<uint16_t*>(GameHeap().Alloc(sizeof numbers, kMemMisc));
  memcpy(list, numbers, sizeof numbers);
  record.Data().probes = list;
  record.Data().probeCount = 3;
  // The fixture gives its instance no transform, so one is created here and removed at the end of
  // the test, while the instance still exists.
  TransformComponent* transform = TransformComponent::Create(instance);
  ASSERT_NE(transform, nullptr);
  auto* node = Make<AnimIKAndProbesNode>(&record.Data());

  AnimInstanceContext* c = HostedContext();
  node->Activate(c);
  node->Advance(c, {});
  EXPECT_TRUE(probes.runs.empty()) << "the source has no family record";
  // The mark does not depend on a probe having run: it is expected here although the source had no
  // record.
  EXPECT_NE(transform->flags & TransformComponent::kDirty, 0u) << "the transform is rebuilt";

  probes.withRecord = kSourceSlot;
  node->Advance(c, {});
  const std::vector<FamilyProbes::Run> expected = {{kSourceSlot, 3, kOwnerSlot}, {kSourceSlot, 5, kOwnerSlot}};
  EXPECT_EQ(probes.runs, expected) << "0xFFFF skipped, run for the animated object";
  node->Deactivate(c);
  AnimInstanceContext::Destroy(ctx);
  ctx = nullptr;

  probes.runs.clear();
  // Without hosting, the source and the animated object are the same instance, so now slot 7 is
  // the one that needs the record.
  probes.withRecord = kOwnerSlot;
  c = Context();   // the instance's own graph: the object's own record
  node->Activate(c);
  node->Advance(c, {});
  EXPECT_EQ(probes.runs.size(), 2u);
  EXPECT_EQ(probes.runs[0].source, kOwnerSlot);
  node->Deactivate(c);

  TransformComponentTable().Remove(transform);
  GameHeap().Free(list);
}

TEST(IKAndProbesRecords, ListsFromDataAreChecked) {
  PlacedIKRecord good;
  // Null means that the record passed; a non-null result refuses it.
  EXPECT_EQ(CheckIKAndProbesTraitRecord(&good.Data(), good.Extent()), nullptr);
  EXPECT_EQ(CheckIKAndProbesRecord(&good.Data(), good.Extent()), nullptr);
  PlacedIKRecord longList;
  longList.Data().chainCount = 4;   // past the rules at the end of the block
  EXPECT_NE(CheckIKAndProbesRecord(&longList.Data(), longList.Extent()), nullptr);
  PlacedIKRecord rules;
  // One rule more than the block holds.
  rules.Data().ruleCount = 3;
  EXPECT_NE(CheckIKAndProbesTraitRecord(&rules.Data(), rules.Extent()), nullptr);
  EXPECT_EQ(CheckIKAndProbesRecord(&rules.Data(), rules.Extent()), nullptr) << "the plain form reads no rules";
  PlacedIKRecord ruleList;
  // The bad count sits in the second rule's own list, so testing the rule table's extent is not
  // enough: the check has to look into each rule.
  reinterpret_cast<IKAndProbesTraitRule*>(ruleList.Entries() + 2)[1].chainCount = 4;
  EXPECT_NE(CheckIKAndProbesTraitRecord(&ruleList.Data(), ruleList.Extent()), nullptr);
}

}  // namespace

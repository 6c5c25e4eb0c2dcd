// The tether, fader and start-point routines: a tether whose extra lengths are 0 makes only the
// main joint, waits for objects not born yet and never rebuilds a broken main joint; a fader of
// lifetime 0 ends in its first update, one that keeps its instance releases its physics, and
// its saved variant answers query 23; a unit other than the saved one starts at its default; a
// markup anchor holds the rope markup keyed by its intro id only while its record asks for one;
// the game's parts find an object's pieces through its piece-list queries and reach the
// instance's render model, its animation and the multibody client.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitVariables.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/streaming/StartIntro.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/families/FaderFamily.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/MarkupAnchorFamily.h"
#include "game/components/families/PlacedFamilyParts.h"
#include "game/components/families/TetherFamily.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/engine/world/markup/MarkupDoubles.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace placed_families_test {

using zyn::Instance;

/// Records by instance, bodies by object; what the fader asked is kept.
class FakeParts final : public zyn::PlacedFamilyParts {
 public:
  // Both maps are read with operator[], so an instance without a record gets an empty vector and
  // its record comes back as an empty span. The span points into the vector held here, so a test
  // that changes a record changes what the next read returns.
  std::map<const Instance*, std::vector<std::byte>> introRecords, objectRecords;
  std::map<const Instance*, zyn::PhysicsBody*> bodies;
  std::vector<float> fades;
  int releasedPhysics = 0;
  int model = -1;
  void* entry = nullptr;  ///< what the markup manager would give an anchor
  // Every key is kept in order, including those answered with null, so a test can count failed
  // requests as well as successful ones.
  std::vector<uint32_t> askedKeys;
  std::vector<void*> released;
  std::span<const std::byte> IntroFamilyRecord(Instance& instance) override { return introRecords[&instance]; }
  std::span<const std::byte> ObjectFamilyRecord(Instance& instance) override { return objectRecords[&instance]; }
  bool UnitMarker(Instance&, uint16_t, zyn::Vector3*) override { return false; }
  // Only piece 0 has a body here. The count check comes before the lookup because operator[] would
  // otherwise add a null entry for an object that has no body.
  zyn::PhysicsBody* PieceBody(Instance& object, uint8_t piece) override {
    return piece == 0 && bodies.count(&object) != 0 ? bodies[&object] : nullptr;
  }
  void* AcquireMarkupEntry(Instance&, uint32_t introId) override {
    askedKeys.push_back(introId);
    return entry;
  }
  void ReleaseMarkupEntry(void* held) override { released.push_back(held); }
  void SetModelVariant(Instance&, uint8_t index) override { model = index; }
  // Only the first component is kept, since that is the one the fade tests compare.
  void SetColourParameter(Instance&, const float colour[4]) override { fades.push_back(colour[0]); }
  void AdvanceAnimation(Instance&, float) override {}
  void ClearEffectFlag(Instance&, uint32_t) override {}
  void ReleasePhysics(Instance&) override { ++releasedPhysics; }
};

// Writes the raw bytes of a value at a byte offset, growing the buffer with zeros when it is too
// short: a uint32_t at 0 in an empty vector leaves four bytes. Callers name T explicitly because
// its size decides how many bytes are overwritten; a plain 301 would be an int and cover 26 to 29
// instead of 26 and 27. The copy goes through memcpy, so the offset needs no alignment.
template <typename T>
void Put(std::vector<std::byte>& bytes, size_t at, T value) {
  if (bytes.size() < at + sizeof value) bytes.resize(at + sizeof value);
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

/// A tether record between the objects of intro ids 301 and 302.
std::vector<std::byte> TetherBytes(float lengthA, float lengthB) {
  // The vector starts zeroed, so every field not written below reads as 0.
  std::vector<std::byte> bytes(zyn::TetherRecord::kSize);
  Put<uint16_t>(bytes, 26, 301);
  Put<uint8_t>(bytes, 28, zyn::TetherRecord::kNoPiece);
  Put<uint16_t>(bytes, 32, 302);
  Put<float>(bytes, 36, lengthA);
  Put<float>(bytes, 40, lengthB);
  Put<float>(bytes, 44, 50.0f);
  return bytes;
}

/// A fader record: lifetime, then variants {model, flags}.
std::vector<std::byte> FaderBytes(float lifetime, std::vector<std::pair<uint8_t, uint32_t>> variants) {
  // The buffer is sized for exactly the variants given. The refusal test depends on this: raising
  // the stored count by one is enough to make the record claim an entry that its bytes do not
  // hold.
  std::vector<std::byte> bytes(zyn::FaderRecord::kVariants + variants.size() * zyn::FaderRecord::kVariantSize);
  Put<float>(bytes, zyn::FaderRecord::kLifetime, lifetime);
  Put<uint32_t>(bytes, zyn::FaderRecord::kVariantCount, static_cast<uint32_t>(variants.size()));
  for (size_t i = 0; i < variants.size(); ++i) {
    // Entries lie back to back after the header, so variant 1 begins at kVariants + kVariantSize.
    const size_t entry = zyn::FaderRecord::kVariants + i * zyn::FaderRecord::kVariantSize;
    Put<uint8_t>(bytes, entry, variants[i].first);
    Put<uint32_t>(bytes, entry + zyn::FaderRecord::kVariantFlags, variants[i].second);
  }
  return bytes;
}

class PlacedFamiliesTest : public testing::Test {
 protected:
  PlacedFamiliesTest() : useParts_(zyn::PlacedFamilyPartsSlot(), parts) { zyn::InitEventSystem(); }
  // This body runs before any member is destroyed, so the family states go while the fake parts
  // are still installed and the physics world still exists. The list also holds instances that
  // never had a state and tethers whose state a test has already dropped, so the call has to
  // accept those too.
  ~PlacedFamiliesTest() override {
    for (Instance* instance : born_) zyn::DestroyUserDataComponent(*instance);
  }
  /// A live instance whose messages reach its family state's handler.
  Instance& Born(uint32_t id) {
    Instance& instance = world.Add(id, &zyn::ForwardFamilyEvent);
    born_.push_back(&instance);
    return instance;
  }
  // The record must be in parts.introRecords before this is called, because the init routine reads
  // it and already tries to build the joints. The cast relies on the tether's state being the head
  // of the user data.
  zyn::TetherState& Tether(Instance& tether) {
    zyn::TetherInit(&tether, nullptr);
    return *dynamic_cast<zyn::TetherState*>(tether.userData->head);
  }

  ::test::InstanceWorld world;
  ::test::WorldFixture physics;
  FakeParts parts;

 private:
  // Declared after parts, so the fake exists before it is bound to the slot and is unbound before
  // it is destroyed.
  zyn::ScopedService<zyn::PlacedFamilyParts> useParts_;
  std::vector<Instance*> born_;
};

TEST_F(PlacedFamiliesTest, ATetherWithoutExtraLengthsMakesOnlyTheMainJoint) {
  // Each row gives the two extra lengths and the extra joints expected from them: 30 and 0 must
  // yield jointA alone, 0 and 30 jointB alone. The main joint is expected in all three.
  const struct {
    float lengthA, lengthB;
    bool jointA, jointB;
  } cases[] = {{0.0f, 0.0f, false, false}, {30.0f, 0.0f, true, false}, {0.0f, 30.0f, false, true}};
  uint32_t id = 400;
  for (const auto& c : cases) {
    Instance& a = Born(301);
    Instance& b = Born(302);
    parts.bodies[&a] = test::MakeBox(physics.world, 1.0f, test::V(1, 1, 1), test::V(0, 0, 0));
    parts.bodies[&b] = test::MakeBox(physics.world, 1.0f, test::V(1, 1, 1), test::V(10, 0, 0));
    // The tether gets a new id in each round, 400 to 402, while its two objects reuse 301 and 302
    // because the record names those ids.
    Instance& tether = Born(id++);
    parts.introRecords[&tether] = TetherBytes(c.lengthA, c.lengthB);
    const zyn::TetherState& state = Tether(tether);
    ASSERT_NE(state.mainJoint, nullptr);
    EXPECT_EQ(state.mainJoint->bodyA, parts.bodies[&a]);
    EXPECT_EQ(state.jointA != nullptr, c.jointA) << c.lengthA;
    EXPECT_EQ(state.jointB != nullptr, c.jointB) << c.lengthB;
    // The tether's state goes first, while its objects can still be found. Their ids are then
    // erased so that the next round's 301 and 302 are the instances its tether finds, although the
    // old pair has not been destroyed.
    zyn::DestroyUserDataComponent(tether);
    zyn::EraseUniqueId(a);
    zyn::EraseUniqueId(b);
  }
}

TEST_F(PlacedFamiliesTest, ATetherWaitsForItsObjectsAndNeverRebuildsABrokenMainJoint) {
  Instance& a = Born(301);
  parts.bodies[&a] = test::MakeBox(physics.world, 1.0f, test::V(1, 1, 1), test::V(0, 0, 0));
  Instance& tether = Born(400);
  parts.introRecords[&tether] = TetherBytes(0.0f, 0.0f);
  zyn::TetherState& state = Tether(tether);
  // Object 302 does not exist yet, so init must leave the joint null without treating the tether
  // as broken; otherwise the update below could not build it.
  EXPECT_EQ(state.mainJoint, nullptr);
  Instance& b = Born(302);  // born later
  parts.bodies[&b] = test::MakeBox(physics.world, 1.0f, test::V(1, 1, 1), test::V(10, 0, 0));
  zyn::TetherUpdate(&tether, nullptr);
  ASSERT_NE(state.mainJoint, nullptr);
  // The count is taken while the joint exists and compared as a difference, so the test does not
  // depend on how many joints are counted in total.
  const uint32_t joints = zyn::CountTetherJoints();
  physics.world.FreeJoint(state.mainJoint);  // it breaks: the world tells the tether
  EXPECT_EQ(state.mainJoint, nullptr);
  // A null main joint can mean either not built yet or broken. This bit tells the two apart, and
  // it has to outlast the joint for the next update to leave the tether alone.
  EXPECT_EQ(state.broken & zyn::TetherState::kMainBroken, zyn::TetherState::kMainBroken);
  EXPECT_EQ(zyn::CountTetherJoints(), joints - 1);
  // Both objects and their bodies are still present, so a missing object cannot be the reason that
  // no joint appears.
  zyn::TetherUpdate(&tether, nullptr);
  EXPECT_EQ(state.mainJoint, nullptr);
}

TEST_F(PlacedFamiliesTest, AFaderOfLifetimeZeroEndsInItsFirstUpdate) {
  Instance& fader = Born(500);
  parts.objectRecords[&fader] = FaderBytes(0.0f, {{3, 0}});
  zyn::FaderInit(&fader, nullptr);
  // With no lifetime to fade over, the update goes straight to the end: the instance is queued for
  // removal, as the variant's flags are 0, and no colour is written.
  zyn::FaderUpdate(&fader, nullptr);
  EXPECT_TRUE(zyn::QueuedForRemoval(fader));
  EXPECT_TRUE(parts.fades.empty());
}

TEST_F(PlacedFamiliesTest, AFaderFadesOverItsLifetimeAndKeepsItsInstanceWhenTheVariantSays) {
  Instance& fader = Born(500);
  // Only variant 1 carries the keep flag, so the instance survives only if the message below
  // really selects it.
  parts.objectRecords[&fader] = FaderBytes(0.1f, {{3, 0}, {4, zyn::FaderRecord::kKeepInstance}});
  zyn::FaderInit(&fader, nullptr);
  const int32_t variant = 1;
  // Sent after init and before the first update, so the saved index replaces the one init chose
  // before any fading starts. The payload is the bare four-byte index.
  zyn::GetEventManager()->Send(zyn::MakeEventId("evControlSaveData"), &fader, sizeof variant, &variant, 0);
  // The recorded fades are 1.0 at the start and 1 - (1/30) / 0.1 = 2/3 one frame later. Running
  // four updates goes past the end of the fade, which lets the single physics release below show
  // that ending is not repeated.
  for (int frame = 0; frame < 4; ++frame) zyn::FaderUpdate(&fader, nullptr);  // 30 Hz frames of 1/30 s
  ASSERT_EQ(parts.fades.size(), 2u);
  EXPECT_FLOAT_EQ(parts.fades[0], 1.0f);
  EXPECT_NEAR(parts.fades[1], 2.0f / 3.0f, 1e-5f);
  EXPECT_EQ(parts.releasedPhysics, 1);
  EXPECT_FALSE(zyn::QueuedForRemoval(fader));
  // The query answers with an address carried as an integer. The blob behind it holds the same
  // four-byte index that was sent, so a saved fader can be restored by sending those bytes back.
  const auto* blob = reinterpret_cast<const zyn::StateBlob*>(zyn::FaderQuery(&fader, zyn::kQueryStateBlob));
  ASSERT_EQ(blob->byteCount, 4u);
  int32_t answered = -1;
  std::memcpy(&answered, blob->bytes, sizeof answered);
  EXPECT_EQ(answered, 1);
}

TEST_F(PlacedFamiliesTest, AUnitOtherThanTheSavedOneStartsAtItsDefault) {
  // Statics keep their values if the test runs again in the same process, so the fields that
  // matter are all assigned below; startIntroIndex, for one, is left at 2 at the end and set back
  // to 1 here.
  static zyn::IntroRecord intros[2] = {};
  static zyn::Ptr32<zyn::IntroRecord> list[2];
  static zyn::UnitContents contents = {};
  static zyn::UnitVariableRecord variables = {};
  static zyn::UnitSettings settings = {};
  static zyn::UnitData data = {};
  intros[0].uniqueId = 11;
  intros[1].uniqueId = 12;
  list[0] = &intros[0];
  list[1] = &intros[1];
  contents.introCount = 2;
  contents.intros = list;
  // The default is the second placement while the saved id 11 belongs to the first, so each result
  // shows which of the two was used.
  variables.startIntroIndex = 1;
  settings.variables = &variables;
  data.contents = &contents;
  data.settings = &settings;
  zyn::StreamUnit unit;
  unit.unitId = 7;
  unit.unitData = &data;
  const struct {
    zyn::SavedStartPoint saved;
    const zyn::IntroRecord* start;
  } cases[] = {
      {{7, 11}, &intros[0]},  // the saved unit and placement
      {{8, 11}, &intros[1]},  // another unit: its default
      {{7, 99}, &intros[1]},  // the saved placement is gone: the default
  };
  // Both halves of the saved point must match: the unit id is 7, so {8, 11} falls to the default
  // even though placement 11 exists in this unit.
  for (const auto& c : cases) EXPECT_EQ(zyn::ChooseStartIntro(unit, &c.saved), c.start);
  EXPECT_EQ(zyn::ChooseStartIntro(unit, nullptr), &intros[1]);
  variables.startIntroIndex = zyn::kNoDefaultStartIntro;
  EXPECT_EQ(zyn::ChooseStartIntro(unit, nullptr), nullptr);
  // With introCount 2 the valid indices are 0 and 1, so 2 is the first that must give null instead
  // of reading past the list.
  variables.startIntroIndex = 2;  // beyond the list
  EXPECT_EQ(zyn::ChooseStartIntro(unit, nullptr), nullptr);
}

TEST_F(PlacedFamiliesTest, AMarkupAnchorHoldsAnEntryOnlyWhileItsRecordAsksForOne) {
  std::vector<std::byte> asks;
  // The record is nothing but its leading type word, so the type alone decides whether an entry is
  // wanted.
  Put<uint32_t>(asks, 0, zyn::MarkupAnchorState::kAnchorRecordType);
  std::vector<std::byte> other;
  Put<uint32_t>(other, 0, zyn::MarkupAnchorState::kAnchorRecordType + 1);
  int entry = 0;

  Instance& idle = Born(0x12345);
  parts.introRecords[&idle] = other;
  zyn::MarkupAnchorInit(&idle, nullptr);
  zyn::MarkupAnchorUpdate(&idle, nullptr);
  EXPECT_TRUE(parts.askedKeys.empty()) << "another record type asks for no entry";

  Instance& anchor = Born(0x12346);
  parts.introRecords[&anchor] = asks;
  zyn::MarkupAnchorInit(&anchor, nullptr);
  zyn::MarkupAnchorUpdate(&anchor, nullptr);
  // One request comes from init and one from the update, both with the full id 0x12346; shortening
  // the key is left to the parts.
  EXPECT_EQ(parts.askedKeys, std::vector<uint32_t>(2, 0x12346u)) << "asked again while none is held";
  parts.entry = &entry;
  // The first of these updates makes the third request and receives the entry. The second finds it
  // held and asks for nothing, so the count stays at 3.
  zyn::MarkupAnchorUpdate(&anchor, nullptr);
  zyn::MarkupAnchorUpdate(&anchor, nullptr);
  const auto& state = *dynamic_cast<zyn::MarkupAnchorState*>(anchor.userData->head);
  EXPECT_EQ(state.entry, &entry);
  EXPECT_EQ(parts.askedKeys.size(), 3u) << "a held entry is not asked for again";
  EXPECT_TRUE(parts.released.empty());

  parts.introRecords[&anchor].clear();  // the placement no longer carries the record
  // Registering reads the record again. It is now empty, so the held entry must be handed back
  // exactly once and the state's pointer cleared.
  zyn::MarkupAnchorRegister(anchor);
  EXPECT_EQ(parts.released, std::vector<void*>{&entry});
  EXPECT_EQ(state.entry, nullptr);
}

TEST_F(PlacedFamiliesTest, TheAnchorEntryIsTheRopeMarkupKeyedByTheIntroId) {
  zyn::MarkupTestManager markups;
  zyn::GamePlacedFamilyParts least;
  Instance& anchor = Born(0x12346);
  Instance& owner = Born(0x12346);  // a markup whose owner carries the key
  // Its introId starts at 0, so the first lookup can match this markup only through its owner's
  // id.
  zyn::MarkupData ownedData = {};
  zyn::MarkupData keyedData = {};
  // This key equals the one asked for later, which leaves the markup's kind as the only reason to
  // reject it.
  keyedData.introId = 0x2347;
  zyn::Markup* rope = markups.AllocMarkup(0);
  rope->flags = zyn::kMarkupAnchorEntryKind;
  rope->owner = &owner;
  rope->data = &ownedData;
  zyn::Markup* ledge = markups.AllocMarkup(0);  // keyed, but of another kind
  ledge->data = &keyedData;
  ledge->flags = 0x40000000;

  EXPECT_EQ(least.AcquireMarkupEntry(anchor, 0x12346), nullptr) << "without a markup manager";
  zyn::SetMarkupManager(&markups);
  EXPECT_EQ(least.AcquireMarkupEntry(anchor, 0x12346), rope);
  // The lookup also writes the key into the markup's data: 0x12346 & 0xFFFF = 0x2346.
  EXPECT_EQ(ownedData.introId, 0x2346) << "the entry carries the low 16 bits of the intro id";
  EXPECT_EQ(least.AcquireMarkupEntry(anchor, 0x2347), nullptr) << "the ledge is no anchor entry";
  EXPECT_EQ(least.AcquireMarkupEntry(anchor, 0x9999), nullptr) << "no nearer markup stands in";
  // The manager is a local of this test, so the global pointer must be cleared before it goes out
  // of scope.
  zyn::SetMarkupManager(nullptr);
  rope->owner = nullptr;
}

/// Two pieces, listed by the object's queries 334 and 335.
zyn::Instance* g_twoPieces[2] = {};  // main thread only
// The query routine is a plain function pointer and cannot capture anything, which is why the
// pieces sit in a global that the test fills. Queries other than the count and the list go to the
// base routine.
uintptr_t TwoPieceQuery(Instance* instance, uint32_t queryId) {
  if (queryId == zyn::kQueryBodyCount) return 2;
  if (queryId == zyn::kQueryBodyList) return reinterpret_cast<uintptr_t>(g_twoPieces);
  return zyn::ObjectFamilyBaseQuery(instance, queryId);
}

// Answers 0 to everything, so the piece count is 0 and the list address is null; a reader has to
// stop at the count.
uintptr_t NoPieceQuery(Instance*, uint32_t) { return 0; }

TEST_F(PlacedFamiliesTest, TheGamePartsTakeAnObjectsPiecesFromItsPieceList) {
  // Starts from an empty component array, so no components from elsewhere can be found by the
  // lookups below.
  zyn::ConstructRigidbodyComponentArray();
  zyn::GamePlacedFamilyParts game;
  std::vector<Instance*> bodied;
  // Gives an instance a rigid body component pointing at a new box and remembers the instance, so
  // that the end of the test can detach every body.
  const auto withBody = [&](Instance& instance, float x) -> zyn::PhysicsBody* {
    zyn::PhysicsBody* body = test::MakeBox(physics.world, 1.0f, test::V(1, 1, 1), test::V(x, 0, 0));
    zyn::CreateRigidbodyComponent(instance, nullptr)->body = body;
    bodied.push_back(&instance);
    return body;
  };
  Instance& crate = world.Add(301, nullptr, &zyn::ObjectFamilyBaseQuery);
  zyn::PhysicsBody* crateBody = withBody(crate, 0.0f);
  Instance& chain = world.Add(302, nullptr, &TwoPieceQuery);
  Instance& link0 = world.Add(303);
  Instance& link1 = world.Add(304);
  withBody(link0, 10.0f);
  zyn::PhysicsBody* secondLink = withBody(link1, 20.0f);
  g_twoPieces[0] = &link0;
  g_twoPieces[1] = &link1;
  Instance& plain = world.Add(305);  // no family query routine: it answers as the base one
  zyn::PhysicsBody* plainBody = withBody(plain, 30.0f);
  Instance& silent = world.Add(306, nullptr, &NoPieceQuery);
  withBody(silent, 40.0f);
  const struct {
    const char* what;
    Instance* object;
    uint8_t piece;
    zyn::PhysicsBody* body;
  } cases[] = {
      {"a one-body object's only piece", &crate, 0, crateBody},
      {"beyond its piece count", &crate, 1, nullptr},
      {"the second of two pieces", &chain, 1, secondLink},
      {"an object without a family routine", &plain, 0, plainBody},
      {"an object whose routine lists no pieces", &silent, 0, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(game.PieceBody(*c.object, c.piece), c.body) << c.what;
  // The count query still answers 2, so index 1 passes the range check and the null has to be
  // caught on the list entry itself.
  g_twoPieces[1] = nullptr;
  EXPECT_EQ(game.PieceBody(chain, 1), nullptr) << "a listed piece that is gone";
  // The components let go of their bodies before the array is constructed again, because the
  // bodies belong to the fixture's physics world.
  for (Instance* instance : bodied) zyn::FindRigidbodyComponent(instance)->body = nullptr;
  zyn::ConstructRigidbodyComponentArray();
}

/// A multibody client that keeps the instances whose physics it released.
class ReleasingMultibody final : public test::QuietMultibodyClient {
 public:
  void RemoveInstance(Instance& instance) override { released.push_back(&instance); }
  std::vector<Instance*> released;
};

TEST_F(PlacedFamiliesTest, TheGamePartsColourAnimateAndReleaseTheInstanceItself) {
  zyn::GamePlacedFamilyParts game;
  ReleasingMultibody multibody;
  // Declared after the client it binds, so the slot stops pointing at the client before the client
  // is destroyed.
  zyn::ScopedService<zyn::MultibodySystem> useMultibody(zyn::MultibodyClientSlot(), multibody);
  zyn::DrawableTable().Construct("DrawableArray");
  Instance& fader = Born(500);
  test::FakeRenderModel model(1);
  zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(fader);
  ASSERT_NE(drawable, nullptr);
  // The drawable only borrows this model, a local of the test, and the colour written below must
  // reach it through the drawable.
  drawable->overrideModel = &model;

  // 0.25 is exact in binary, so it can be compared for equality after the copy.
  const float colour[4] = {0.25f, 0.0f, 0.0f, 0.0f};
  game.SetColourParameter(fader, colour);
  EXPECT_EQ(model.GetParamVector(0).x, 0.25f) << "colour parameter 0 carries the fade";
  game.SetModelVariant(fader, 3);  // no mesh: nothing to switch, nothing breaks

  EXPECT_FALSE(zyn::IsAnimatedByFamily(fader));
  game.AdvanceAnimation(fader, 1.0f);
  EXPECT_TRUE(zyn::IsAnimatedByFamily(fader)) << "the world's step no longer advances it as well";

  game.ReleasePhysics(fader);
  EXPECT_EQ(multibody.released, std::vector<Instance*>{&fader});

  // The borrowed model is detached before the drawable table is constructed anew. The animation
  // marks are forgotten as well, so that later tests do not start with this instance marked.
  drawable->overrideModel = nullptr;
  zyn::ForgetAllAnimatedByFamily();
  zyn::DrawableTable().Construct("DrawableArray");
}

TEST_F(PlacedFamiliesTest, RecordsShorterOrBrokenAreRefused) {
  zyn::TetherRecord tether;
  zyn::FaderRecord fader;
  const char* why = nullptr;
  std::vector<std::byte> bytes = TetherBytes(0.0f, 0.0f);
  // The bytes are valid apart from being one short, so length alone causes the refusal.
  EXPECT_FALSE(zyn::ReadTetherRecord(std::span(bytes).first(zyn::TetherRecord::kSize - 1), &tether, &why));
  // Overwrites the 50.0f at offset 44 with the bit pattern of a quiet NaN; the length is whole
  // again, so the value is what gets refused.
  Put<uint32_t>(bytes, 44, 0x7FC00000u);  // a NaN parameter
  EXPECT_FALSE(zyn::ReadTetherRecord(bytes, &tether, &why));
  std::vector<std::byte> faderBytes = FaderBytes(1.0f, {{1, 0}});
  // The count now claims two variants while the buffer ends after the first, so the reader has to
  // check the count against the size before it touches the entries.
  Put<uint32_t>(faderBytes, zyn::FaderRecord::kVariantCount, 2);  // one entry short
  EXPECT_FALSE(zyn::ReadFaderRecord(faderBytes, &fader, &why));
  Put<float>(faderBytes, zyn::FaderRecord::kLifetime, -1.0f);
  EXPECT_FALSE(zyn::ReadFaderRecord(faderBytes, &fader, &why));
}

}  // namespace placed_families_test

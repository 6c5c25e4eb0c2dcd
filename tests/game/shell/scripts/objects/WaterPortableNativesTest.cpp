// A water volume's script object moves the real volume's level within its range (a level or
// a fraction clamped to it, or a marker it lists), starts its current, scales its flow and
// reads its level and enable state; one without a volume answers 0.0 and false. A portable's
// script object puts the portable on the target (or at one of its segments) and hands it over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/components/families/portable/Portable.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/physics/families/water/WaterVolumeParts.h"
#include "game/shell/scripts/objects/PortableObjectNatives.h"
#include "game/shell/scripts/objects/WaterVolumeNatives.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/EventSystemUp.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace water_portable_natives_test {

// The fixture builds a water volume from 100 to 400 with its level at 160, and offers two markers
// through the parts service. Tests call natives by position on a script object bound to the pool,
// then read the volume's fields or the result word. The portable test uses two other instances and
// records the messages the portable receives. Integers and floats are passed as plain words,
// markers and instance references as addresses of words.
constexpr float kBase = 100.0f;
constexpr float kTop = 400.0f;
constexpr uint32_t kObjectType = 7861;

// Only the markers carry data: marker 2 at height 250 and marker 5 at height 120, both inside the
// volume's range. The remaining calls return nothing or do nothing.
class ListedMarkers final : public zyn::WaterVolumeParts {
 public:
  std::span<const std::byte> WaterData(zyn::Instance&) override { return {}; }
  std::span<const zyn::UnitMarkerPoint> UnitMarkers(zyn::Instance&) override { return markers; }
  void ApplyModelFragment(zyn::Instance&) override {}
  void CreateSurface(zyn::WaterVolume&) override {}
  void SecondSetup(zyn::WaterVolume&) override {}
  std::span<const std::byte> SwimmerObjectData(zyn::Instance&) override { return {}; }
  std::vector<zyn::UnitMarkerPoint> markers{{2, {0.0f, 0.0f, 250.0f, 0.0f}}, {5, {0.0f, 0.0f, 120.0f, 0.0f}}};
};

// The message handler is a plain function and cannot reach the fixture, so the list is static. It
// outlives each test, which is why the fixture's constructor clears it.
std::vector<std::pair<uint32_t, const void*>>& Inserts() {
  static std::vector<std::pair<uint32_t, const void*>> seen;
  return seen;
}
void RecordMessage(zyn::Instance*, uint32_t id, const void* data) { Inserts().emplace_back(id, data); }

class WaterPortableNativesTest : public ScriptTypeTest {
 protected:
  WaterPortableNativesTest() {
    Inserts().clear();
    types.emplace(Assemble("type objectbound " + std::to_string(kObjectType) +
                           "\n  package gpk \"test/water\"\n  membersize 4\nend\n"));
    zyn::InitWaterVolumeArray();
    pool = &world.Add(600, &zyn::WaterVolumeMessage, &zyn::WaterVolumeQuery);
    // The enable state lives in this object's flags, where the disable test looks for kDisabled.
    zyn::GetOrCreateUserDataComponent(*pool).Push(new zyn::FamilyState());
    volume = zyn::AddWaterVolume(*pool, kBase);
    volume->topLevel = kTop;
    volume->level = 160.0f;
  }
  ~WaterPortableNativesTest() override {
    // The volume is removed while the pool instance still exists; the world that holds the
    // instance is destroyed after this body.
    zyn::RemoveWaterVolume(*pool);
    zyn::InitWaterVolumeArray();
    for (void* block : blocks) zyn::ScriptFree(block);
    held.clear();
    types.reset();
  }
  zyn::ScriptObject* ObjectOn(zyn::Instance& instance) {
    auto* object = new zyn::NsInstance(types->Find(kObjectType));
    held.emplace_back(object);
    object->BindInstance(&instance);
    return object;
  }
  // Stores the word on the script heap and returns its address, so the argument 0 can stand for a
  // missing marker or reference.
  uint32_t Word(uint32_t word) {
    auto* block = static_cast<uint32_t*>(zyn::ScriptAlloc(sizeof(uint32_t)));
    *block = word;
    blocks.push_back(block);
    return zyn::Ptr32<uint32_t>(block).Word();
  }
  uint32_t Water(zyn::ScriptObject* self, uint16_t position, std::vector<uint32_t> arguments = {}) {
    // The marker value shows when a native wrote nothing. Callers mask boolean answers with 0xFF
    // because only the low byte is meant to be read.
    uint32_t result = 0xDEADu;
    for (const zyn::BuiltNative& native : WaterVolumeNatives())
      if (native.position == position) native.thunk(self, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    return result;
  }
  static uint32_t Int(int32_t value) { return static_cast<uint32_t>(value); }

  EventSystemUp events;
  ListedMarkers parts;
  // Declared after parts, so the service slot is released before the object it refers to is
  // destroyed.
  zyn::ScopedService<zyn::WaterVolumeParts> useParts{zyn::WaterVolumePartsSlot(), parts};
  InstanceWorld world;
  zyn::Instance* pool = nullptr;
  zyn::WaterVolume* volume = nullptr;
  std::optional<LoadedScriptTypes> types;
  std::vector<zyn::GCObjectRef> held;
  std::vector<void*> blocks;
};

TEST_F(WaterPortableNativesTest, LevelsAndFractionsAreKeptWithinTheRange) {
  zyn::ScriptObject* object = ObjectOn(*pool);
  struct Case {
    uint16_t native;
    uint32_t asked;
    float target;
  };
  // Native 1 takes a height above the base: 500 asks for 600 and is cut to 400, -20 asks for 80
  // and is raised to 100, and 75 gives 175. Native 4 takes a fraction of the 300 between base and
  // top, so 0.5 gives 250. NaN ends at the base.
  for (const Case& c : {Case{1, Int(500), kTop}, Case{1, Int(-20), kBase}, Case{1, Int(75), kBase + 75.0f},
                        Case{4, FloatWord(1.5f), kTop}, Case{4, FloatWord(-0.2f), kBase},
                        Case{4, FloatWord(0.5f), kBase + 150.0f}, Case{4, FloatWord(NAN), kBase}}) {
    // Set outside the range before each case, so a result left over from the previous one cannot
    // pass.
    volume->targetLevel = -1.0f;
    Water(object, c.native, {c.asked, Int(0)});
    EXPECT_FLOAT_EQ(volume->targetLevel, c.target) << c.native << " " << c.asked;
  }
  // Native 6 reads the current level, 160 - 100 = 60, although the loop has moved the target.
  EXPECT_FLOAT_EQ(WordFloat(Water(object, 6)), 60.0f) << "the level above the base";
}

TEST_F(WaterPortableNativesTest, MarkersMustBeTheVolumesOwn) {
  zyn::ScriptObject* object = ObjectOn(*pool);
  // Neither number is a listed marker, so an unchanged value can be told from one a call has set.
  volume->currentFrom = 7;
  volume->currentTo = 8;
  // Marker 2 is listed but 9 is not; both ends are checked before either is stored.
  Water(object, 0, {Word(2), Word(9), Int(3)});
  EXPECT_EQ(volume->currentFrom, 7) << "marker 9 is not listed: nothing";
  Water(object, 0, {Word(2), 0, Int(3)});
  EXPECT_EQ(volume->currentFrom, 7) << "a missing marker: nothing";
  Water(object, 0, {Word(5), Word(2), Int(3)});
  EXPECT_EQ(volume->currentFrom, 5);
  EXPECT_EQ(volume->currentTo, 2);
  EXPECT_FLOAT_EQ(volume->currentStrength, 3.0f);
  Water(object, 3, {Int(9)});
  EXPECT_EQ(volume->currentFrom, 5) << "the default movement keeps the markers";

  volume->targetLevel = -1.0f;
  Water(object, 2, {Word(4), Int(0)});
  EXPECT_FLOAT_EQ(volume->targetLevel, -1.0f) << "an unlisted marker";
  // The marker's height is taken as it stands and not added to the base, so the target is 250.
  Water(object, 2, {Word(2), Int(0)});
  EXPECT_FLOAT_EQ(volume->targetLevel, 250.0f);
}

TEST_F(WaterPortableNativesTest, FlowEnableAndAnObjectWithoutAVolume) {
  zyn::ScriptObject* object = ObjectOn(*pool);
  Water(object, 5, {FloatWord(0.25f)});
  // Follows a valid scale, so a refusal is seen as the earlier 0.25 staying in place.
  Water(object, 5, {FloatWord(INFINITY)});
  EXPECT_FLOAT_EQ(volume->flowScale, 0.25f) << "a scale that is not finite is refused";
  EXPECT_EQ(Water(object, 8) & 0xFF, 1u);
  Water(object, 7, {0});
  EXPECT_EQ(Water(object, 8) & 0xFF, 0u);
  EXPECT_NE(zyn::FindFamilyState(pool)->stateFlags & zyn::FamilyState::kDisabled, 0u);
  Water(object, 7, {1});
  EXPECT_EQ(Water(object, 8) & 0xFF, 1u);

  zyn::ScriptObject* dry = ObjectOn(world.Add(601));
  EXPECT_EQ(Water(dry, 8) & 0xFF, 0u);
  EXPECT_EQ(WordFloat(Water(dry, 6)), 0.0f);
  // The two getters, 6 and 8, are checked above; this loop only needs the other natives to return
  // when there is no volume.
  for (uint16_t position : {0, 1, 2, 3, 4, 5, 7}) Water(dry, position, {Word(2), Word(5), Int(1)});
  EXPECT_EQ(Water(nullptr, 8) & 0xFF, 0u);
}

TEST_F(WaterPortableNativesTest, APortableIsPutOnItsTargetAndHandedOver) {
  zyn::Instance& crate = world.Add(700, &RecordMessage);
  zyn::Instance& cart = world.Add(701);
  cart.position = {10.0f, 20.0f, 30.0f, 0.0f};
  cart.rotation = {0.0f, 0.0f, 1.5f, zyn::kEulerOrderDefault};
  zyn::ScriptObject* object = ObjectOn(crate);
  // The target is named by its unique id, held in a script value, rather than by an instance
  // pointer.
  const uint32_t cartReference = Word(cart.uniqueId);
  const auto call = [&](zyn::ScriptObject* self, std::vector<uint32_t> arguments) {
    PortableObjectNatives()[0].thunk(self, static_cast<uint32_t>(arguments.size()), arguments.data(), nullptr);
  };
  call(object, {cartReference, Int(-1)});
  // The target is valid, so it is the missing Portable that stops the call; it is added next.
  EXPECT_TRUE(Inserts().empty()) << "not a portable: left alone";

  zyn::GetOrCreateUserDataComponent(crate).Push(new zyn::Portable());
  call(object, {Word(999), Int(-1)});
  call(object, {0, Int(-1)});
  EXPECT_TRUE(Inserts().empty()) << "no target: nothing";
  call(object, {cartReference, Int(4)});  // the cart has no segment 4: its own place
  EXPECT_FLOAT_EQ(crate.position.y, 20.0f);
  EXPECT_NEAR(crate.rotation.z, 1.5f, 1e-3f);
  // The count covers the whole test, so it also shows that the refused calls sent no message.
  ASSERT_EQ(Inserts().size(), 1u);
  EXPECT_EQ(Inserts()[0].first, zyn::kObjectInsertId);
  // The crate receives the message, and its data is the address of the target instance itself.
  EXPECT_EQ(Inserts()[0].second, &cart);
}

}  // namespace water_portable_natives_test
}  // namespace test

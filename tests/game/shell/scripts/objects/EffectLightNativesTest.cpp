// Script effects and lights. An effect value held by an instance's object starts its effect
// with a fresh serial and finds it again in the live effect list; copies share the serial;
// a value held by any other object never starts. A light value finds its placed light in the
// last loaded unit of its holder's package; without one every native does nothing or answers
// false and the print says "Bad Light Init".
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/fx/EffectInstance.h"
#include "engine/fx/spawn/EffectReference.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/instances/PackedInstanceWord.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/WorldLightManager.h"
#include "game/shell/scripts/objects/EffectNatives.h"
#include "game/shell/scripts/objects/LightNatives.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

// The class name has to be in the type table, since only a match ends the loop. The natives must
// be looked up with the row of their own type.
uint32_t ObjectRowOf(const char* className) {
  uint32_t row = 0;
  while (std::strcmp(zyn::NativeTypeRows()[row].className, className) != 0) ++row;
  return row;
}

// Returns the plain thunk at a position, or null where the list has none; unlike a test failure
// this is silent, so a wrong position shows up only when the null is called.
zyn::NativeThunk ObjectNative(std::span<const zyn::BuiltNative> natives, uint16_t position) {
  for (const zyn::BuiltNative& native : natives)
    if (native.position == position) return native.thunk;
  return nullptr;
}
// Same search for the natives a script can wait on: these return a sequence object instead of
// filling a result slot.
zyn::LatentThunk ObjectLatent(std::span<const zyn::BuiltNative> natives, uint16_t position) {
  for (const zyn::BuiltNative& native : natives)
    if (native.position == position) return native.latent;
  return nullptr;
}

// An instance class and a plain game class, in the two packages the lights tell apart.
constexpr const char* kScriptObjectTypes = R"(
type corebase 7931
  package core "code/game/script/core/core"
end
type gamebase 7932
  package game "code/game/script/game/game"
  base 7931
end
type instance 7933
  package game "code/game/script/game/game"
  base 7932
  membersize 8
end
type elsewhere 7934
  package other "levels/other"
  base 7932
end
)";

class ScriptObjectsTest : public ScriptTypeTest {
 protected:
  ScriptObjectsTest() {
    // Comes before the types are assembled, so that the instance class can be created as its
    // native object, which Make relies on.
    zyn::RegisterNativeScriptTypes();
    types.emplace(Assemble(kScriptObjectTypes));
  }
  ~ScriptObjectsTest() override {
    for (void* block : blocks) zyn::ScriptFree(block);
    held.clear();
    types.reset();
    // Collects once the references and the types have been let go, while the native types are
    // still registered; unregistering comes last for that reason.
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
  }
  zyn::ScriptObject* Make(uint32_t typeId, zyn::Instance* instance = nullptr) {
    // The reference goes into held at once, so a collection cannot take the object while a test
    // still uses the bare pointer.
    held.emplace_back(types->Find(typeId)->CreateObject());
    auto* object = static_cast<zyn::ScriptObject*>(held.back().Get());
    // Only an object of the instance class can be bound. For the plain game class the cast gives
    // null and the instance is ignored.
    if (auto* bound = dynamic_cast<zyn::NsInstance*>(object); bound != nullptr && instance != nullptr)
      bound->BindInstance(instance);
    return object;
  }
  /// A copy of the value in the game heap, where script words may point; freed with the test.
  template <class T>
  T* Low(const T& value) {
    void* block = zyn::ScriptAlloc(sizeof(T));
    std::memcpy(block, &value, sizeof(T));
    blocks.push_back(block);
    return static_cast<T*>(block);
  }
  uint32_t WordOf(const void* low) { return zyn::Ptr32<const void>(low).Word(); }

  std::optional<LoadedScriptTypes> types;
  std::vector<zyn::GCObjectRef> held;
  std::vector<void*> blocks;
};

class EffectNativesTest : public ScriptObjectsTest {
 protected:
  EffectNativesTest() {
    // An initial value whose reference, 12 bytes in, names a kind that spawns nothing.
    zyn::EffectReference reference;
    reference.kind = 30;
    std::memcpy(initial + kEffectReferenceOffset, &reference, sizeof reference);
  }
  ~EffectNativesTest() override {
    // Effects made by Playing belong to the fixture, whatever stop or kill flags the natives set
    // on them.
    for (zyn::EffectInstance* effect : effects) zyn::FreeEffectInstance(effect);
  }
  // Takes a value through construction and attaching, then returns it by copy. The binding to the
  // instance survives that, because it is held as a packed word and not as an address inside the
  // value.
  EffectValue Attached(zyn::ScriptObject* owner) {
    EffectValue value;
    descriptor.Construct(reinterpret_cast<uint8_t*>(&value), initial);
    descriptor.Attach(reinterpret_cast<uint8_t*>(&value), owner, nullptr);
    return value;
  }
  /// A live effect carrying the serial, as the effect service spawns one.
  zyn::EffectInstance* Playing(uint32_t serial) {
    auto* effect = new zyn::EffectInstance{};
    // The natives recognise a started effect by this byte together with the serial in callerValue;
    // both must be set before an effect in the list is found.
    effect->callerByte = 1;
    effect->callerValue = serial;
    zyn::LinkEffectInstance(*effect);
    effects.push_back(effect);
    return effect;
  }
  // Not a pure question: when no live effect carries the serial, native 6 also sets the value's
  // stopped field, which lets the next start go ahead.
  bool IsPlaying(EffectValue& value) {
    uint8_t result = 0xEE;
    ObjectNative(EffectNatives(), 6)(&value, 0, nullptr, &result);
    return result == 1;
  }
  void Start(EffectValue& value) { ObjectNative(EffectNatives(), 2)(&value, 0, nullptr, nullptr); }

  InstanceWorld world;
  EffectNativeType descriptor{ObjectRowOf("NtEffect")};
  // Zeroed up to the reference, so only the reference differs from an empty initial value; aligned
  // because it is read as words.
  alignas(4) uint8_t initial[kEffectReferenceOffset + sizeof(zyn::EffectReference)] = {};
  std::vector<zyn::EffectInstance*> effects;
};

TEST_F(EffectNativesTest, AValueHeldByAnythingButAnInstanceNeverStarts) {
  // Type 7932 is the plain game class, so there is no instance to pack and the word stays 0.
  EffectValue value = Attached(Make(7932));
  EXPECT_EQ(value.instance, 0u);
  Start(value);
  EXPECT_EQ(value.serial, 0u);
  // The refused start must leave the value marked stopped, since otherwise it would claim to play
  // with serial 0.
  EXPECT_EQ(value.stopped, 1u);
  EffectValue unattached;
  descriptor.Construct(reinterpret_cast<uint8_t*>(&unattached), nullptr);
  EXPECT_EQ(unattached.reference.Get(), nullptr);
  EXPECT_EQ(unattached.stopped, 1u);
}

TEST_F(EffectNativesTest, AFinishedEffectStartsAgainWithANewSerialAndAPlayingOneDoesNot) {
  zyn::Instance& torch = world.Add(61);
  EffectValue value = Attached(Make(7933, &torch));
  EXPECT_EQ(value.instance, zyn::PackInstanceWord(&torch));
  Start(value);
  const uint32_t first = value.serial;
  EXPECT_NE(first, 0u);
  EXPECT_EQ(value.stopped, 0u);
  // The reference names a kind that spawns nothing, so the start hands out a serial but puts no
  // effect in the live list.
  EXPECT_FALSE(IsPlaying(value)) << "no effect carries the serial: it has finished";
  EXPECT_EQ(value.stopped, 1u);
  Start(value);
  // The value was marked stopped by the question above, so this start is accepted and takes a
  // later serial.
  EXPECT_GT(value.serial, first);
  // Stands in for the effect the start would have spawned; with it in the list, the next start has
  // to leave the serial alone.
  Playing(value.serial);
  const uint32_t playing = value.serial;
  Start(value);
  EXPECT_EQ(value.serial, playing) << "an effect that plays is not started twice";
  EXPECT_TRUE(IsPlaying(value));
}

TEST_F(EffectNativesTest, CopiesShareTheSerialAndStoppingOneStopsTheEffect) {
  zyn::Instance& torch = world.Add(62);
  EffectValue value = Attached(Make(7933, &torch));
  // The sequence must be held by a reference for as long as the test looks at it, since the native
  // only returns the new object.
  const zyn::GCObjectRef heldBefore(ObjectLatent(EffectNatives(), 5)(&value, 0, nullptr));
  const auto* before = static_cast<zyn::ScriptSequence*>(heldBefore.Get());
  EXPECT_FALSE(before->IsPending()) << "made before the start: stopped";
  Start(value);
  zyn::EffectInstance* effect = Playing(value.serial);
  // A second effect under a different serial, there to catch a stop that reaches more than its own
  // effect.
  zyn::EffectInstance* other = Playing(value.serial + 1000);
  // Lives in the script heap because its address is passed to native 0 as a word.
  EffectValue& copy = *Low(EffectValue{});
  descriptor.Assign(reinterpret_cast<uint8_t*>(&copy), reinterpret_cast<const uint8_t*>(&value));
  const zyn::GCObjectRef heldWait(ObjectLatent(EffectNatives(), 5)(&copy, 0, nullptr));
  auto* wait = static_cast<zyn::ScriptSequence*>(heldWait.Get());
  EXPECT_TRUE(wait->IsPending());
  uint8_t same = 0;
  const uint32_t copyWord = WordOf(&copy);
  ObjectNative(EffectNatives(), 0)(&value, 1, &copyWord, &same);
  EXPECT_EQ(same, 1);

  ObjectNative(EffectNatives(), 3)(&value, 0, nullptr, nullptr);
  // Stopping only raises a request on the effect, which stays in the live list until it has faded
  // out.
  EXPECT_NE(effect->state & zyn::EffectInstance::kStopRequested, 0);
  EXPECT_EQ(other->state & zyn::EffectInstance::kStopRequested, 0) << "only that effect";
  // The stopped field belongs to each value, so the one that was told to stop reports false at
  // once, while the copy still goes by the live effect with the shared serial.
  EXPECT_FALSE(IsPlaying(value)) << "the value that stopped";
  EXPECT_TRUE(IsPlaying(copy)) << "the effect still fades out";
  // With the kill flag an effect counts as finished although it is still linked, and that also
  // ends the wait made from the copy.
  effect->state |= zyn::EffectInstance::kKillRequested;
  EXPECT_FALSE(IsPlaying(copy));
  EXPECT_FALSE(wait->IsPending());
  wait->Stop();
}

class LightNativesTest : public ScriptObjectsTest {
 protected:
  LightNativesTest() {
    manager = &zyn::CreateWorldLightManager();
    // Added before any light is, so that the light registered below meets a listener that accepts
    // it.
    manager->AddLightListener(takesLights);
    for (int i = 0; i < 2; ++i) {
      records[i] = static_cast<zyn::LightRecord*>(zyn::ScriptAlloc(sizeof(zyn::LightRecord)));
      std::memset(records[i], 0, sizeof(zyn::LightRecord));
      // Set after the zeroing, which would otherwise wipe the mark of a light that is not in the
      // manager's table.
      records[i]->slot = zyn::WorldLightManager::kNoSlot;
    }
    lightList = static_cast<zyn::Ptr32<uint8_t>*>(zyn::ScriptAlloc(2 * sizeof(zyn::Ptr32<uint8_t>)));
    // The list holds 32-bit pointers, so the records and everything that leads to them come from
    // the script heap.
    for (int i = 0; i < 2; ++i) lightList[i] = reinterpret_cast<uint8_t*>(records[i]);
    contents = static_cast<zyn::UnitContents*>(zyn::ScriptAlloc(sizeof(zyn::UnitContents)));
    std::memset(contents, 0, sizeof(zyn::UnitContents));
    contents->lightCount = 2;
    contents->lights = lightList;
    data = static_cast<zyn::UnitData*>(zyn::ScriptAlloc(sizeof(zyn::UnitData)));
    std::memset(data, 0, sizeof(zyn::UnitData));
    data->contents = contents;
    // Only records[1] is registered. records[0] stays in the unit's list without a place in the
    // table, which the last test relies on.
    manager->AddLight(*records[1], false);
  }
  ~LightNativesTest() override {
    // The slots point at the unit data and script objects, so they are emptied before either is
    // released. The manager likewise goes before the records it has registered.
    for (int slot = 0; slot < zyn::kStreamUnitSlots; ++slot) zyn::GetStreamUnits()[slot] = zyn::StreamUnit{};
    manager->RemoveLightListener(takesLights);
    zyn::DestroyWorldLightManager();
    for (void* block : {static_cast<void*>(data), static_cast<void*>(contents), static_cast<void*>(lightList),
                        static_cast<void*>(records[0]), static_cast<void*>(records[1])})
      zyn::ScriptFree(block);
  }
  /// Stream-unit slot `slot` loaded, its script object of the type.
  void Load(int slot, uint32_t typeId) {
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[slot];
    unit.state = zyn::StreamUnit::kLoaded;
    // Gives each slot its own unit id, so slot 3 becomes unit 13, while all of them share the same
    // data and its two lights.
    unit.unitId = 10 + slot;
    unit.unitData = data;
    unit.scriptObject = Make(typeId);
  }
  // Runs Construct and Attach in order. The record is looked up during Attach, so the units a
  // value should find must be loaded before this call.
  LightValue Attached(uint32_t id, zyn::ScriptObject* owner) {
    // Kept in a member because Construct takes the id by address; the next call overwrites it.
    lightId = id;
    LightValue value;
    descriptor.Construct(reinterpret_cast<uint8_t*>(&value), &lightId);
    descriptor.Attach(reinterpret_cast<uint8_t*>(&value), owner, nullptr);
    return value;
  }
  bool IsOn(LightValue& value) {
    uint8_t result = 0xEE;
    ObjectNative(LightNatives(), 2)(&value, 0, nullptr, &result);
    return result == 1;
  }
  void Call(LightValue& value, uint16_t position, uint32_t word) { ObjectNative(LightNatives(), position)(&value, 1, &word, nullptr); }

  struct TakesLights final : zyn::ILightNotifier {
    bool TakeLight(zyn::LightRecord&) override { return true; }
  } takesLights;
  zyn::WorldLightManager* manager = nullptr;
  zyn::LightRecord* records[2] = {};
  zyn::Ptr32<uint8_t>* lightList = nullptr;
  zyn::UnitContents* contents = nullptr;
  zyn::UnitData* data = nullptr;
  LightNativeType descriptor{ObjectRowOf("NtLight")};
  alignas(4) uint32_t lightId = 0;
};

TEST_F(LightNativesTest, ALightOfALoadedUnitOfThePackageSwitchesAndTakesItsParameters) {
  Load(3, 7932);
  // The owner's type 7933 differs from the unit object's 7932, but both lie in the game package,
  // and that is what has to match. Id 1 then picks the second light of the unit.
  LightValue value = Attached(1, Make(7933));
  ASSERT_EQ(value.record.Get(), records[1]);
  EXPECT_TRUE(IsOn(value));
  // Native 1 takes the wanted state, so 0 sets disabled on the record and 1 clears it.
  Call(value, 1, 0);
  EXPECT_EQ(records[1]->disabled, 1);
  EXPECT_FALSE(IsOn(value));
  Call(value, 1, 1);
  EXPECT_TRUE(IsOn(value));
  Call(value, 3, FloatWord(7.5f));
  EXPECT_EQ(records[1]->intensity, 7.5f) << "unclamped";
  struct Case {
    float in, out;
  };
  // Native 4 keeps the range scale between 0.0001 and 1: 0.5 passes unchanged, 3 is cut to 1 and
  // -1 is raised to 0.0001, so the scale never reaches 0.
  for (const Case& c : {Case{0.5f, 0.5f}, Case{3.0f, 1.0f}, Case{-1.0f, 0.0001f}}) {
    Call(value, 4, FloatWord(c.in));
    EXPECT_EQ(records[1]->rangeScale, c.out) << c.in;
  }
  LightValue& copy = *Low(LightValue{});
  // Copies the record with the value, so the copy counts as the same light without being attached.
  descriptor.Assign(reinterpret_cast<uint8_t*>(&copy), reinterpret_cast<const uint8_t*>(&value));
  uint8_t same = 0;
  const uint32_t copyWord = WordOf(&copy);
  ObjectNative(LightNatives(), 0)(&value, 1, &copyWord, &same);
  EXPECT_EQ(same, 1);
}

TEST_F(LightNativesTest, WithoutALoadedUnitTheValueKeepsNoRecordAndDoesNothing) {
  Load(2, 7934);  // a unit of another package
  // The first has a light id the unit would hold but only a foreign package is loaded; the second
  // asks from the plain game class. Neither finds a unit.
  const std::vector<LightValue> empties = {Attached(1, Make(7933)), Attached(9, Make(7932))};
  // Loading the right package now does not help the two values above, as they looked for their
  // light when they were attached.
  Load(4, 7932);
  // Here the unit is found: id 7 lies past its two lights and gives no record, while id 0 gives
  // records[0].
  const std::vector<LightValue> more = {Attached(7, Make(7933)), Attached(0, Make(7933))};
  for (LightValue value : {empties[0], empties[1], more[0]}) {
    EXPECT_EQ(value.record.Get(), nullptr);
    EXPECT_FALSE(IsOn(value));
    // Runs over every switch and setter, including positions that take no float, to show that a
    // value without a record ignores them all.
    for (uint16_t position = 1; position <= 6; ++position) Call(value, position, FloatWord(0.25f));
    uint8_t same = 0xEE;
    // Even a byte-for-byte copy of the value is not the same light, because two missing records do
    // not compare as equal.
    const uint32_t self = WordOf(Low(value));
    ObjectNative(LightNatives(), 0)(&value, 1, &self, &same);
    EXPECT_EQ(same, 0) << "no record is the same as none";
  }
  // The registered light is the one a wrong lookup would most likely hit, so its untouched fields
  // show that the calls went nowhere.
  EXPECT_EQ(records[1]->disabled, 0);
  EXPECT_EQ(records[1]->intensity, 0.0f);
  // A light found but never registered with the scene's table: no index, no switch.
  LightValue unregistered = more[1];
  EXPECT_EQ(unregistered.record.Get(), records[0]);
  // Having a record is not enough: the on state and the switch both go through the light's place
  // in the manager's table, which records[0] does not have.
  EXPECT_FALSE(IsOn(unregistered));
  Call(unregistered, 1, 0);
  EXPECT_EQ(records[0]->disabled, 0);
}

}  // namespace
}  // namespace test

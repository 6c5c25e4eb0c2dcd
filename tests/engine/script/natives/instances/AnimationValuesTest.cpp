// Animation values bind the instance of the instance script object that holds them (never
// as a method's local, for animations) and drive its animation layer.

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/values/GeneralSequences.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/natives/instances/AnimationValues.h"
#include "engine/script/natives/instances/PackedInstanceWord.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

// The tests call animation natives by row position against a fake layer that records what reaches
// it. The owner-kinds fake gives intro id 60 for every script object, so a value attached to any
// holder resolves to the instance made by world.Add(60). The fixture puts both fakes in their
// service slots and keeps the values it builds on the script heap until teardown. One test covers
// binding, channels, speed and comparison; the other plays an animation and follows the command,
// the thread and the latent waits that result.
class ThreeChannels final : public ScriptAnimationLayer {
 public:
  uint32_t ChannelCount(Instance&) override { return 3; }
  void EndEveryChannel(Instance&) override { ++ended; }
  float CurrentFrame(Instance&) override { return 12.5f; }
  void SetChannelSpeed(Instance&, float value) override { speed = value; }
  void ExecuteCommand(Instance&, uint32_t objectId, uint32_t command) override {
    // Each run adds one pair, so the size tells how many commands ran and the pair tells which
    // object and command word arrived.
    commands.push_back({objectId, command});
  }
  int ended = 0;
  float speed = 0.0f;
  std::vector<std::pair<uint32_t, uint32_t>> commands;
};

// Every object is the script object of intro 60.
class IntroSixty final : public ScriptOwnerKinds {
 public:
  bool IsGameObject(const ScriptObject&) override { return true; }
  bool InstanceIntroId(const ScriptObject&, int32_t* id) override {
    *id = 60;
    return true;
  }
  bool UnitId(const ScriptObject&, int32_t*) override { return false; }
  uint16_t DesignatedPackage() override { return 0; }
};

class AnimationValuesTest : public ::test::ScriptTypeTest {
 protected:
  AnimationValuesTest()
      : animated(NewTableNativeType(::test::NativeRowOf("NtAnimated"))),
        animation(NewTableNativeType(::test::NativeRowOf("NtAnimation"))),
        types_(Assemble("type holder 7895\n  package game \"code/game/script/game/game\"\nend\n")) {}
  // The body runs before any member is destroyed, so the descriptors and both fakes are still
  // there when the values are destroyed. Each value is destroyed before its block is freed.
  ~AnimationValuesTest() override {
    for (const auto& [descriptor, value] : values_) {
      descriptor->Destroy(value);
      ScriptFree(value);
    }
  }
  // Follows the order construct, attach, remember. A null holder gives a value bound to no
  // instance, and a non-null method makes the attach that of a local. The fixture frees the block,
  // so callers must not.
  uint8_t* Value(NativeScriptType* descriptor, ScriptObject* holder, const MethodRecord* method = nullptr) {
    auto* value = static_cast<uint8_t*>(ScriptAlloc(12));
    descriptor->Construct(value, nullptr);
    descriptor->Attach(value, holder, method);
    values_.emplace_back(descriptor, value);
    return value;
  }

  ThreeChannels layer;
  // Declared after the layer it refers to, so it is destroyed first and the service never outlasts
  // the fake. The kinds pair below follows the same order.
  ScopedService<ScriptAnimationLayer> useLayer{ScriptAnimationLayerSlot(), layer};
  IntroSixty kinds;
  ScopedService<ScriptOwnerKinds> useKinds{ScriptOwnerKindsSlot(), kinds};
  ::test::InstanceWorld world;
  RCObjectRef<NativeScriptType> animated;
  RCObjectRef<NativeScriptType> animation;
  LoadedScriptTypes types_;

 private:
  // The descriptor pointers do not own anything; the two RCObjectRef members keep the descriptors
  // alive.
  std::vector<std::pair<NativeScriptType*, uint8_t*>> values_;
};

TEST_F(AnimationValuesTest, AnimatedValuesDriveTheHoldersInstance) {
  Instance& door = world.Add(60);
  GCObjectRef held(types_.Find(7895)->CreateObject());
  auto* holder = static_cast<ScriptObject*>(held.Get());
  uint8_t* value = Value(animated.Get(), holder);
  EXPECT_EQ(ResolveInstanceWord(reinterpret_cast<AnimatedValue*>(value)->instance), &door);
  // Starts at a value that is no channel count, so a native that writes nothing would fail the
  // check.
  int32_t channels = -1;
  ::test::NativeAt(AnimatedNatives(), 2)(value, 0, nullptr, &channels);
  EXPECT_EQ(channels, 3);
  // Up to here only the attach and native 2 have touched the value, and together they end the
  // channels exactly once.
  EXPECT_EQ(layer.ended, 1);
  const float percent = 50.0f;
  uint32_t word;
  // Arguments travel as 32-bit words, so the float's bits are copied, not its number: 50.0f goes
  // in as 0x42480000. The native reads it as a percentage and the layer receives 50 / 100 = 0.5.
  memcpy(&word, &percent, sizeof word);
  ::test::NativeAt(AnimatedNatives(), 5)(value, 1, &word, nullptr);
  EXPECT_FLOAT_EQ(layer.speed, 0.5f);
  // Attached without a holder, the copy has no instance of its own, so the equality found below
  // can only come from Assign.
  uint8_t* copy = Value(animated.Get(), nullptr);
  animated->Assign(copy, value);
  uint8_t same = 9;
  const uint32_t other = Ptr32<uint8_t>(copy).Word();
  ::test::NativeAt(AnimatedNatives(), 7)(value, 1, &other, &same);
  EXPECT_EQ(same, 1);

  uint8_t* member = Value(animation.Get(), holder);
  // Holder and descriptor are the same as for the member; the non-null method argument alone makes
  // the instance word stay 0.
  uint8_t* local = Value(animation.Get(), holder, reinterpret_cast<const MethodRecord*>(member));
  EXPECT_NE(reinterpret_cast<AnimationValue*>(member)->instance, 0u);
  EXPECT_EQ(reinterpret_cast<AnimationValue*>(local)->instance, 0u) << "a local attach binds nothing";
}

TEST_F(AnimationValuesTest, PlayingRunsTheCommandAndLeavesAThreadAndWaitsOnTheInstance) {
  Instance& door = world.Add(60);
  GCObjectRef held(types_.Find(7895)->CreateObject());
  auto* holder = static_cast<ScriptObject*>(held.Get());
  uint8_t* value = Value(animated.Get(), holder);
  auto* record = static_cast<uint32_t*>(ScriptAlloc(2 * sizeof(uint32_t)));
  record[0] = 0x0000002A;  // object 42
  record[1] = 0x00070003;  // the packed command
  uint8_t* played = static_cast<uint8_t*>(ScriptAlloc(sizeof(AnimationValue)));
  // Built by hand because Value() constructs with null, while this animation needs the record:
  // word 0 is the object id and word 1 the command.
  animation->Construct(played, record);
  animation->Attach(played, holder, nullptr);
  const uint32_t argument = Ptr32<uint8_t>(played).Word();
  // The manager is shared, so the check compares with the count before playing and not with a
  // fixed number.
  const uint32_t threads = RealScriptManager().ThreadCount();
  ::test::NativeAt(AnimatedNatives(), 1)(value, 1, &argument, nullptr);
  // Stops the test here on failure, since the next line indexes the first command.
  ASSERT_EQ(layer.commands.size(), 1u);
  EXPECT_EQ(layer.commands[0], (std::pair<uint32_t, uint32_t>{42, 0x00070003}));
  EXPECT_EQ(RealScriptManager().ThreadCount(), threads + 1) << "a thread waits for the end";

  const NativeTypeRow& row = NativeTypeRows()[::test::NativeRowOf("NtAnimated")];
  // A latent native returns the sequence to wait on. The reference holds it while its concrete
  // type is checked.
  GCObjectRef wait(FindBuiltLatentNative(row, 0)(value, 1, &argument));
  auto* sequence = dynamic_cast<NtAnimatedSequence*>(static_cast<ScriptSequence*>(wait.Get()));
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(layer.commands.size(), 2u) << "native 0 plays as native 1 does";
  EXPECT_EQ(FindBuiltLatentNative(row, 0)(value, 0, nullptr), nullptr) << "no animation: no wait";
  GCObjectRef end(FindBuiltLatentNative(row, 3)(value, 0, nullptr));
  EXPECT_NE(dynamic_cast<NtAnimatedSequence*>(static_cast<ScriptSequence*>(end.Get())), nullptr);
  // Native 3 gave a sequence for the bound value just above; the same call on a value without a
  // holder gives null.
  uint8_t* unbound = Value(animated.Get(), nullptr);
  EXPECT_EQ(FindBuiltLatentNative(row, 3)(unbound, 0, nullptr), nullptr) << "no instance: no wait";
  // Playing left threads waiting, so they are detached before the animation and its record are
  // freed and do not carry over into later tests.
  RealScriptManager().DetachAllThreads();
  ScriptFree(played);
  ScriptFree(record);
  (void)door;
}

}  // namespace
}  // namespace zyn::test

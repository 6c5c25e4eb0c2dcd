// Animation values bind the instance of the instance script object that holds them (never
// as a method's local, for animations) and drive its animation layer.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/GCObjectRef.h"
#include "engine/script/ScriptHeap.h"
#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptOwnerKinds.h"
#include "engine/script/ScriptType.h"
#include "engine/script/natives/AnimationValues.h"
#include "engine/script/natives/PackedInstanceWord.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

// Layer with fixed answers for every instance, three channels and frame 12.5, which records what
// reaches it: ended counts the calls that end channels and speed keeps the last value set. The
// test reads both to see a native's effect.
class ThreeChannels final : public ScriptAnimationLayer {
 public:
  uint32_t ChannelCount(Instance&) override { return 3; }
  void EndEveryChannel(Instance&) override { ++ended; }
  float CurrentFrame(Instance&) override { return 12.5f; }
  void SetChannelSpeed(Instance&, float value) override { speed = value; }
  int ended = 0;
  float speed = 0.0f;
};

// Every object is the script object of intro 60.
class IntroSixty final : public ScriptOwnerKinds {
 public:
  bool IsGameObject(const ScriptObject&) override { return true; }
  bool InstanceIntroId(const ScriptObject&, int32_t* id) override {
    *id = 60;
    // True together with id 60 is what leads from a holder to the instance the test adds as
    // world.Add(60).
    return true;
  }
  bool UnitId(const ScriptObject&, int32_t*) override { return false; }
  uint16_t DesignatedPackage() override { return 0; }
};

// Builds two descriptors from their registry rows and one script type whose object serves as
// holder. The layer and the owner kinds are installed as services for the life of each test, so
// the natives reach them through their slots.
class AnimationValuesTest : public ::test::ScriptTypeTest {
 protected:
  AnimationValuesTest()
      : animated(NewTableNativeType(::test::NativeRowOf("NtAnimated"))),
        animation(NewTableNativeType(::test::NativeRowOf("NtAnimation"))),
        types_(Assemble("type holder 7895\n  package game \"code/game/script/game/game\"\nend\n")) {}
  // The values end here, in the destructor's body, because the members that own the descriptors
  // are still alive at this point; values_ keeps only plain descriptor pointers. Destroy ends the
  // value, then ScriptFree gives its block back.
  ~AnimationValuesTest() override {
    for (const auto& [descriptor, value] : values_) {
      descriptor->Destroy(value);
      ScriptFree(value);
    }
  }
  uint8_t* Value(NativeScriptType* descriptor, ScriptObject* holder, const MethodRecord* method = nullptr) {
    auto* value = static_cast<uint8_t*>(ScriptAlloc(12));
    // The block is raw memory, so Construct has to come before Attach. A null holder gives a value
    // with nothing to bind to, and a non-null method makes the attach that of a method's local.
    descriptor->Construct(value, nullptr);
    descriptor->Attach(value, holder, method);
    values_.emplace_back(descriptor, value);
    return value;
  }

  ThreeChannels layer;
  // Declared after the layer it names, so the service's scope ends before the layer does; useKinds
  // follows the same order.
  ScopedService<ScriptAnimationLayer> useLayer{ScriptAnimationLayerSlot(), layer};
  IntroSixty kinds;
  ScopedService<ScriptOwnerKinds> useKinds{ScriptOwnerKindsSlot(), kinds};
  ::test::InstanceWorld world;
  RCObjectRef<NativeScriptType> animated;
  RCObjectRef<NativeScriptType> animation;
  LoadedScriptTypes types_;

 private:
  std::vector<std::pair<NativeScriptType*, uint8_t*>> values_;
};

TEST_F(AnimationValuesTest, AnimatedValuesDriveTheHoldersInstance) {
  Instance& door = world.Add(60);
  GCObjectRef held(types_.Find(7895)->CreateObject());
  auto* holder = static_cast<ScriptObject*>(held.Get());
  uint8_t* value = Value(animated.Get(), holder);
  EXPECT_EQ(ResolveInstanceWord(reinterpret_cast<AnimatedValue*>(value)->instance), &door);
  // Starts at -1 so that a native which writes no result cannot pass for one that answers 3.
  int32_t channels = -1;
  ::test::NativeAt(AnimatedNatives(), 2)(value, 0, nullptr, &channels);
  EXPECT_EQ(channels, 3);
  EXPECT_EQ(layer.ended, 1);
  const float percent = 50.0f;
  // Native arguments are 32-bit words, so the float's bits are copied over unchanged. The script
  // side speaks in percent and the layer in a factor: 50 arrives as 0.5.
  uint32_t word;
  memcpy(&word, &percent, sizeof word);
  ::test::NativeAt(AnimatedNatives(), 5)(value, 1, &word, nullptr);
  EXPECT_FLOAT_EQ(layer.speed, 0.5f);
  // Attached to no holder, the copy gets its instance from Assign alone, which is what the
  // comparison by native 7 then confirms. The result starts at 9, so the 1 must have been written.
  uint8_t* copy = Value(animated.Get(), nullptr);
  animated->Assign(copy, value);
  uint8_t same = 9;
  const uint32_t other = Ptr32<uint8_t>(copy).Word();
  ::test::NativeAt(AnimatedNatives(), 7)(value, 1, &other, &same);
  EXPECT_EQ(same, 1);

  uint8_t* member = Value(animation.Get(), holder);
  // The member's address serves only as a non-null method and is no real MethodRecord, so this
  // relies on the attach not reading through it.
  uint8_t* local = Value(animation.Get(), holder, reinterpret_cast<const MethodRecord*>(member));
  EXPECT_NE(reinterpret_cast<AnimationValue*>(member)->instance, 0u);
  EXPECT_EQ(reinterpret_cast<AnimationValue*>(local)->instance, 0u) << "a local attach binds nothing";
}

}  // namespace
}  // namespace zyn::test

// The rigid-body value: natives reach the body of the instance the value names, afresh on
// each call; an empty value, a gone instance or an instance without a body answers zero and
// changes nothing. Directions are normalised, and one too short to point anywhere pushes
// nothing.
#include "game/shell/scripts/objects/RigidbodyNatives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/instances/PackedInstanceWord.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

// The fixture gives one instance, crate, a rigid-body component that points at the fixture's own
// body, and packs the instance into value. Natives are called by position with the address of such
// a word as self, and the tests check either the result or the body's fields directly. Vector
// arguments are blocks on the script heap, passed by address and freed in the destructor.
class RigidbodyNativesTest : public ::testing::Test {
 protected:
  RigidbodyNativesTest() {
    zyn::ConstructRigidbodyComponentArray();
    crate = &world.Add(41);
    body.Reset(nullptr);
    zyn::MassProperties mass;
    // The 10 kg box is what later numbers rest on: an impulse of 10 changes the speed by 1, and a
    // mass of 20 doubles the inertia.
    mass.SetBox(10.0f, zyn::Vector3{1.0f, 1.0f, 1.0f, 0.0f});
    body.SetMassProperties(mass);
    zyn::CreateRigidbodyComponent(*crate, nullptr)->body = &body;
    value = zyn::PackInstanceWord(crate);
  }
  ~RigidbodyNativesTest() override {
    for (void* block : blocks) zyn::ScriptFree(block);
    // The component made in the constructor points at body, which dies with the fixture, so the
    // array is built afresh for the next test.
    zyn::ConstructRigidbodyComponentArray();
  }

  /// A script value of the words, by address.
  uint32_t Value(std::vector<float> floats) {
    // The block has room for four floats, so no more may be passed; with three, the fourth stays
    // zero.
    void* block = zyn::ScriptAlloc(16);
    std::memset(block, 0, 16);
    std::memcpy(block, floats.data(), floats.size() * sizeof(float));
    blocks.push_back(block);
    return zyn::Ptr32<void>(block).Word();
  }
  // The native gets the address of this call's own copy of the word. A position missing from the
  // table fails the test instead of passing as a call that did nothing.
  void Call(uint32_t self, uint16_t position, std::vector<uint32_t> arguments, void* result = nullptr) {
    for (const zyn::BuiltNative& native : RigidbodyNatives()) {
      if (native.position != position) continue;
      native.thunk(&self, static_cast<uint32_t>(arguments.size()), arguments.data(), result);
      return;
    }
    ADD_FAILURE() << "no native " << position;
  }
  bool Bool(uint32_t self, uint16_t position) {
    // Starts non-zero, so a native that writes no answer reads as true and an expected false
    // fails.
    uint8_t result = 0xEE;
    Call(self, position, {}, &result);
    return result != 0;
  }
  float Float(uint32_t self, uint16_t position) {
    float result = -1.0f;
    Call(self, position, {}, &result);
    return result;
  }

  InstanceWorld world;
  zyn::Instance* crate = nullptr;
  zyn::PhysicsBody body{};
  uint32_t value = 0;
  std::vector<void*> blocks;
};

TEST_F(RigidbodyNativesTest, SleepWakeAndTheSwitchBit) {
  EXPECT_TRUE(Bool(value, 5));
  // Native 1 puts the body to sleep and zeroes its countdown; native 0 wakes it and sets the
  // countdown back to the full delay. Native 2 reports the sleep state.
  Call(value, 1, {});
  EXPECT_TRUE(Bool(value, 2));
  EXPECT_EQ(body.sleepCountdown, 0.0f);
  Call(value, 0, {});
  EXPECT_FALSE(Bool(value, 2));
  EXPECT_EQ(body.sleepCountdown, body.sleepDelay);
  EXPECT_TRUE(Bool(value, 4));
  // The argument has the opposite sense of the flag: 0 sets kExcluded and 1 clears it.
  Call(value, 3, {0});
  EXPECT_EQ(body.flags & zyn::PhysicsBody::kExcluded, zyn::PhysicsBody::kExcluded);
  EXPECT_FALSE(Bool(value, 4));
  Call(value, 3, {1});
  EXPECT_TRUE(Bool(value, 4));
}

TEST_F(RigidbodyNativesTest, AShortDirectionPushesNothingAndALongerOneItsFullMagnitude) {
  body.Sleep();
  Call(value, 7, {FloatWord(5.0f), Value({0.00005f, 0.0f, 0.0f})});
  EXPECT_TRUE(body.IsAsleep()) << "nothing done, not even the wake";
  EXPECT_EQ(body.userForce.x, 0.0f);
  // The length cutoff lies between 0.00005 and 0.0002. Past it the length no longer matters: this
  // direction becomes a unit vector, so the force is the full 5.
  Call(value, 7, {FloatWord(5.0f), Value({0.0002f, 0.0f, 0.0f})});
  EXPECT_FALSE(body.IsAsleep());
  EXPECT_FLOAT_EQ(body.userForce.x, 5.0f);
  // The force would read 10 if this call had pushed again.
  Call(value, 7, {FloatWord(5.0f)});  // no direction
  EXPECT_FLOAT_EQ(body.userForce.x, 5.0f);
  // The direction's length of 3 is divided out, giving a torque of 2 and not 6.
  Call(value, 8, {FloatWord(2.0f), Value({0.0f, 0.0f, 3.0f})});
  EXPECT_FLOAT_EQ(body.userTorque.z, 2.0f);
  Call(value, 10, {FloatWord(10.0f), Value({0.0f, 4.0f, 0.0f})});
  EXPECT_FLOAT_EQ(body.linearVelocity.y, 1.0f) << "impulse 10 on 10 kg";
  // At a point: both arguments missing do nothing; a missing point is the origin.
  Call(value, 9, {FloatWord(10.0f)});
  EXPECT_FLOAT_EQ(body.linearVelocity.y, 1.0f);
  // The words are magnitude, point and direction. The push adds 10 / 10 kg to the speed, so 1
  // becomes 2.
  Call(value, 9, {FloatWord(10.0f), 0, Value({0.0f, 1.0f, 0.0f})});
  EXPECT_FLOAT_EQ(body.linearVelocity.y, 2.0f);
}

TEST_F(RigidbodyNativesTest, MassAndParametersChangeOnlyWhatTheyName) {
  const zyn::Matrix inertia = body.inertia;
  // The bytes are compared, so even a rounding change from rescaling by 1 would show.
  Call(value, 16, {FloatWord(10.0f)});
  EXPECT_EQ(std::memcmp(&body.inertia, &inertia, sizeof inertia), 0) << "the current mass keeps the inertia";
  // The inertia is scaled by new mass over old, 20 / 10 = 2.
  Call(value, 16, {FloatWord(20.0f)});
  EXPECT_FLOAT_EQ(Float(value, 15), 20.0f);
  EXPECT_FLOAT_EQ(body.inertia.m[0][0], 2.0f * inertia.m[0][0]);
  Call(value, 16, {FloatWord(0.0f)});
  EXPECT_FLOAT_EQ(Float(value, 15), 20.0f) << "no mass to scale to";

  const float speed = body.sleepAngularSpeed;
  Call(value, 22, {FloatWord(0.25f)});
  EXPECT_EQ(Float(value, 21), 0.25f);
  EXPECT_EQ(Float(value, 23), speed) << "native 24's parameter keeps its value";
  struct Case {
    uint16_t set, get;
    float in, out;
  };
  // Each setter is read back through the getter one position below it. Native 28 limits 2.0 to
  // 1.0, while native 32 keeps a negative value.
  for (const Case& c : {Case{24, 23, 0.5f, 0.5f}, Case{26, 25, 0.3f, 0.3f}, Case{28, 27, 2.0f, 1.0f},
                        Case{30, 29, 0.7f, 0.7f}, Case{32, 31, -1.0f, -1.0f}}) {
    Call(value, c.set, {FloatWord(c.in)});
    EXPECT_EQ(Float(value, c.get), c.out) << c.set;
  }
  Call(value, 14, {7});
  int32_t level = 0;
  Call(value, 13, {}, &level);
  EXPECT_EQ(level, 7);
}

TEST_F(RigidbodyNativesTest, ShapeParametersAndMaterialBytesGoToEveryShape) {
  zyn::PhysicsShape first{};
  zyn::PhysicsShape second{};
  first.Reset();
  second.Reset();
  body.shapes = &first;
  first.nextOnBody = &second;
  Call(value, 18, {FloatWord(0.4f)});
  Call(value, 20, {FloatWord(0.9f)});
  // Native 11 fills the first row of material bytes and native 12 the second. Only the low byte is
  // kept, so 0x1A7 is stored as 0xA7.
  Call(value, 11, {0x1A7});
  Call(value, 12, {3});
  for (const zyn::PhysicsShape* shape : {&first, &second}) {
    EXPECT_EQ(shape->friction, 0.4f);
    EXPECT_EQ(shape->restitution, 0.9f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shape->materialBytes[0][i], 0xA7) << "the low byte";
      EXPECT_EQ(shape->materialBytes[1][i], 3);
    }
  }
  second.friction = 0.1f;
  EXPECT_EQ(Float(value, 17), 0.4f) << "read from the first shape";
  EXPECT_EQ(Float(value, 19), 0.9f);
  // The shapes are locals and the body outlives them, so the list is unhooked before they go.
  body.shapes = nullptr;
}

TEST_F(RigidbodyNativesTest, PoseVelocitiesAndConversions) {
  uint32_t at[4] = {0, 0, 0, 0xAB};
  Call(value, 34, {Value({1.0f, 2.0f, 3.0f})});
  Call(value, 33, {}, at);
  EXPECT_EQ(WordFloat(at[2]), 3.0f);
  EXPECT_EQ(at[3], 0xABu) << "only the coordinates are written";
  // A quarter turn about z, in radians. The conversions below depend on this rotation and on the
  // position (1, 2, 3) set above, so the order of the steps matters.
  Call(value, 36, {Value({0.0f, 0.0f, 1.5707964f})});
  float angles[3] = {};
  Call(value, 35, {}, angles);
  EXPECT_NEAR(angles[2], 1.5707964f, 1e-3f);
  float v[3] = {};
  Call(value, 44, {Value({1.0f, 0.0f, 0.0f})}, v);
  EXPECT_NEAR(v[0], 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(v[1]), 1.0f, 1e-5f);
  float back[3] = {};
  // Native 43 undoes native 44, so the direction comes back as (1, 0, 0).
  Call(value, 43, {Value({v[0], v[1], v[2]})}, back);
  EXPECT_NEAR(back[0], 1.0f, 1e-5f);
  float local[3] = {};
  // The point is the body's own position, so its local coordinates are all zero; native 42 then
  // takes the local origin back to (1, 2, 3).
  Call(value, 41, {Value({1.0f, 2.0f, 3.0f})}, local);
  EXPECT_NEAR(local[0] * local[0] + local[1] * local[1] + local[2] * local[2], 0.0f, 1e-8f);
  Call(value, 42, {Value({0.0f, 0.0f, 0.0f})}, local);
  EXPECT_NEAR(local[1], 2.0f, 1e-5f);
  Call(value, 38, {Value({0.0f, 0.0f, 4.0f})});
  Call(value, 40, {Value({0.0f, 0.0f, 1.0f})});
  Call(value, 37, {}, v);
  EXPECT_EQ(v[2], 4.0f);
  Call(value, 39, {}, v);
  EXPECT_EQ(v[2], 1.0f);
  // Spinning about z at 1 rad/s: a point one unit along the body's x moves along world x
  // turned a quarter further.
  Call(value, 46, {Value({1.0f, 0.0f, 0.0f})}, v);
  // After the quarter turn the point's arm lies along world y, so a spin of 1 about z moves it
  // along x at speed 1. The linear velocity has only a z part and adds nothing here.
  EXPECT_NEAR(std::abs(v[0]), 1.0f, 1e-5f);
  Call(value, 45, {Value({1.0f, 2.0f, 3.0f})}, v);
  EXPECT_NEAR(v[2], 4.0f, 1e-5f) << "at the centre only the linear velocity";
}

TEST_F(RigidbodyNativesTest, NoBodyAnswersZeroAndChangesNothing) {
  zyn::Instance& bare = world.Add(42);
  // Covers both an empty word and a live instance that has no component.
  for (const uint32_t empty : {0u, zyn::PackInstanceWord(&bare)}) {
    EXPECT_FALSE(Bool(empty, 5));
    EXPECT_FALSE(Bool(empty, 2));
    EXPECT_FALSE(Bool(empty, 4));
    for (uint16_t getter : {15, 17, 19, 21, 23, 25, 27, 29, 31}) EXPECT_EQ(Float(empty, getter), 0.0f) << getter;
    uint32_t at[3] = {1, 1, 1};
    Call(empty, 33, {}, at);
    EXPECT_EQ(at[0] | at[1] | at[2], 0u);
    // Runs through positions 0 to 46 with the same three arguments. For natives that take a vector
    // first, such as 34, the first word is a float's bits and not an address. The scratch words
    // leave room for a vector result.
    for (uint16_t setter = 0; setter <= 46; ++setter) {
      uint32_t scratch[4] = {};
      Call(empty, setter, {FloatWord(3.0f), Value({1.0f, 0.0f, 0.0f}), Value({1.0f, 0.0f, 0.0f})}, scratch);
    }
  }
  EXPECT_EQ(body.userForce.x, 0.0f);
  EXPECT_EQ(body.mass, 10.0f);
  // The instance goes: the value names nothing and never reaches the old body.
  zyn::RemoveRigidbodyComponent(*crate);
  zyn::FreeInstanceSlot(crate->handle.slotIndex);
  EXPECT_EQ(RigidbodyOf(&value), nullptr);
  EXPECT_FALSE(Bool(value, 5));
}

}  // namespace
}  // namespace test

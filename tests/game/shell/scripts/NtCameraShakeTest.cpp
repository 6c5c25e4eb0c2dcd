// Script camera shakes and camera-bone cameras on instances' camera components: shakes of a
// design-data record started, scaled, faded and stopped on an object's camera or on the
// stored one (nothing before one is stored, nothing for an id that is not loaded); the
// camera-bone value kept only for a camera-bone controller and let go when that controller
// leaves its layer.

#include "game/shell/scripts/natives/NtCameraBoneCamera.h"
#include "game/shell/scripts/natives/NtCameraShake.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/camera/controllers/CameraBoneCameraController.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/camera/controllers/DummyCameraController.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/resource/SectionFormat.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tests/game/shell/scripts/CameraNativesFixture.h"
#include "tools/packer/CameraShakeWriter.h"

namespace test {
namespace {

// Only kShakeId is placed in the design data. kMissingId has no record and stands for a resource
// that is not loaded.
constexpr uint32_t kShakeId = 0x5A0001;
constexpr uint32_t kMissingId = 0x5A0002;
constexpr uint32_t kDesignDataType = 7;
constexpr uint8_t kDesignSubtype = 41;

// Adds one loaded shake record and the shake value type to the camera fixture. Shake() makes a
// value, OnShake() runs a native on it, and Shakes() gives the player in which the effect is
// checked.
class NtCameraShakeTest : public CameraNativesTest {
 protected:
  // Packs a shake that turns about z only. Its fade times matter to the first test: a step of 0.2
  // is past the fade-in of 0.1, and a fade-out of 0.5 keeps the shake active just after it is told
  // to fade.
  NtCameraShakeTest() {
    packer::CameraShakeSource source;
    source.rotationZ = {2.0f, false};
    source.rotationSpring = {25.0f, 0.5f, 1.0f, 0.01f, 0.0f};
    source.fadeIn = 0.1f;
    source.fadeOut = 0.5f;
    const std::vector<uint8_t> bytes = packer::WriteCameraShakeRecord(source);
    bool existed = false;
    designData_.AllocateTyped(kShakeId, kDesignSubtype, 0, static_cast<uint32_t>(bytes.size()), &existed);
    memcpy(designData_.GetData(static_cast<zyn::ResolveHandle>(kShakeId)), bytes.data(), bytes.size());
    designData_.Construct(static_cast<zyn::ResolveHandle>(kShakeId), zyn::ResolveSectionRecord{});
  }
  // Makes a value from a four-byte initial record that holds the resource id. The 0xCD fill means
  // that a field Construct() left unset would hold garbage; the first test needs the stored camera
  // to start out empty.
  uint8_t* Shake(int32_t resource) {
    uint8_t* value = Value(16);
    memset(value, 0xCD, 16);  // a fresh value in a frame holds whatever was there
    uint8_t* initial = Value(4);
    memcpy(initial, &resource, sizeof resource);
    shakeType_.Construct(value, initial);
    return value;
  }
  uint32_t OnShake(uint8_t* value, uint32_t position, std::vector<uint32_t> arguments = {}) {
    return Call(zyn::CameraShakeNatives(), position, value, std::move(arguments));
  }
  // The player is reached without a null check, so the component must already have one.
  static zyn::CameraShakePlayer& Shakes(zyn::CameraComponent& component) { return *component.shakePlayer; }

  zyn::DTPDataSection designData_;
  zyn::test::ScopedSectionHandler designHandler_{kDesignDataType, &designData_};
  zyn::CameraShakeNativeType shakeType_{NativeRow("NtCameraShake")};
};

TEST_F(NtCameraShakeTest, TheStoredCameraIsUsedOnlyOnceStored) {
  zyn::Instance& player = world_.Add(9301);
  zyn::CameraComponent* component = Component(player);
  ASSERT_NE(component, nullptr);
  uint8_t* shake = Shake(static_cast<int32_t>(kShakeId));
  // The value was made with this same id, yet natives 5, 6, 8 and 10 take the shake as an argument
  // and act on the stored camera. Natives 0 to 3 instead use the value's own resource and an
  // object given with the call.
  OnShake(shake, 5, {kShakeId});
  EXPECT_FALSE(Shakes(*component).HasActiveSlots()) << "native 5 before native 4 does nothing";

  // Stores the player's camera in the value; the calls below name no object and rely on it.
  OnShake(shake, 4, {ObjectWord(&player)});
  OnShake(shake, 5, {kMissingId});
  EXPECT_FALSE(Shakes(*component).HasActiveSlots()) << "an id that is not loaded starts nothing";
  OnShake(shake, 5, {kShakeId});
  // The slot number is kept so that this shake can still be checked after it was told to stop.
  const int32_t slot = Shakes(*component).FindSlotById(kShakeId);
  ASSERT_GE(slot, 0);
  OnShake(shake, 10, {kShakeId, FloatWord(0.25f)});
  EXPECT_FLOAT_EQ(Shakes(*component).GetSlot(slot).scale, 0.25f);
  // Native 10 before scaled one shake by its id; native 11 scales the player as a whole and takes
  // no id.
  OnShake(shake, 11, {FloatWord(0.5f)});
  EXPECT_FLOAT_EQ(Shakes(*component).globalScale, 0.5f);
  // Moves the shake past its fade-in, so that the fade-out starts from a running shake.
  Shakes(*component).Step(0.2f, 0.2f);
  OnShake(shake, 6, {kShakeId});
  EXPECT_TRUE(Shakes(*component).IsSlotActive(slot)) << "fading out, not off";
  // Native 8 ends the shake at once, where native 6 only let it begin to fade.
  OnShake(shake, 8, {kShakeId});
  EXPECT_FALSE(Shakes(*component).IsSlotActive(slot));
  // Started again because native 8 has just ended it, and native 9, which takes no id, needs
  // something to stop.
  OnShake(shake, 5, {kShakeId});
  OnShake(shake, 9);
  EXPECT_FALSE(Shakes(*component).HasActiveSlots());

  OnShake(shake, 4, {ObjectWord(nullptr)});
  OnShake(shake, 5, {kShakeId});
  EXPECT_FALSE(Shakes(*component).HasActiveSlots()) << "an object without instance clears the stored camera";
}

TEST_F(NtCameraShakeTest, TheValuesResourceOnAnObjectsCamera) {
  zyn::Instance& player = world_.Add(9302);
  zyn::CameraComponent* component = Component(player);
  ASSERT_NE(component, nullptr);
  const uint32_t object = ObjectWord(&player);
  // The value's own resource is the missing one here, so a valid object and scale are still not
  // enough to start a shake.
  OnShake(Shake(static_cast<int32_t>(kMissingId)), 0, {object, FloatWord(1.0f)});
  EXPECT_FALSE(Shakes(*component).HasActiveSlots());
  uint8_t* shake = Shake(static_cast<int32_t>(kShakeId));
  // No camera was stored in this value: native 0 finds the camera through the object it is given.
  OnShake(shake, 0, {object, FloatWord(2.0f)});
  const int32_t slot = Shakes(*component).FindSlotById(kShakeId);
  ASSERT_GE(slot, 0);
  EXPECT_FLOAT_EQ(Shakes(*component).GetSlot(slot).scale, 2.0f);
  OnShake(shake, 2, {object, FloatWord(0.75f)});
  EXPECT_FLOAT_EQ(WordFloat(OnShake(shake, 3, {object})), 0.75f);
  // Without an object the answer is 0, not the 0.75 just set on the player's camera.
  EXPECT_FLOAT_EQ(WordFloat(OnShake(shake, 3, {ObjectWord(nullptr)})), 0.0f);
  OnShake(shake, 1, {object});
  EXPECT_FALSE(Shakes(*component).HasActiveSlots());
  uint8_t* copy = Value(16);
  // Compared over the whole 16 bytes, so everything the value holds must come along, not just the
  // resource id.
  shakeType_.Assign(copy, shake);
  EXPECT_EQ(memcmp(copy, shake, 16), 0);
}

// Keeps track of the bone values it makes, because they are tied to a controller and need a proper
// end. Its own ScriptedInstances gives the actor a script object that native 3 can answer with.
class NtCameraBoneCameraTest : public CameraNativesTest {
 protected:
  ~NtCameraBoneCameraTest() override {
    // A controller clears the values that hold it when it goes, so a value must be ended through
    // its type, which can undo that tie, before its bytes are given up.
    for (uint8_t* value : boneValues_) boneType_.Destroy(value);
    scripted_.Release();
  }
  uint8_t* Bone() {
    uint8_t* value = Value(4);
    boneType_.Construct(value, nullptr);
    boneValues_.push_back(value);
    return value;
  }
  uint32_t OnBone(uint8_t* value, uint32_t position, std::vector<uint32_t> arguments = {}) {
    return Call(zyn::CameraBoneCameraNatives(), position, value, std::move(arguments));
  }

  zyn::CameraBoneCameraNativeType boneType_{NativeRow("NtCameraBoneCamera")};
  std::vector<uint8_t*> boneValues_;
  ScriptedInstances scripted_;
};

TEST_F(NtCameraBoneCameraTest, KeepsOnlyACameraBoneControllerAndLetsGoWhenItDies) {
  zyn::Instance& actor = world_.Add(9401);
  zyn::ScriptObject* actorObject = scripted_.Attach(actor, *types_->Find(7933));
  // Without this binding the script object would not lead to the actor, and native 0 could not
  // find its component.
  dynamic_cast<zyn::NsInstance*>(actorObject)->BindInstance(&actor);
  zyn::CameraComponent* component = Component(actor);
  ASSERT_NE(component, nullptr);
  uint8_t* value = Bone();
  const uint32_t object = zyn::Ptr32<zyn::ScriptObject>(actorObject).Word();
  OnBone(value, 0, {object});
  EXPECT_EQ(OnBone(value, 2) & 0xFF, 0u) << "a dummy camera is of another kind";
  EXPECT_EQ(OnBone(value, 4), 0u);

  // Follows the actor itself, so the object native 3 answers with is the same one native 0 was
  // given.
  auto* bone = new zyn::CameraBoneCameraController(actor.handle);
  // On layer 5 the new controller lies above the dummy camera, so native 0 now finds a controller
  // of the right kind.
  Push(*component, 5, bone);
  OnBone(value, 0, {object});
  EXPECT_EQ(zyn::BoneCameraOfValue(value), bone);
  EXPECT_EQ(OnBone(value, 3), object) << "the followed instance's object";
  OnBone(value, 5, {12});
  EXPECT_EQ(bone->attachPoint, 12);
  EXPECT_EQ(OnBone(value, 4), 12u);
  // A second holder of the same controller, made by assignment; the controller has to clear both
  // when it goes.
  uint8_t* copy = Bone();
  boneType_.Assign(copy, value);
  EXPECT_EQ(OnBone(copy, 1, {Address(value)}) & 0xFF, 1u);

  zyn::HandOverOptions options;
  // With no hand-over time the popped entry is finished at the next update, even one of length 0.
  options.time = 0.0f;
  // The pop alone does not end the controller; it goes with its entry in the update below, after
  // which the bone pointer must not be used.
  ASSERT_TRUE(component->PopLayer(5, 0, &options));
  component->Layer(5).Update(0.0f);  // the faded entry leaves with its controller
  for (uint8_t* held : {value, copy}) {
    EXPECT_EQ(zyn::BoneCameraOfValue(held), nullptr) << "the popped controller let go of its values";
    EXPECT_EQ(OnBone(held, 2) & 0xFF, 0u);
    EXPECT_EQ(OnBone(held, 3), 0u);
    OnBone(held, 5, {3});  // nothing to reach
  }
  OnBone(value, 0, {0});
  EXPECT_EQ(zyn::BoneCameraOfValue(value), nullptr) << "a missing object clears it";
}

}  // namespace
}  // namespace test

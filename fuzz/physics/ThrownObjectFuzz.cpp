// Thrown-object data and flight, shock waves and rope bends: any bytes as family data go through
// the reader and, when read, through bouncing, sticking, the grapple's return and every state
// handler, armed from the input so that explosions run over the world's instances; the input's
// numbers drive an interception, a shock-wave sweep whose slices, hit list and matrices are
// sized exactly from the input, and rope-bend updates whose sweeps answer from the input in the
// real physics world. Nothing may read out of bounds, and no body, shape or joint may be left
// behind.
//
// Input: a selector byte, the 120-byte family data, then the numbers the routines read.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/ropes/GrappleReturn.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/projectiles/InterceptVelocity.h"
#include "game/physics/families/ropes/RopeBends.h"
#include "game/physics/families/ropes/RopeBodies.h"
#include "game/physics/families/ropes/RopeParts.h"
#include "game/physics/families/ropes/RopeSwing.h"
#include "game/physics/families/reactions/ShockWaveSweep.h"
#include "game/physics/families/thrown/ThrownFlight.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"
#include "game/physics/families/thrown/ThrownStateHandlers.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "game/physics/families/thrown/ThrownStuck.h"

namespace {

// Reads the input's numbers in order; zero past its end.
class Numbers {
 public:
  // The offset counts from the start of the whole input, not from the end of the family data, and
  // the size is the whole input's too. An input that ends before the offset gives zeros from the
  // first read on.
  Numbers(const uint8_t* data, size_t size, size_t at) : data_(data), size_(size), at_(at) {}
  float Float() {
    // The position moves on by four even when fewer bytes are left. With two bytes left, this read
    // uses them up and a following Byte() gives 0 instead of the first of them.
    const float value = fuzz::FloatAt(data_, size_, at_);
    at_ += sizeof(float);
    return value;
  }
  zyn::Vector3 Vector() {
    // Separate declarations fix the reading order as x, y, z. As arguments of one function call
    // the three reads could run in any order, and the same input would mean different things under
    // different compilers.
    const float x = Float(), y = Float(), z = Float();
    return {x, y, z, 0.0f};
  }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_;
};

// One velocity, one acceleration and one set of matrices serve all instances, since the overrides
// ignore which one asks. What one routine writes through SetVelocity is therefore what the next
// reads through Velocity, and RunFlight relies on that to chain its steps.
class FuzzThrownParts final : public zyn::ThrownObjectParts {
 public:
  const zyn::ThrownObjectFamilyData* FamilyData(zyn::Instance&) override { return data; }
  zyn::Vector3 Velocity(zyn::Instance&) override { return velocity; }
  void SetVelocity(zyn::Instance&, const zyn::Vector3& v) override { velocity = v; }
  zyn::Vector3 Acceleration(zyn::Instance&) override { return acceleration; }
  void SetAcceleration(zyn::Instance&, const zyn::Vector3& a) override { acceleration = a; }
  zyn::Instance* Owner(zyn::Instance&) override { return owner; }
  bool FindOwnerGrapple(zyn::Instance&, zyn::OwnerGrapple* out) override {
    *out = grapple;
    return true;
  }
  uintptr_t CommonHandler(zyn::Instance&, const zyn::StateMessage&) override { return 0; }
  void Remove(zyn::Instance&) override {}
  void Countdown(zyn::Instance&) override {}
  void PlayLooped(zyn::Instance&, uint8_t) override {}
  void PlayToEnd(zyn::Instance&) override {}
  std::span<const zyn::Matrix> TransformMatrices(zyn::Instance&) override { return matrices; }
  uint32_t MeshBoneCount(zyn::Instance&) override { return bones; }
  bool AimPoint(zyn::Instance&, zyn::Vector3*) override { return false; }
  bool IsBlastTarget(zyn::Instance&) override { return true; }
  void BlastHit(const zyn::ShockWaveHit& hit) override {
    // The negated comparison also stops on NaN, which a plain test for damage <= 0 would let
    // through.
    if (!(hit.damage > 0.0f)) __builtin_trap();
  }

  // Points at a local of the entry function and is set just for RunFlight. It is null again before
  // that local goes out of scope, and null for the other routines.
  const zyn::ThrownObjectFamilyData* data = nullptr;
  zyn::Vector3 velocity = {};
  zyn::Vector3 acceleration = {};
  zyn::Instance* owner = nullptr;
  zyn::OwnerGrapple grapple = {};
  std::vector<zyn::Matrix> matrices;
  uint32_t bones = 0;
};

class FuzzRopeParts final : public zyn::RopeParts {
 public:
  bool HandPoint(zyn::Instance&, zyn::Vector3* out) override {
    *out = hand;
    return true;
  }
  bool SecondMarkerPoint(zyn::Instance&, zyn::Vector3*) override { return false; }
  zyn::RopeAttachments AttachmentsOf(zyn::Instance&) override { return {}; }
  bool ForbidsRopes(zyn::Instance&) override { return false; }
  bool HoldsCarriedOnRope(zyn::Instance&) override { return false; }
  zyn::PhysicsBody* CarriedBody(zyn::Instance&) override { return nullptr; }
  Numbers* numbers = nullptr;
  zyn::Vector3 hand = {};
};

constexpr zyn::EventId kMessages[] = {zyn::kThrownControlInit,     zyn::kThrownControlProcess,
                                      zyn::kThrownAnimationDone,   zyn::kEventAnimationRollOver,
                                      zyn::kThrownControlDeInit,   0x12345678u};

// Reads 118 bytes of numbers in a fixed order. Moving, adding or dropping a read changes what the
// rest of a saved input means, here and in the routines that run later.
void RunFlight(fuzz::ComponentWorld& world, FuzzThrownParts& parts, Numbers& in, bool useSetB) {
  zyn::Instance* object = world.NewInstance(970, in.Vector(), false);
  zyn::Instance* target = world.NewInstance(971, in.Vector(), false);
  zyn::Instance* owner = world.NewInstance(972, in.Vector(), false);
  // No delete follows here: the object's user data component holds the state from the push on. The
  // raw pointer is used just until the object is released.
  auto* state = new zyn::FamilyState;
  zyn::GetOrCreateUserDataComponent(*object).Push(state);
  state->homingStrength = in.Float();
  state->bounceCount = static_cast<int8_t>(in.Byte());
  state->pinDepth = in.Float();
  state->pinPoint = in.Vector();
  state->landTimer = in.Float();
  // Armed or not: the state handlers explode it for real over the world's instances.
  state->explosionDamage = in.Float();
  // The byte is taken as signed, so the radius runs from -512 to 508 in steps of four: byte 0xFF
  // is -1 and gives -4. Negative radii are wanted as input to the explosion.
  state->explosionRadius = static_cast<int8_t>(in.Byte()) * 4;
  state->explosionDamageScale = in.Float();
  state->explosionHeightLimit = static_cast<int8_t>(in.Byte());
  state->explosionKnockBackWord = static_cast<int8_t>(in.Byte());
  state->explosionKnockBackStrength = static_cast<int8_t>(in.Byte());
  state->explosionKnockBackAngle = static_cast<int8_t>(in.Byte());
  state->targetHandle = target->handle;
  parts.owner = owner;
  parts.velocity = in.Vector();
  // Braces evaluate from left to right, so the vector is read before the float.
  parts.grapple = {in.Vector(), in.Float()};

  zyn::BounceOffSurface(*object, in.Vector(), useSetB);
  zyn::SteerFlyerToTarget(*object);
  // The offset and the handle are both stored before the follow step, which needs an attachment to
  // work from. The same target also serves as the homing target above.
  zyn::StoreAttachOffset(*target, *object);
  state->attachHandle = target->handle;
  zyn::FollowStuckTarget(*object, in.Float());
  // The three handlers share one state and one velocity, with nothing reset between them. Each
  // later handler gets its init message on whatever the one before left, eighteen calls in all.
  for (zyn::InstanceStateHandler handler : {&zyn::FlyingStateHandler, &zyn::GrappleReturnHandler, &zyn::LandedStateHandler}) {
    for (zyn::EventId id : kMessages) handler(object, {id, 0});
  }
  world.Release(object);
  world.Release(target);
  world.Release(owner);
}

void RunIntercept(Numbers& in) {
  const zyn::Vector3 launcher = in.Vector(), target = in.Vector(), targetVelocity = in.Vector();
  const float speed = in.Float(), gravity = in.Float();
  // The target's velocity is read before speed and gravity but passed last.
  const zyn::Vector3 v = zyn::SolveInterceptVelocity(launcher, target, speed, gravity, targetVelocity);
  // Moderate inputs always give a usable velocity (or zero for none).
  const auto moderate = [](float x) { return std::fabs(x) < 1e4f; };
  // A NaN fails the comparison in moderate, so such inputs skip the check. The last term asks for
  // some horizontal distance: offsets of 0.004 in x and y add up to 0.008 and are left out,
  // however far apart the heights are.
  const bool allModerate = moderate(launcher.x) && moderate(launcher.y) && moderate(launcher.z) &&
                           moderate(target.x) && moderate(target.y) && moderate(target.z) &&
                           moderate(targetVelocity.x) && moderate(targetVelocity.y) && moderate(speed) &&
                           moderate(gravity) && std::fabs(target.x - launcher.x) + std::fabs(target.y - launcher.y) > 1e-2f;
  if (allModerate && !v.IsFinite()) __builtin_trap();
}

void RunShockWave(fuzz::ComponentWorld& world, FuzzThrownParts& parts, Numbers& in, zyn::ObjectData& flagged) {
  // Both counts are signed and reach the sweep unchanged, from -128 to 127. Byte 0xFE gives -2: no
  // enables, no points, null pointers and a slice count of -2, which the sweep has to cope with.
  const int32_t slices = static_cast<int8_t>(in.Byte());
  const int32_t listSize = static_cast<int8_t>(in.Byte());
  std::vector<uint8_t> enables(slices > 0 ? static_cast<size_t>(slices) : 0);
  for (uint8_t& enable : enables) enable = in.Byte() & 1;
  std::vector<uint32_t> hitList(listSize > 0 ? static_cast<size_t>(listSize) : 0);
  for (uint32_t& serial : hitList) serial = in.Byte();
  // Slices lie between points, so there is one point more than slices: three slices have three
  // enables and four points, and zero slices still have one point.
  std::vector<zyn::Vector3> points(slices >= 0 ? static_cast<size_t>(slices) + 1 : 0);
  parts.matrices.assign(in.Byte() % 6, zyn::Matrix{});
  for (zyn::Matrix& m : parts.matrices) m.BuildTranslation(in.Vector());
  // Chosen apart from the matrix count, so the two can disagree: two bones may come with no
  // matrices at all, and the sweep must not index by the bone count alone.
  parts.bones = in.Byte() % 3;
  flagged.flagWord = (in.Byte() & 1) != 0 ? zyn::kWaveBonePoint : zyn::kWaveAimOrBody;
  zyn::Instance* wave = world.NewInstance(980, {}, false);
  zyn::Instance* near = world.NewInstance(981, in.Vector(), false);
  near->objectData = &flagged;
  zyn::ShockWaveSweep sweep = {};
  // An empty vector's data() may or may not be null, so null is passed explicitly.
  sweep.frontPoints = points.empty() ? nullptr : points.data();
  sweep.sliceEnables = enables.empty() ? nullptr : enables.data();
  sweep.sliceCount = slices;
  sweep.hitList = hitList.empty() ? nullptr : hitList.data();
  sweep.hitListSize = listSize;
  sweep.wave = wave;
  sweep.damage = in.Float();
  sweep.start = in.Vector();
  sweep.previousFront = in.Vector();
  sweep.front = in.Vector();
  sweep.initialWidth = in.Float();
  sweep.width = in.Float();
  sweep.curvature = in.Float();
  sweep.halfThickness = in.Float();
  sweep.heightOffset = in.Float();
  sweep.alwaysHit = (in.Byte() & 1) != 0 ? near : nullptr;
  sweep.verticalFront = (in.Byte() & 1) != 0;
  zyn::SweepShockWave(sweep);
  // The object data is static storage of the entry function, lent to this instance. It is unhooked
  // before the release so that the release does not find it.
  near->objectData = nullptr;
  world.Release(wave);
  world.Release(near);
}

void RunRope(fuzz::ComponentWorld& world, FuzzRopeParts& rope, Numbers& in) {
  zyn::Instance* holder = world.NewInstance(990, {}, false);
  zyn::GrappleRope record;
  record.holder = holder->handle;
  zyn::SetRopeOwnerRecords(record);
  rope.numbers = &in;
  rope.hand = in.Vector();
  // An obstacle for the rope to wrap round: a box of the input's size where the input says.
  zyn::PhysicsWorld& physics = *world.client.World();
  zyn::PhysicsBody* obstacle = physics.AllocBody();
  // Without a body, neither the box size nor the position is read, so the numbers after it start
  // 24 bytes earlier. A missing shape skips just the size.
  if (obstacle != nullptr) {
    if (zyn::PhysicsShape* shape = physics.AllocShape()) {
      shape->SetBox(in.Vector(), {}, zyn::Quaternion{0.0f, 0.0f, 0.0f, 1.0f});
      obstacle->AttachShape(shape);
    }
    obstacle->SetPosition(in.Vector());
  }
  zyn::RopeBend bend;
  if (zyn::CreateBendBody(record, bend, in.Vector(), {}, nullptr)) {
    const zyn::Vector3 start = in.Vector(), end = in.Vector();
    // The ends stay the same while the bend carries over, so each update starts from what the one
    // before left.
    for (int update = 0; update < 4; ++update) zyn::UpdateRopeBend(record, bend, start, end);
    zyn::RopeSpan span;
    if (zyn::FindRopeSpan(record, &bend, &span)) zyn::RopeSwingAngle(span, in.Vector());
    // The user pointer is cut first so that removing the body finds no user data on its shape.
    // This relies on a created bend body having at least one shape.
    bend.body->shapes->user = nullptr;
    physics.RemoveBody(bend.body);
  }
  if (obstacle != nullptr) physics.RemoveBody(obstacle);
  world.Release(holder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  static FuzzThrownParts parts;
  static FuzzRopeParts rope;
  static zyn::ObjectData flagged;
  // The initialiser runs once per process. The parts, the world and the object data then outlive
  // each input, so every routine has to give back what it took.
  static bool installed = [] {
    zyn::ThrownObjectPartsSlot().Install(parts);
    zyn::RopePartsSlot().Install(rope);
    return true;
  }();
  (void)installed;
  if (size < 1) return 0;
  const uint8_t selector = data[0];
  const std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data) + 1, size - 1);
  // The numbers start at the same byte whether or not the record is accepted. An accepted one lets
  // RunFlight read first, which moves the interception's numbers on by 118 bytes.
  Numbers in(data, size, 1 + sizeof(zyn::ThrownObjectFamilyData));

  zyn::ThrownObjectFamilyData read;
  const char* why = nullptr;
  if (zyn::ReadThrownObjectFamilyData(input, &read, &why)) {
    parts.data = &read;
    RunFlight(world, parts, in, (selector & 1) != 0);
    parts.data = nullptr;
  } else if (why == nullptr) {
    // A refusal must come with a reason; one without it stops the run.
    __builtin_trap();
  }
  RunIntercept(in);
  RunShockWave(world, parts, in, flagged);
  RunRope(world, rope, in);
  world.Finish();
  return 0;
}

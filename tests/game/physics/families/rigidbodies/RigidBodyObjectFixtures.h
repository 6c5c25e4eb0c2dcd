/*
 * Builds what a rigid-body object test needs without loading stored data or a full game. A test
 * fills the family-data builder first; the scene then serialises it, creates the object and its
 * atoms, reads the bytes back into a view and hands that view to a new object state. The scene
 * also constructs service holders that put its multibody client, the recording atom parts and the
 * straight splines into their slots, and these are in place before its constructor body runs.
 * Tests drive the object by messages and queries, then read the state, the bodies or the recorded
 * calls. The scene's view points into the builder's storage, so the builder must outlive the
 * scene.
 */
#pragma once
// Fixtures of the rigid-body object tests: a family-data builder (head, joint definitions,
// overrides, engagement records, laid out as stored), a straight-line spline fake, atom
// parts that record what they are asked, and a scene of an object with sphere atoms on
// bodies in an initialised multibody client.
//
//   ::test::RigidBodyFamilyBuilder data;
//   data.Joint({.type = 0, .atomA = -1, .atomB = 0});
//   ::test::RigidBodyScene scene(data, 2);          // two atoms
//   zyn::RigidBodyObject::CreateAllJoints(scene.Object());

#include <cstddef>
#include <cstring>
#include <map>
#include <span>
#include <vector>

#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/families/ObjectSplineParts.h"
#include "game/physics/families/rigidbodies/RigidBodyAtomParts.h"
#include "game/physics/families/rigidbodies/RigidBodyObject.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectData.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectEvents.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace test {

struct JointFields {
  uint32_t type = 0;
  int32_t atomA = -1;
  uint32_t atomB = 0;
  zyn::Vector3 anchor = {};
  zyn::Vector3 euler = {};
};

// Collects a head and three lists of records, and turns them into one contiguous block on Build.
// The order of the calls is the order of the records, so the first Joint is joint 0, the index
// that Override names and that the state's joint array uses. Editing the builder changes no view
// until Build is called again.
class RigidBodyFamilyBuilder {
 public:
  RigidBodyFamilyBuilder() {
    head_.head = zyn::ObjectFamilyTag{0, zyn::kRigidBodyFamilyId, zyn::ObjectFamilyTag::kTag};
    head_.animation = zyn::RigidBodyFamilyData::kNoAnimation;
    head_.breakdownAnimation = zyn::RigidBodyFamilyData::kNoAnimation;
    // All bits set, in place of the zero that the member initialiser would leave; a test wanting
    // another value writes it through Head().
    head_.defaultEngagement = 0xFFFFFFFFu;
  }
  RigidBodyFamilyBuilder& Joint(const JointFields& f) {
    zyn::RigidBodyObjectJointDef def = {};
    def.anchor[0] = f.anchor.x, def.anchor[1] = f.anchor.y, def.anchor[2] = f.anchor.z;
    def.euler[0] = f.euler.x, def.euler[1] = f.euler.y, def.euler[2] = f.euler.z;
    def.type = f.type;
    def.atomA = f.atomA;
    def.atomB = f.atomB;
    joints_.push_back(def);
    return *this;
  }
  /// An override of the joint with everything zero but its index (edit the returned record).
  zyn::RigidBodyJointOverride& Override(uint8_t jointIndex) {
    // The returned reference points into the vector, so finish editing one override before asking
    // for the next, which may move the storage.
    overrides_.push_back(zyn::RigidBodyJointOverride{});
    overrides_.back().jointIndex = jointIndex;
    return overrides_.back();
  }
  RigidBodyFamilyBuilder& Engagement(uint32_t id) {
    engagements_.push_back(zyn::RigidBodyEngagement{id, {0, 0}});
    return *this;
  }
  // Counts and offsets written here have no effect, because Build computes them afresh; the other
  // fields are stored as they stand.
  zyn::RigidBodyFamilyData& Head() { return head_; }

  /// The stored bytes (kept by the builder; word-aligned).
  std::span<const std::byte> Build() {
    // Works on a copy, so the builder's own head keeps no layout and Build can be repeated after
    // further edits.
    zyn::RigidBodyFamilyData head = head_;
    uint32_t at = sizeof(head);
    head.jointDefCount = static_cast<uint32_t>(joints_.size());
    // The running offset is counted in bytes from the start of the block. With two joints the
    // overrides begin at sizeof(head) plus two joint definitions. An empty list gets a count of
    // zero and the same offset as the list after it.
    head.jointDefOffset = at;
    at += static_cast<uint32_t>(joints_.size() * sizeof(zyn::RigidBodyObjectJointDef));
    head.overrideCount = static_cast<uint32_t>(overrides_.size());
    head.overrideOffset = at;
    at += static_cast<uint32_t>(overrides_.size() * sizeof(zyn::RigidBodyJointOverride));
    head.engagementCount = static_cast<uint32_t>(engagements_.size());
    head.engagementOffset = at;
    at += static_cast<uint32_t>(engagements_.size() * sizeof(zyn::RigidBodyEngagement));
    // Words rather than bytes give the block four-byte alignment, and the division relies on the
    // total size being a multiple of four. Spans from earlier builds point at this same storage: a
    // rebuild of equal size rewrites them in place, while a larger one may reallocate and leave
    // them dangling.
    words_.assign(at / 4, 0u);
    auto* bytes = reinterpret_cast<std::byte*>(words_.data());
    std::memcpy(bytes, &head, sizeof(head));
    Put(bytes + head.jointDefOffset, joints_);
    Put(bytes + head.overrideOffset, overrides_);
    Put(bytes + head.engagementOffset, engagements_);
    return {bytes, at};
  }

 private:
  template <typename T>
  static void Put(std::byte* at, const std::vector<T>& records) {
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!records.empty()) std::memcpy(at, records.data(), records.size() * sizeof(T));
  }
  zyn::RigidBodyFamilyData head_ = {};
  std::vector<zyn::RigidBodyObjectJointDef> joints_;
  std::vector<zyn::RigidBodyJointOverride> overrides_;
  std::vector<zyn::RigidBodyEngagement> engagements_;
  std::vector<uint32_t> words_;
};

/// Straight splines: the translation spline runs from `from` to `to` as its position goes
/// from 0 to `end`; the rotation spline, when present, is a turn about z by its position.
class LineSplines final : public zyn::ObjectSplineParts {
 public:
  // By default only channel 0, the one Point reads, is present; a test switches the others on in
  // this array.
  bool Has(zyn::Instance&, zyn::SplineChannel c) override { return has[static_cast<int>(c)]; }
  float Position(zyn::Instance&, zyn::SplineChannel c) override { return position[static_cast<int>(c)]; }
  float End(zyn::Instance&, zyn::SplineChannel) override { return end; }
  void SetPosition(zyn::Instance&, zyn::SplineChannel c, float p) override {
    // Clamps to the range 0 to end: with end at 10, a request for 12 stores 10 and one for -3
    // stores 0.
    position[static_cast<int>(c)] = p < 0.0f ? 0.0f : p > end ? end : p;
  }
  zyn::Vector3 Point(zyn::Instance&) override {
    // Needs a non-zero end. With the defaults, position 2.5 gives t = 0.25 and so the point x =
    // 25.
    const float t = position[0] / end;
    return zyn::Vector3{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t, 0};
  }
  zyn::Vector3 Tangent(zyn::Instance&) override {
    // The change in point per unit of position, not a unit vector: the default line gives 100 / 10
    // = 10 along x, the same everywhere on it.
    return zyn::Vector3{(to.x - from.x) / end, (to.y - from.y) / end, (to.z - from.z) / end, 0};
  }
  // Ignores the point asked about and answers with the current position on the line.
  zyn::Vector3 NearestPoint(zyn::Instance& o, const zyn::Vector3&) override { return Point(o); }
  zyn::Quaternion Rotation(zyn::Instance&) override {
    // A quaternion holds the sine and cosine of half the angle, so the position of channel 1 is
    // the whole turn in radians and position 0 is the identity.
    const float half = position[1] * 0.5f;
    return zyn::Quaternion{0.0f, 0.0f, std::sin(half), std::cos(half)};
  }
  void SetPlayMode(zyn::Instance&, int32_t mode) override { playMode = mode; }

  bool has[zyn::kSplineChannels] = {true, false, false};
  float position[zyn::kSplineChannels] = {};
  float end = 10.0f;
  zyn::Vector3 from = {0, 0, 0, 0};
  zyn::Vector3 to = {100, 0, 0, 0};
  int32_t playMode = -1;
};

/// Atom parts that record their calls.
class RecordingAtomParts final : public zyn::RigidBodyAtomParts {
 public:
  void JointCreated(zyn::Instance&, zyn::RigidBodyObjectState&, uint32_t index) override {
    followedUp.push_back(index);
  }
  bool AtomStillHeld(zyn::Instance&, zyn::RigidBodyObjectState&, uint32_t atom) override {
    // The presence of the key decides, not its value, so an atom entered with 0 still counts as
    // held. The release test below works the same way.
    return held.count(atom) != 0;
  }
  void ReleaseAtom(zyn::Instance&, zyn::RigidBodyObjectState&, uint32_t atom, const void*) override {
    released.push_back(atom);
  }
  void FollowObjectUnit(zyn::Instance&, zyn::Instance&) override {}
  bool ReleaseTest(zyn::Instance&, zyn::RigidBodyObjectState&, uint32_t atom) override {
    return releaseOnTest.count(atom) != 0;
  }
  void HideAtom(zyn::Instance&, zyn::RigidBodyObjectState&, uint32_t atom, bool hide) override {
    // Keeps the last request for each atom; an atom that was not asked about has no entry, which
    // lets a test tell "shown" from "not called".
    hidden[atom] = hide;
  }
  void SetAtomState(zyn::Instance&, zyn::RigidBodyObjectState&, const void*, const void*) override { ++atomStates; }
  void SetAtomDead(zyn::Instance&, zyn::RigidBodyObjectState&, uintptr_t, const void*) override {}
  void AtomData(zyn::Instance&, zyn::RigidBodyObjectState&, const void*, const void*) override {}
  void DestroyAtom(zyn::Instance&, zyn::RigidBodyObjectState&, const void*) override {}
  void Damage(zyn::Instance&, zyn::RigidBodyObjectState&, const void*, const void*) override { ++damages; }
  void ExternalForce(zyn::Instance&, zyn::Instance& atom, const void*) override { forced.push_back(&atom); }
  void Knockback(zyn::Instance&, const void*, uint32_t first, uint32_t second) override {
    // Both words of a call go into one flat list, so each call adds two entries.
    knockback.push_back(first);
    knockback.push_back(second);
  }
  bool StartAnimation(zyn::Instance&, uint8_t animation) override {
    started.push_back(animation);
    return true;
  }
  void StopAnimation(zyn::Instance&) override { ++stops; }
  void PlayHostAnimation(zyn::Instance&, const void*) override {}
  bool AcceptLimitSound(zyn::PhysicsJoint&, uint32_t, uint8_t) override { return acceptSounds; }
  void ReleaseJointSound(zyn::PhysicsJoint&) override { ++soundsReleased; }
  void ReleaseNavigation(zyn::Instance&) override { ++navigationReleases; }
  void CreateNavigationObstacle(zyn::Instance&, uint8_t kind, uint32_t mask) override {
    obstacles.push_back({kind, mask});
  }
  void FadeOutAtom(zyn::Instance& atom) override { fadedOut.push_back(&atom); }
  void RemoveAtomInstance(zyn::Instance& atom) override { removed.push_back(&atom); }
  // A fixed answer, independent of what HideAtom recorded.
  bool AtomHidden(zyn::Instance&) override { return false; }

  std::vector<uint32_t> followedUp, released;
  std::map<uint32_t, int> held, releaseOnTest;
  std::map<uint32_t, bool> hidden;
  std::vector<zyn::Instance*> forced, fadedOut, removed;
  std::vector<uint8_t> started;
  std::vector<uint32_t> knockback;
  std::vector<std::pair<uint8_t, uint32_t>> obstacles;
  int stops = 0, atomStates = 0, damages = 0, soundsReleased = 0, navigationReleases = 0;
  bool acceptSounds = false;
};

/// How atoms get their bodies: through the client from a sphere primitive (collision data in
/// low memory), or as plain box bodies of the world (any address: the ThreadSanitizer run).
enum class AtomBodies { kFromSpheres, kPlainBoxes };

/// An object instance at `objectPosition` with `atoms` atoms of mass 5 and about 8 across on
/// bodies 20 units apart along x, its state made from the builder's data.
class RigidBodyScene {
 public:
  RigidBodyScene(RigidBodyFamilyBuilder& data, int32_t atoms, zyn::Vector3 objectPosition = {},
                 AtomBodies bodies = AtomBodies::kFromSpheres)
      : bytes_(data.Build()) {
    // The object's messages and queries go through the two static adapters below, so
    // Instance::Query on it reaches the real family code.
    object_ = &multibody.instances.Add(500, &ObjectMessage, &ObjectQuery);
    object_->position = objectPosition;
    // A radius of 4 makes the spheres 8 across, matching the 8 by 8 by 8 boxes of the other kind;
    // both weigh 5.
    if (bodies == AtomBodies::kFromSpheres) set_.Sphere({.mass = 5, .radius = 4});
    for (int32_t i = 0; i < atoms; ++i) {
      // World positions, with the object's own position not added: atom 2 is at x = 40 wherever
      // the object stands.
      const zyn::Vector3 at{20.0f * static_cast<float>(i), 0.0f, 50.0f, 0.0f};
      zyn::Instance& atom = bodies == AtomBodies::kFromSpheres ? multibody.AddInstance(set_.Build())
                                                               : multibody.instances.Add(600 + static_cast<uint32_t>(i));
      // The instance is placed before its body is made, because CreateBody receives the atom and
      // no separate position.
      atom.position = at;
      if (bodies == AtomBodies::kFromSpheres) {
        multibody.client.CreateBody(atom, 0, nullptr, nullptr, 0.0f);
      } else {
        zyn::CreateRigidbodyComponent(atom, nullptr)->body = MakeBox(multibody.World(), 5.0f, V(8, 8, 8), at);
      }
      atomList_.push_back(&atom);
    }
    zyn::RigidBodyFamilyView view;
    ok = zyn::ReadRigidBodyFamilyData(bytes_, &view);
    state_ = new zyn::RigidBodyObjectState(*object_, view);
    // The state is handed to the object's user data component; the scene keeps a plain pointer for
    // the tests and does not delete it.
    zyn::GetOrCreateUserDataComponent(*object_).Push(state_);
    state_->AdoptAtoms(atomList_.data(), atoms);
  }
  zyn::Instance& Object() { return *object_; }
  zyn::RigidBodyObjectState& State() { return *state_; }
  // Reads the scene's own list, so an atom can still be reached after the state has cleared its
  // entry for it.
  zyn::Instance& AtomInstance(int i) { return *atomList_[i]; }
  zyn::PhysicsBody& Body(int i) { return *zyn::FindRigidbodyComponent(atomList_[i])->body; }
  zyn::PhysicsJoint* Joint(int i) { return state_->joints[i]; }
  /// One whole world step.
  void Step() { multibody.World().Step(1.0f, false); }

  static void ObjectMessage(zyn::Instance* instance, uint32_t id, const void* data) {
    // Drops the handler's result; a test that needs to know whether a message was consumed calls
    // HandleMessage itself.
    zyn::RigidBodyObject::HandleMessage(*instance, id, data);
  }
  static uintptr_t ObjectQuery(zyn::Instance* instance, uint32_t id) { return zyn::RigidBodyObject::Query(instance, id); }

  // Declaration order matters from here on: each service is declared after the object it is
  // constructed with, so that object exists first and is destroyed after the service.
  MultibodyScene multibody;
  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), multibody.client};
  RecordingAtomParts parts;
  zyn::ScopedService<zyn::RigidBodyAtomParts> useParts{zyn::RigidBodyAtomPartsSlot(), parts};
  LineSplines splines;
  zyn::ScopedService<zyn::ObjectSplineParts> useSplines{zyn::ObjectSplinePartsSlot(), splines};
  bool ok = false;

 private:
  std::span<const std::byte> bytes_;
  CollisionSetBuilder set_;
  zyn::Instance* object_ = nullptr;
  zyn::RigidBodyObjectState* state_ = nullptr;
  std::vector<zyn::Instance*> atomList_;
};

}  // namespace test

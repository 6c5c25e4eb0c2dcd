#pragma once
// Gear items for the gear tests: a gear record written by the packer's writer into an object's
// tagged record, family-35 instances born through the family's init (optionally under a
// player or NPC holder), a carry neighbour whose carried portables and cheat bit the test
// sets, and damage services whose difficulty the test sets.
//
//   test::GearScene scene;
//   zyn::GearRecord gear = test::GearScene::Record(zyn::kGearHealthpack);
//   zyn::Instance& pack = scene.BornItem(gear, test::Holder::kPlayer);

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/damage/DamageServices.h"
#include "game/components/families/gear/GearFamily.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearKinds.h"
#include "game/components/families/gear/GearMessages.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/neighbours/CarryNeighbour.h"
#include "tests/game/components/families/FamilyFixtures.h"
#include "tools/packer/objects/items/GearRecordWriter.h"

namespace test {

class SetCarry final : public zyn::CarryNeighbour {
 public:
  zyn::Instance* CarriedPortable(zyn::Instance&, uint32_t which) override { return carried[which]; }
  void ClearCarriedObject(zyn::Instance&) override { ++carriedCleared; }
  void SetThrowTime(zyn::Instance&, float value) override { throwTime = value; }
  uint32_t PlayerFlags(zyn::Instance&) override { return playerFlags; }
  bool AimPoint(zyn::Instance&, zyn::Vector3& out) override {
    out = aimPoint;
    return hasAimPoint;
  }
  float BodyHeight(zyn::Instance&) override { return bodyHeight; }
  void PlayFeedback(zyn::Instance&, int32_t feedback, int32_t, int32_t) override { feedbacks.push_back(feedback); }
  bool UnlimitedGear() override { return cheat; }
  void SyncPortableRelease(zyn::Instance&) override { ++syncReleases; }
  void PushPortablePosition(zyn::Instance&) override { ++pushes; }
  void SkipSynchronization(zyn::Instance&) override { ++skips; }
  void PortableReleasedScript(zyn::Instance&, zyn::Instance&) override { ++scriptReleases; }
  void SendPortableThrow(zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&, const zyn::Vector3&) override {
    ++sentThrows;
  }
  void SendPortableSlide(zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&, uint32_t) override { ++sentSlides; }
  const zyn::Markup* HeldMarkup(zyn::Instance&) override { return heldMarkup; }
  uint32_t SessionClockMs() override { return sessionMs; }
  zyn::Vector3 ThrowTargetPoint(zyn::Instance*, zyn::Instance& target) override {
    zyn::Vector3 point = target.position;
    point += throwTargetOffset;
    return point;
  }
  void LayerAtNormalSpeed(zyn::Instance& holder) override { normalSpeedLayers.push_back(&holder); }
  zyn::Vector3 throwTargetOffset = {};
  std::vector<zyn::Instance*> normalSpeedLayers;
  int sentThrows = 0;
  int sentSlides = 0;
  const zyn::Markup* heldMarkup = nullptr;
  uint32_t sessionMs = 0;
  int syncReleases = 0;
  int pushes = 0;
  int skips = 0;
  int scriptReleases = 0;

  zyn::Instance* carried[2] = {};
  int carriedCleared = 0;
  float throwTime = -1.0f;
  uint32_t playerFlags = 0;
  bool hasAimPoint = false;
  zyn::Vector3 aimPoint = {};
  float bodyHeight = 100.0f;
  std::vector<int32_t> feedbacks;
  bool cheat = false;
};

class SetDifficulty final : public zyn::DamageServices {
 public:
  uint32_t GameTimeMs() override { return 0; }
  int32_t Difficulty() override { return difficulty; }
  bool CharacterHasTrait(const zyn::Instance&, uint16_t) override { return false; }
  zyn::Instance* ProjectileShooter(const zyn::Instance&) override { return nullptr; }
  bool RigidBodyPosition(const zyn::Instance&, zyn::Vector3&) override { return false; }
  bool ForwardAxis(const zyn::Instance&, zyn::Vector3&) override { return false; }
  int32_t difficulty = zyn::DamageServices::kNormal;
};

enum class Holder { kNone, kPlayer, kNpc };

/// Answers query 41 and query 1 as the test sets, and logs the messages it gets.
struct HolderAnswers {
  uintptr_t refusesHealing = 0;
  uintptr_t kindBits = 0;
  std::vector<uint32_t> messages;
  std::vector<uintptr_t> data;
};

struct GearScene {
  static constexpr uint32_t kQueryHolderKind = 1;
  static constexpr uint32_t kQueryRefusesHealing = 41;

  GearScene() { current() = this; }
  ~GearScene() { current() = nullptr; }

  /// A record of the kind with idle, detached and use animations 1, 2 and 3.
  static zyn::GearRecord Record(uint32_t kind) {
    zyn::GearRecord gear;
    gear.kind = kind;
    gear.fixedCount = 3;
    gear.countDifficulty1 = 9;
    gear.countLimit = 9;
    gear.cooldown = 10;
    gear.animSet.idle = {0, 1};
    gear.animSet.detached = {0, 2};
    gear.animSet.use = {0, 3};
    return gear;
  }

  /// The holder instance, its queries answered from `answers`.
  zyn::Instance& AddHolder(Holder kind) {
    zyn::Instance& holder = family.world.Add(nextId++, &HolderMessage, &HolderQuery);
    if (kind == Holder::kPlayer) holder.flags |= zyn::Instance::kPlayerFlag;
    return holder;
  }

  /// A gear item of the record, born through the family's init; under a new holder unless kNone.
  zyn::Instance& BornItem(const zyn::GearRecord& gear, Holder holder = Holder::kNone, const char* name = nullptr) {
    return BornRecord(packer::GearItemRecord(gear), holder, name);
  }
  /// A grapple with its launch words, born the same way.
  zyn::Instance& BornGrapple(const zyn::GrappleLaunchWords& launch, Holder holder) {
    return BornRecord(packer::GrappleItemRecord(Record(zyn::kGearGrapple), launch), holder, nullptr);
  }
  zyn::Instance& BornRecord(std::vector<uint8_t> record, Holder holder, const char* name) {
    records.push_back(std::move(record));
    auto data = std::make_unique<zyn::ObjectData>();
    data->familyRecord = records.back().data();
    data->familyRecordSize = static_cast<uint32_t>(records.back().size());
    data->name = name;
    zyn::Instance& item = family.world.Add(nextId++, &zyn::ForwardFamilyEvent, &zyn::GearFamily::Query);
    item.objectData = data.get();
    objects.push_back(std::move(data));
    if (holder != Holder::kNone) item.parent = &AddHolder(holder);
    zyn::GearFamily::Init(&item, nullptr);
    return item;
  }

  /// A named object without gear (a carried portable).
  zyn::Instance& Named(const char* name) {
    auto data = std::make_unique<zyn::ObjectData>();
    data->name = name;
    zyn::Instance& instance = family.world.Add(nextId++);
    instance.objectData = data.get();
    objects.push_back(std::move(data));
    return instance;
  }

  static zyn::GearItemState& State(zyn::Instance& item) { return *zyn::FindGearItemState(&item); }
  static uintptr_t Send(zyn::Instance& item, uint32_t id, uintptr_t argument = 0) {
    return zyn::GearItem::DispatchMessage(&item, {id, argument});
  }

  static GearScene*& current() {
    static GearScene* scene = nullptr;
    return scene;
  }
  static uintptr_t HolderQuery(zyn::Instance*, uint32_t id) {
    if (id == kQueryRefusesHealing) return current()->answers.refusesHealing;
    if (id == kQueryHolderKind) return current()->answers.kindBits;
    return 0;
  }
  static void HolderMessage(zyn::Instance*, uint32_t id, const void* data) {
    current()->answers.messages.push_back(id);
    current()->answers.data.push_back(reinterpret_cast<uintptr_t>(data));
  }

  // Declared first: the object data outlives the instances that point at it.
  std::deque<std::vector<uint8_t>> records;
  std::vector<std::unique_ptr<zyn::ObjectData>> objects;
  FamilyScene family;
  SetCarry carry;
  zyn::ScopedService<zyn::CarryNeighbour> useCarry{zyn::CarryNeighbourSlot(), carry};
  SetDifficulty damage;
  zyn::ScopedService<zyn::DamageServices> useDamage{zyn::DamageServicesSlot(), damage};
  HolderAnswers answers;
  uint32_t nextId = 500;
};

}  // namespace test

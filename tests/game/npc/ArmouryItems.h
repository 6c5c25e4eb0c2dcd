/*
 * Answers the weapon queries of an NPC from public maps that a test may change, and records what
 * it is told to do. A definition found in the sets can be handed to MakeAndEquip, which adds an
 * instance to the world and notes its origin; the later questions about that item read this note.
 * The world is held by reference and must outlive this object.
 */
#pragma once
// An armoury of NPC weapon sets for tests: weapon sets by (set, which) with the items they
// make; made items are instances of the world, remembered with the definition they came from.

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/npc/senses/NpcWeaponItems.h"
#include "tests/support/InstanceFixtures.h"

namespace test {

class ArmouryItems final : public NpcWeaponItems {
 public:
  explicit ArmouryItems(InstanceWorld& world) : world_(world) {}
  const zyn::ItemDefinition* FindItem(NpcComponent&, int32_t setId, uint32_t which) override {
    const auto found = sets.find({setId, which});
    return found != sets.end() ? found->second : nullptr;
  }
  // Definitions are compared by address, so two with equal contents still count as different. An
  // item without an entry in madeFrom is made from nothing.
  bool IsMadeFrom(const zyn::Instance& item, const zyn::ItemDefinition& definition) override {
    const auto found = madeFrom.find(item.handle.uniqueId);
    return found != madeFrom.end() && found->second == &definition;
  }
  // Only the request is kept: the item stays in the world and in madeFrom, even when removal is
  // asked.
  void PutAway(NpcComponent&, zyn::Instance& item, bool remove, float dropSpeed) override {
    putAway.push_back({item.handle.uniqueId, remove, dropSpeed});
  }
  zyn::Instance* MakeAndEquip(NpcComponent&, const zyn::ItemDefinition& definition, uint32_t slot) override {
    zyn::Instance& item = world_.Add(nextId_++);
    madeFrom[item.handle.uniqueId] = &definition;
    made.push_back({&definition, slot});
    return &item;
  }
  bool IsRangedWeapon(const zyn::Instance& item) override { return IsMadeFrom(item, rifle); }
  // The bone is written only when the weapon has an entry; otherwise the caller's value is left as
  // it was.
  bool AttachPointFor(NpcComponent&, int32_t weaponId, int32_t* bone) override {
    const auto found = attachPoints.find(weaponId);
    if (found == attachPoints.end()) return false;
    *bone = found->second;
    return true;
  }

  bool IsLoading(NpcComponent&, int32_t setId, uint32_t which) override { return loading.count({setId, which}) != 0; }

  struct PutAwayItem {
    uint32_t item;
    bool remove;
    float dropSpeed;
  };

  zyn::ItemDefinition rifle{};
  zyn::ItemDefinition sword{};
  zyn::ItemDefinition shield{};
  // The sets point at this object's own definitions, so a copy of it would still name those of the
  // first.
  std::map<std::pair<int32_t, uint32_t>, const zyn::ItemDefinition*> sets = {
      {{0, kNpcPrimaryWeapon}, &rifle}, {{1, kNpcPrimaryWeapon}, &sword}, {{0, kNpcSecondaryWeapon}, &shield}};
  std::map<uint32_t, const zyn::ItemDefinition*> madeFrom;
  std::vector<std::pair<const zyn::ItemDefinition*, uint32_t>> made;
  std::vector<PutAwayItem> putAway;
  std::map<int32_t, int32_t> attachPoints;  ///< weapon id -> bone
  std::set<std::pair<int32_t, uint32_t>> loading;  ///< weapons on their way

 private:
  InstanceWorld& world_;
  // Made items are numbered from 500 upwards, so a test's own instances need ids that do not meet
  // these.
  uint32_t nextId_ = 500;
};

}  // namespace test

// The seize placement over mutated object data: the packer's melee writer lays out seize moves
// whose placements use every anchor kind, offset frame, facing mode, height kind and mode,
// ground alignment, the drop and both correction lists (and a move without placement, and a
// finisher's placement); this is placed as the attacker's object data and the input's
// (offset, word) pairs are written over it (a word with the top bit set becomes an address
// inside it), so anchors, symbols, angles, times and rates take any value and the element
// lists point anywhere with any count. Each move is then set up for a pair, placed for a few
// frames, dropped and straightened as the detach does, and placed again with one character;
// the finisher's placement is applied and stepped. No crash, no hang, no read outside.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "fuzz/MutatedObjectData.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/seize/SeizeDetach.h"
#include "game/player/melee/seize/SeizeGround.h"
#include "game/player/melee/seize/SeizePlacement.h"
#include "game/player/melee/seize/SeizeRecords.h"
#include "game/player/melee/seize/SeizeStandPlacement.h"
#include "game/player/services/objects/FamilyElements.h"
#include "tools/packer/objects/combat/MeleeAttackWriter.h"

namespace {

constexpr int kFramesPlaced = 3;

/// Eight elements, some spread-kind, some flagged, one inactive.
class FuzzFamilies final : public zyn::FamilyElements {
 public:
  bool Element(zyn::Instance&, int32_t index, zyn::FamilyElement* out) override {
    if (index < 0 || index >= 8) return false;
    const float f = static_cast<float>(index);
    *out = {{f * 10.0f, -f, 0.5f * f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {f * 10.0f + posed.x, 2.0f, f, 0.0f},
            index % 3 == 0 ? zyn::FamilyElement::kSpreadKind : 1, static_cast<uint8_t>(index != 5),
            static_cast<uint8_t>(index & 1)};
    return true;
  }
  void Pose(zyn::Instance&, const zyn::Vector3& position, const zyn::Quaternion&) override { posed = position; }
  zyn::Vector3 posed = {};
};

zyn::SeizePlacementSide Side(uint32_t anchor, int32_t facingMode, int32_t facingTarget, uint32_t heightKind,
                             uint32_t heightMode) {
  zyn::SeizePlacementSide side{};
  side.mode = 2;
  side.positionSymbol = 901;
  side.rotationSymbol = 902;
  side.timeSymbol = 903;
  side.waitSymbol = 904;
  side.idSymbol = 905;
  side.alignmentSymbol = 906;
  side.anchorKind = anchor;
  side.offsetUsed = 1;
  side.offset[0] = 10;
  side.offset[2] = -5;
  side.facingMode = facingMode;
  side.facingTargetKind = facingTarget;
  side.facingElement = 2;
  side.facingAngle = 45.0f;
  side.placementTime = 0.5f;
  side.heightKind = heightKind;
  side.heightMode = heightMode;
  side.floatDuration = 10.0f;
  side.straightenRate = 3.0f;
  return side;
}

packer::ByteLayout SamplePlacements(uint32_t* moveCount) {
  packer::SeizePlacementSource grounded;
  grounded.record.attacker = Side(6, 0, 2, 4, 2);  // the defender placed first
  grounded.record.attacker.groundAlign = 1;
  grounded.record.attacker.mode = 1;
  grounded.record.attacker.event = 77;
  grounded.record.defender = Side(2, 1, 1, 5, 1);
  grounded.record.defender.anchorParameter[0] = 3;
  grounded.record.defender.groundAlign = 1;
  grounded.record.defender.dropAtDetach = 1;
  grounded.record.correctionReference = 1;
  grounded.spreadElements = {0, 1, 2, 3, 6};
  grounded.nearestElements = {3, 4, 7, 9};
  packer::SeizePlacementSource linked;
  linked.record.attacker = Side(3, 1, 3, 2, 0);
  linked.record.attacker.offsetFrame = 1;
  linked.record.attacker.idUsed = 1;
  linked.record.defender = Side(4, 2, 0, 6, 2);
  linked.record.defender.mode = 0;
  linked.record.defender.reverseFacing = 1;
  linked.record.defender.horizontalFacing = 1;
  linked.record.defender.anchorParameter[0] = 1;
  linked.spreadElements = {1};
  packer::SeizePlacementSource segments;
  segments.record.attacker = Side(5, 0, 7, 1, 1);
  segments.record.attacker.offsetFrame = 2;
  segments.record.defender = Side(7, 1, 6, 3, 0);

  packer::SeizeMoveSource withGround;
  withGround.placement = grounded;
  packer::SeizeMoveSource withLinked;
  withLinked.placement = linked;
  packer::SeizeMoveSource standing;
  standing.record.standDistance = 40.0f;
  standing.record.meterMaximum = 100.0f;
  packer::MeleeAttackSource finisher = packer::MeleeLeaf(10.0f, 0.0f, 200.0f);
  finisher.placement = segments;
  packer::ByteLayout layout;
  packer::AppendMeleeTables(layout, {finisher}, {withGround, withLinked, standing});
  *moveCount = 3;
  return layout;
}

struct FuzzWorld {
  FuzzWorld() : useFamilies(zyn::FamilyElementsSlot(), families) {
    zyn::InitEventSystem();  // the placement event goes out through it
    zyn::InitInstanceArray();
    attacker = zyn::AllocateInstance();
    defender = zyn::AllocateInstance();
    linked = zyn::AllocateInstance();
    layout = SamplePlacements(&moveCount);
  }
  /// The pair and the linked instance where every run starts.
  void Reset() {
    attacker->position = {0.0f, 0.0f, 0.0f, 0.0f};
    defender->position = {100.0f, 0.0f, 5.0f, 0.0f};
    linked->position = {0.0f, 500.0f, 0.0f, 0.0f};
    attacker->rotation = {0.1f, -0.2f, 1.0f, zyn::kEulerOrderDefault};
    defender->rotation = {0.0f, 0.3f, -1.0f, zyn::kEulerOrderDefault};
  }
  FuzzFamilies families;
  zyn::ScopedService<zyn::FamilyElements> useFamilies;
  zyn::Instance* attacker;
  zyn::Instance* defender;
  zyn::Instance* linked;
  packer::ByteLayout layout;
  uint32_t moveCount = 0;
};

FuzzWorld& World() {
  static FuzzWorld world;
  return world;
}

/// A placement set up, stepped, then ended as the detach ends it.
void PlaceAndDetach(FuzzWorld& w, const zyn::SeizePlacement* placement) {
  for (int frame = 0; frame < kFramesPlaced; ++frame) {
    zyn::ApplySeizePlacement(w.attacker, w.defender, placement, false, w.linked);
  }
  if (placement == nullptr) return;
  zyn::DropToGroundAfterSeize(w.defender, nullptr, &placement->defender);
  zyn::DropToGroundAfterSeize(w.attacker, w.defender, &placement->attacker);
  zyn::StraightenInstance(w.attacker, placement->attacker.straightenRate);
  zyn::StraightenInstance(w.defender, 0.0f);
  zyn::ApplySeizePlacement(w.attacker, nullptr, placement, true, nullptr);
  zyn::ApplySeizePlacement(nullptr, w.defender, placement, true, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& world = World();
  {
    const fuzz::MutatedObjectData placed(*world.attacker, world.layout, data, size);
    const uint8_t* section = placed.Section();
    const zyn::MeleeData melee = zyn::MeleeData::Of(world.attacker);
    const auto* moves = reinterpret_cast<const zyn::SeizeMove*>(section + sizeof(zyn::MeleeAttack));
    for (uint32_t i = 0; i < world.moveCount; ++i) {
      world.Reset();
      zyn::SeizeSession session;
      session.move = &moves[i];
      session.meter = 50.0f;
      session.linked = zyn::HandleOf(world.linked);
      zyn::SetupSeizePlacement(world.attacker, world.defender, &session);
      PlaceAndDetach(world, melee.Record(moves[i].placement.Get()));
    }
    world.Reset();
    const auto* finisher = reinterpret_cast<const zyn::MeleeAttack*>(section);
    const auto* placement = melee.Record(static_cast<const zyn::SeizePlacement*>(finisher->seizePlacement.Get()));
    zyn::ApplySeizePlacement(world.attacker, world.defender, placement, true, nullptr);
    PlaceAndDetach(world, placement);
  }
  // The frame's pump: queued placement events go out, as the game sends them each frame.
  zyn::GetEventManager()->ProcessQueued();
  return 0;
}

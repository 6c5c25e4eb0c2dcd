// The node that finds the battle conductor's NPC nearest to (or farthest from) an instance or
// a point: hostile, friendly or of any relation, within distance limits, optionally aware of
// the reference, in its sight, of an object id, and not marked by an instance variable.
//
//   13 AGBattleConductor_GetClosestEnemy

#include <cmath>
#include <cstdint>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/player/senses/SenseWorld.h"

namespace zyn::nodes {
namespace {

/// Inputs 0, 1, 2 find the closest hostile, friend or any; 5 the farthest hostile. The
/// reference is the point of input 6 when it is connected, else the instance of input 3.
/// Outputs: 0 the intro id found, 1 its distance, 2 nothing found.
class AGBattleConductor_GetClosestEnemy final : public ActionGraphNode {
 public:
  // The last field read is the flag at byte 52, so the record must hold 53 bytes.
  static constexpr uint32_t kDataBytes = 53;
  static constexpr uint32_t kHostile = 0, kFriendly = 1, kAny = 2, kReference = 3, kGroup = 4, kFarthest = 5,
                            kPoint = 6, kExcluding = 7;
  // Bits 0, 1, 2 and 5, which makes 39; an activation that wrote none of these inputs starts no
  // search.
  static constexpr uint32_t kFindInputs = (1u << kHostile) | (1u << kFriendly) | (1u << kAny) | (1u << kFarthest);

  AGBattleConductor_GetClosestEnemy(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 8, 3),
        needsSight_(Flag(data, 32)),
        needsAwareness_(Flag(data, 33)),
        needsObjectId_(Flag(data, 44)),
        objectId_(Read<uint16_t>(data, 46)),
        scriptType_(Read<uint32_t>(data, 48)),
        checkType_(Flag(data, 52)),
        farthestLimit_(Read<float>(data, 36)),
        nearestLimit_(Read<float>(data, 40)) {
    BindSignalInput(kHostile);
    BindSignalInput(kFriendly);
    BindSignalInput(kAny);
    reference_.Bind(*this, kReference, Read<uint32_t>(data, 4));
    BindIntInput(kGroup, &group_, Read<int32_t>(data, 8));
    BindSignalInput(kFarthest);
    BindVectorInput(kPoint, point_, Read<float>(data, 16), Read<float>(data, 20), Read<float>(data, 24));
    // A text reference that does not lie in the block arrives as empty text, which turns the
    // exclusion test off.
    BindStringInput(kExcluding, &excluding_, DataText(graph, data, 28));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // Runs before the early return, so an id written without a find input still drops the old
    // handle and the next search resolves the new instance.
    reference_.Refresh(*this);
    if (reason != kActivateInputWritten || (writtenInputs & kFindInputs) == 0) return;
    // When several find inputs are written together, farthest decides the ordering, any switches
    // the relation test off, and hostile wins over friendly.
    const bool farthest = Written(*this, kFarthest);
    const bool any = Written(*this, kAny);
    const bool hostile = Written(*this, kHostile) || farthest;

    const Instance* reference = nullptr;
    Vector3 from = {point_[0], point_[1], point_[2], 0.0f};
    // With a connected point, the reference stays null, so the relation, awareness and sight tests
    // are all skipped and only the position counts.
    if (!inputs[kPoint].IsConnected()) {
      reference = reference_.Get(*this);
      // An unresolved reference ends the activation without firing an output, unlike a search that
      // finds nobody, which fires output 2.
      if (reference == nullptr) return;
      from = reference->position;
      if (const NpcComponent* npc = GetInstanceNpcComponent(reference))
        reference = npc->instance;
      else if ((reference->flags & Instance::kPlayerFlag) == 0)
        reference = nullptr;  // a plain instance is only a point
    }
    const BattleConductor& conductor = BattleConductor::Get();
    if (conductor.GetNumIndividuals() == 0) {
      Signal(*this, 2);
      return;
    }
    // Distances are compared squared. A closest search starts at the far limit, so only nearer
    // candidates pass; a farthest search starts at 0 and does not apply that limit. With limits 20
    // and 5, best starts at 400 and smallest is 25: a candidate at 12 (144) is taken, and a later
    // one at 15 (225) is refused. A farthest search takes the 144 and then replaces it with the
    // 225.
    float best = farthest ? 0.0f : farthestLimit_ * farthestLimit_;
    const float smallest = nearestLimit_ * nearestLimit_;
    const Instance* found = nullptr;
    const char* excluding = excluding_ != nullptr && excluding_->Text() != nullptr ? excluding_->Text() : "";
    for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
      Instance* candidate = conductor.GetIndividualAt(i);
      if (candidate == nullptr || candidate == reference) continue;
      if (reference != nullptr && !any && !RelationFits(*reference, *candidate, hostile)) continue;
      if (needsObjectId_ && !candidate->MatchesObjectID(objectId_, scriptType_, checkType_)) continue;
      // A candidate whose variable of this name reads true is left out; empty text skips the
      // lookup.
      if (excluding[0] != '\0' && VariableRef::MakeInstanceVariable(*candidate, excluding).GetBool()) continue;
      NpcComponent* npc = GetInstanceNpcComponent(candidate);
      if (npc == nullptr || npc->dead || !GroupMatches(group_, *npc)) continue;
      const float dx = candidate->position.x - from.x, dy = candidate->position.y - from.y,
                  dz = candidate->position.z - from.z;
      const float d = dx * dx + dy * dy + dz * dz;
      // Both comparisons also refuse equality, so on a tie the earlier individual stays, and one
      // exactly at the near limit is dropped.
      if ((farthest ? d <= best : d >= best) || d <= smallest) continue;
      // Tested last, so the sight query runs only for a candidate that would become the new best;
      // one that fails leaves best unchanged and does not hide others.
      if (reference != nullptr && !SensesFit(*npc, *reference, *candidate)) continue;
      best = d;
      found = candidate;
    }
    if (found == nullptr) {
      Signal(*this, 2);
      return;
    }
    SendUnsigned(*this, 0, found->uniqueId);
    // The root is taken once, for the winner: a best of 144 is sent as 12.
    SendFloat(*this, 1, std::sqrt(best));
  }

 private:
  static bool RelationFits(const Instance& reference, const Instance& candidate, bool hostile) {
    SenseWorld& world = GetSenseWorld();
    const int32_t mine = AllianceOf(&reference), theirs = AllianceOf(&candidate);
    return hostile ? world.AreAlliancesHostile(mine, theirs) : world.AreAlliancesFriendly(mine, theirs);
  }
  bool SensesFit(NpcComponent& npc, const Instance& reference, Instance& candidate) const {
    // Awareness is the candidate's own: its senses must hold an entry for the reference, not the
    // other way round.
    if (needsAwareness_ && npc.senses.FindEntry(&reference, 0, 0) == nullptr) return false;
    if (!needsSight_) return true;
    NpcSightQuery sight;
    sight.Init(const_cast<Instance*>(&reference), &candidate);
    return sight.Test(nullptr);
  }

  InstanceInput reference_;
  // A negative group matches every NPC; the record's value replaces this default when the input is
  // bound.
  int32_t group_ = -1;
  float point_[4] = {};
  AGRCString* excluding_ = nullptr;
  bool needsSight_ = false;
  bool needsAwareness_ = false;
  bool needsObjectId_ = false;
  uint16_t objectId_ = 0;
  uint32_t scriptType_ = 0;
  bool checkType_ = false;
  float farthestLimit_ = 0.0f;
  float nearestLimit_ = 0.0f;
};

// Initialising this constant is what registers the node; its value is the type id.
const int32_t kClosestEnemyNode = Add<AGBattleConductor_GetClosestEnemy>(13);

}  // namespace
}  // namespace zyn::nodes

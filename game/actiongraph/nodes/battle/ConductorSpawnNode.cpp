// The battle conductor's wave spawn: NPCs of a chosen spawn type at a chosen (or the best)
// spawn point, or near a target, each sent once, and what becomes of them reported frame by
// frame: killed, despawning, gone, and hurt below a health share.
//
//   3 AGBattleConductor_Spawn

#include <cstdint>
#include <memory>

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"
#include "game/actiongraph/nodes/npc/NpcStatusListener.h"
#include "game/net/session/NetManagerBase.h"
#include "game/npc/InstanceHandleList.h"
#include "game/npc/NpcSmallQueries.h"
#include "game/npc/NpcStatusEvent.h"

namespace zyn::nodes {
namespace {

/// Input 0 spawns; outputs 0 to 4 send the spawned NPCs and what becomes of them.
class AGBattleConductor_Spawn final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 60;
  // Track stops at this many live handles. With 6 tracked and 4 NPCs made, only the first 2 get a
  // slot; the others exist but get no awareness, health flag or reports.
  static constexpr uint32_t kMostTracked = 8;
  static constexpr uint32_t kMostDamaged = 8;
  static constexpr uint32_t kMostAlternatives = 32;
  /// Room for what one spawn makes; beyond it the NPCs are made but not tracked.
  static constexpr uint32_t kSpawnRoom = 32;
  /// The health component's flag bit a spawn sets from byte +25.
  static constexpr uint32_t kSpawnHealthFlag = 0x1;
  // These are values of status.code, while the constants below are output indices. The two sets
  // are not interchangeable: damage arrives as code 6 but leaves on output 4.
  static constexpr int32_t kKilled = 1, kDespawning = 2, kGone = 3, kDamaged = 6;
  static constexpr uint32_t kSpawned = 0, kKilledOut = 1, kDespawningOut = 2, kGoneOut = 3, kDamagedOut = 4;

  AGBattleConductor_Spawn(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 5),
        awareOfPlayer_(Flag(data, 24)),
        healthFlag_(Flag(data, 25)),
        damageShare_(Read<float>(data, 28)),
        points_(ReferencedArray<SpawnPointEntry>(graph, data, 32, 36)),
        defaultType_(ReferencedSpawnList(graph, data, 48)),
        options_(ReadSpawnOptions(data, 52)),
        listener_(std::make_unique<NpcStatusListener>(kNpcStatusEvent,
                                                     [this](const NpcStatusPayload& s) { OnStatus(s); })) {
    BindSignalInput(0);
    BindIntInput(1, &group_, Read<int32_t>(data, 4));
    BindIntInput(2, &pointIndex_, Read<int32_t>(data, 8));
    BindIntInput(3, &typeIndex_, Read<int32_t>(data, 12));
    BindIntInput(4, &maxCount_, Read<int32_t>(data, 16));
    target_.Bind(*this, 5, Read<uint32_t>(data, 20));
    // Resolved here because the bounds checks need the block under construction; later spawns use
    // just the stored pointers.
    ReadAlternatives(graph, data);
  }

  // The reason picks the work: an update gives out one queued report, a deferred activation sends
  // one more spawned id, and input 0 spawns. A network client refreshes the target and does
  // nothing else.
  void Activate(uint32_t reason, uintptr_t) override {
    target_.Refresh(*this);
    if (NetManagerBase::IsClient()) return;
    if (reason == kActivateUpdate) {
      GiveOutOne();
    } else if (reason == kActivateDeferred) {
      SendNextSpawned();
    } else if (Fired(*this, reason, 0)) {
      // Pruning comes first, as it frees slots for the new NPCs and makes the count below a valid
      // start index. With 3 tracked and 1 stale, before is 2; three new NPCs raise the count to 5,
      // and indices 2, 3 and 4 are sent one per activation.
      DropStaleTracked();
      const uint32_t before = tracked_.count;
      Spawn();
      // The count does not grow when nothing was made, when the queue was full, or when the NPC
      // was made near the target, whose id Spawn has already sent.
      if (tracked_.count > before) {
        next_ = before;
        SendNextSpawned();
      }
    }
  }

 private:
  void ReadAlternatives(const ActionGraphInstance& graph, const uint8_t* data) {
    const DataSpan<uint32_t> words = ReferencedArray<uint32_t>(graph, data, 40, 44);
    alternativeCount_ = Read<uint32_t>(data, 40);
    // An empty span forces the count to zero, so the loop never reads its items and ChooseType
    // uses the default type.
    if (words.count == 0) alternativeCount_ = 0;
    if (alternativeCount_ > kMostAlternatives) alternativeCount_ = kMostAlternatives;
    // Each word points at a word that points at the spawn type; a missing one stays null and
    // falls back to the default type.
    for (uint32_t i = 0; i < alternativeCount_; ++i) alternatives_[i] = SecondLevel(graph, words.items[i]);
  }
  static const SpawnList* SecondLevel(const ActionGraphInstance& graph, uint32_t word) {
    const auto* inner = Ptr32<const uint8_t>::FromWord(word).Get();
    // The inner word must lie wholly inside the graph's block before it is read; otherwise the
    // slot stays null.
    return inner != nullptr && graph.blockUnderConstruction.HoldsRecord(inner, sizeof(uint32_t))
               ? ReferencedSpawnList(graph, inner, 0)
               : nullptr;
  }

  /// The spawn type: by input 3 (negative: at random) among the alternatives, a missing one
  /// the default; without alternatives the default. Null ends the spawn.
  const SpawnList* ChooseType() const {
    if (alternativeCount_ == 0) return defaultType_;
    // With 3 alternatives, -1 draws at random, 1 takes the second, and 5 fails the range test
    // below, so nothing spawns.
    const uint32_t index = typeIndex_ < 0 ? RandomBelow(alternativeCount_) : static_cast<uint32_t>(typeIndex_);
    if (index >= alternativeCount_) return nullptr;
    return alternatives_[index] != nullptr ? alternatives_[index] : defaultType_;
  }

  /// The entry to spawn at, or -1: a valid input 2 names it; a single entry is taken as it is;
  /// else, walked once from a random entry, the first usable point (with a target, the usable
  /// one nearest the target).
  int32_t ChoosePoint(const Instance* target) const {
    const auto count = static_cast<int32_t>(points_.count);
    // An index past the end does not fall back to the search: with 4 entries, 4 gives -1 and the
    // spawn ends. Neither a named entry nor a single one is tested for being free.
    if (pointIndex_ >= 0) return pointIndex_ < count ? pointIndex_ : -1;
    if (count == 1) return 0;
    const uint32_t start = RandomBelow(points_.count);
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (uint32_t k = 0; k < points_.count; ++k) {
      // Wrapping visits each entry once: from start 2 of 4 the order is 2, 3, 0, 1.
      const auto i = static_cast<int32_t>((start + k) % points_.count);
      UseRecord* point = FindSpawnPoint(points_.items[i]);
      if (point == nullptr) continue;
      if (target == nullptr) {
        if (BattleConductor::IsSpawnPointFree(*point)) return i;
        continue;
      }
      SpawnSlot* slot = nullptr;
      if (!SpawnMarkupAccepts(point, target->position, BattleConductor::NearInstanceSpawnWindows(), kNoSpawnKey, false,
                              &slot))
        continue;
      const Vector3 at = SpawnMarkupPosition(*point);
      const float dx = at.x - target->position.x, dy = at.y - target->position.y, dz = at.z - target->position.z;
      // The squared distance is enough for comparing. On a tie the strict test keeps the entry
      // visited first, so the random start decides.
      const float distance = dx * dx + dy * dy + dz * dz;
      if (best < 0 || distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    return best;
  }

  // Points take precedence over the target: with any points listed, the target only guides the
  // choice among them, and a failed choice does not fall back to spawning near it.
  void Spawn() {
    const SpawnList* type = ChooseType();
    if (type == nullptr) return;
    Instance* target = target_.GetIfSet(*this);
    BattleConductor& conductor = BattleConductor::Get();
    if (points_.count > 0) {
      const int32_t chosen = ChoosePoint(target);
      if (chosen < 0) return;
      const SpawnPointEntry& entry = points_.items[chosen];
      // Looked up again because a named or single entry reaches this line without having been
      // resolved.
      UseRecord* point = FindSpawnPoint(entry);
      if (point == nullptr) return;
      InstanceHandle made[kSpawnRoom];
      SpawnedHandles out = {made, kSpawnRoom};
      conductor.SpawnAtPoint(*point, *type, entry.unitId, maxCount_, &out, group_, options_.activate, options_.first,
                             options_.second);
      for (uint32_t i = 0; i < out.count; ++i) Track(GetInstance(made[i]));
    } else if (target != nullptr) {
      const Instance* npc =
          conductor.SpawnNearInstance(*target, *type, BattleConductor::NearInstanceSpawnWindows(), kWholeSpawnList,
                                      nullptr, group_, options_.activate, options_.first, options_.second);
      // This NPC is not tracked, so its id goes out at once and OnStatus ignores its later events.
      if (npc != nullptr) SendUnsigned(*this, kSpawned, npc->uniqueId);
    }
  }

  void Track(Instance* spawned) {
    if (spawned == nullptr || tracked_.Full()) return;
    NpcComponent* npc = GetInstanceNpcComponent(spawned);
    Instance* instance = npc != nullptr ? npc->instance : spawned;
    tracked_.Push(instance->handle);
    if (npc != nullptr && awareOfPlayer_) AddOrRemoveLocalPlayer(npc->levelOrders.forcedAwareness, true);
    if (HealthComponent* health = FindHealthComponent(instance))
      health->flagWord = healthFlag_ ? health->flagWord | kSpawnHealthFlag : health->flagWord & ~kSpawnHealthFlag;
  }

  // Catches NPCs whose handle no longer resolves although no gone status removed them, and counts
  // each as gone. The index stays put after a removal because the next handle moves into that
  // place.
  void DropStaleTracked() {
    uint32_t i = 0;
    while (i < tracked_.count) {
      if (GetInstance(tracked_.items[i]) != nullptr) {
        ++i;
        continue;
      }
      tracked_.RemoveAt(i);
      ++gone_;
      StartUpdates();
    }
  }

  void SendNextSpawned() {
    // The list can shrink between two deferred activations, so the index is checked again.
    if (next_ >= tracked_.count) return;
    const Instance* npc = GetInstance(tracked_.items[next_++]);
    if (npc != nullptr) SendUnsigned(*this, kSpawned, npc->uniqueId);
    if (next_ < tracked_.count) RequestDeferred();
  }

  // Only records the event; GiveOutOne sends it on a later update. The tracked count serves as the
  // "not found" index, which drops events of NPCs this node did not spawn.
  void OnStatus(const NpcStatusPayload& status) {
    if (NetManagerBase::IsClient()) return;
    uint32_t at = tracked_.count;
    for (uint32_t i = 0; i < tracked_.count; ++i)
      if (tracked_.items[i] == status.npc) at = i;
    if (at == tracked_.count) return;
    switch (status.code) {
      // A killed or despawning NPC stays tracked, so its gone status can still be matched later.
      case kKilled: ++killed_; break;
      case kDespawning: ++despawning_; break;
      case kGone:
        ++gone_;
        tracked_.RemoveAt(at);
        if (next_ > tracked_.count) next_ = tracked_.count;
        break;
      case kDamaged: {
        const Instance* npc = GetInstance(status.npc);
        // An NPC waits in this queue at most once, but can enter again after its id has been given
        // out. Returning here leaves updates as they are.
        if (damaged_.Full() || damaged_.Holds(status.npc) || npc == nullptr ||
            !SecondaryHealthAtLeast(*npc, damageShare_))
          return;
        damaged_.Push(status.npc);
        break;
      }
      default: return;
    }
    StartUpdates();
  }

  // Sends at most one report per update, in fixed order. With 2 killed and 1 gone, three updates
  // send killed, killed, gone, and the third also stops the updates.
  void GiveOutOne() {
    if (killed_ > 0) {
      --killed_;
      SendBool(*this, kKilledOut, true);
    } else if (despawning_ > 0) {
      --despawning_;
      SendBool(*this, kDespawningOut, true);
    } else if (gone_ > 0) {
      --gone_;
      SendBool(*this, kGoneOut, true);
    } else if (damaged_.count > 0) {
      // The handle is used up even when it no longer resolves; that update then sends nothing.
      if (const Instance* npc = GetInstance(damaged_.PopBack())) SendUnsigned(*this, kDamagedOut, npc->uniqueId);
    }
    if (killed_ == 0 && despawning_ == 0 && gone_ == 0 && damaged_.count == 0) StopUpdates();
  }

  int32_t group_ = 0;
  int32_t pointIndex_ = -1;
  int32_t typeIndex_ = -1;
  int32_t maxCount_ = -1;
  InstanceInput target_;
  bool awareOfPlayer_ = false;
  bool healthFlag_ = false;
  float damageShare_ = 0.0f;
  DataSpan<SpawnPointEntry> points_;
  const SpawnList* defaultType_ = nullptr;
  uint32_t alternativeCount_ = 0;
  const SpawnList* alternatives_[kMostAlternatives] = {};
  SpawnOptions options_;
  HandleQueue<kMostTracked> tracked_;
  HandleQueue<kMostDamaged> damaged_;
  uint32_t next_ = 0;
  // Plain counts suffice for these three, since their outputs send true and no id.
  uint32_t killed_ = 0;
  uint32_t despawning_ = 0;
  uint32_t gone_ = 0;
  // Declared last, so it is built after the members its callback touches and destroyed before
  // them. The callback holds this node's address.
  std::unique_ptr<NpcStatusListener> listener_;
};

// Initialising this constant is what runs Add, so the node's tie to number 3 rests on this line.
const int32_t kConductorSpawnNode = Add<AGBattleConductor_Spawn>(3);

}  // namespace
}  // namespace zyn::nodes

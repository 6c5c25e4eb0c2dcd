// The battle conductor's status node: the NPC status reports of the conductor's fights turned
// into outputs, one report a frame, and the fight's intensity peak and fall at once.
//
//   2 AGBattleConductor_Status

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"
#include "game/actiongraph/nodes/npc/NpcStatusListener.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcSmallQueries.h"
#include "game/npc/NpcStatusEvent.h"

namespace zyn::nodes {
namespace {

/// Hears the NpcStatusEvents sent without an instance: the reports about the whole fight
/// (its intensity), which no any-instance listener hears.
class FightReportListener final : public EventListener {
 public:
  explicit FightReportListener(NpcStatusListener::Handler handler)
      : EventListener(kNpcStatusEvent, static_cast<const Instance*>(nullptr), nullptr, 0, 0, kRegistered | kImmediate),
        handler_(std::move(handler)) {}
  void HandleEvent(EventId, Msg* msg) override {
    const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
    if (payload != nullptr) handler_(*static_cast<const NpcStatusPayload*>(payload));
  }

 private:
  NpcStatusListener::Handler handler_;
};

/// Inputs 0 and 1 enable and disable it; input 2 filters by group. Outputs: 0 code 0, 1 a
/// hurt NPC (code 6 at or above the data +12 health share), 2 to 5 counts of codes 1, 2, 17
/// and 3, 6 a loud stimulus's source (4), 7 code 10, 8 a new target (9) by intro id; 9 and 10
/// the intensity's fall (12) and peak (13).
class AGBattleConductor_Status final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 17;
  static constexpr uint32_t kListRoom = 8;
  static constexpr uint32_t kLists = 5, kCounters = 4;
  /// Where each status code goes: a list (A to E), a counter, or straight out.
  static constexpr uint32_t kListA = 0, kListB = 1, kListC = 2, kListD = 3, kListE = 4;
  static constexpr uint32_t kCalmedOut = 9, kPeakOut = 10;

  AGBattleConductor_Status(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 11),
        enabled_(Flag(data, 8)),
        damageShare_(Read<float>(data, 12)),
        skipFlagged_(Flag(data, 16)),
        listener_(std::make_unique<NpcStatusListener>(kNpcStatusEvent,
                                                     [this](const NpcStatusPayload& s) { OnStatus(s); })),
        fightListener_(std::make_unique<FightReportListener>([this](const NpcStatusPayload& s) { OnFight(s); })) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindIntInput(2, &group_, Read<int32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) {
      if (Written(*this, 0)) enabled_ = true;
      if (Written(*this, 1)) enabled_ = false;
    } else if (reason == kActivateUpdate) {
      GiveOutOne();
      if (Empty()) StopUpdates();
    }
  }

 private:
  static constexpr int32_t kCodeListed = 0, kCodeKilled = 1, kCodeDespawning = 2, kCodeGone = 3, kCodeLoud = 4,
                           kCodeDamaged = 6, kCodeNewTarget = 9, kCodeTen = 10, kCodeCalmed = 12, kCodePeak = 13,
                           kCodeRemoving = 17;
  /// The outputs of the lists, then of the counters (in giving-out order).
  static constexpr uint32_t kListOutputs[kLists] = {0, 1, 6, 7, 8};
  static constexpr uint32_t kCounterOutputs[kCounters] = {2, 3, 4, 5};

  /// The fight's intensity is reported without an NPC: it concerns the whole fight.
  void OnFight(const NpcStatusPayload& status) {
    if (enabled_ && (status.code == kCodeCalmed || status.code == kCodePeak))
      SendBool(*this, status.code == kCodeCalmed ? kCalmedOut : kPeakOut, true);
  }

  void OnStatus(const NpcStatusPayload& status) {
    if (!enabled_) return;
    const Instance* instance = GetInstance(status.npc);
    const NpcComponent* npc = GetInstanceNpcComponent(instance);
    if (npc == nullptr) return;
    if (skipFlagged_ && npc->npcData != nullptr && npc->npcData->LeftOutOfCounts()) return;
    if (group_ >= 0 && npc->spawnGroupId != group_) return;
    switch (status.code) {
      case kCodeListed: lists_[kListA].Push(status.npc); break;
      case kCodeDamaged:
        if (lists_[kListB].Full() || lists_[kListB].Holds(status.npc) || !SecondaryHealthAtLeast(*instance, damageShare_))
          return;
        lists_[kListB].Push(status.npc);
        break;
      case kCodeKilled: ++counters_[0]; break;
      case kCodeDespawning: ++counters_[1]; break;
      case kCodeRemoving: ++counters_[2]; break;
      case kCodeGone: ++counters_[3]; break;
      case kCodeLoud: PushOnce(lists_[kListC], status.npc); break;
      case kCodeTen: PushOnce(lists_[kListD], status.npc); break;
      case kCodeNewTarget: lists_[kListE].Push(status.npc); break;
      default: return;
    }
    StartUpdates();
  }
  static void PushOnce(HandleQueue<kListRoom>& list, InstanceHandle handle) {
    if (!list.Holds(handle)) list.Push(handle);
  }

  /// The first non-empty queue in the order A, B, the four counters, C, D, E gives one item.
  void GiveOutOne() {
    for (uint32_t list : {kListA, kListB}) {
      if (GiveFromList(list)) return;
    }
    for (uint32_t c = 0; c < kCounters; ++c)
      if (counters_[c] > 0) {
        --counters_[c];
        SendBool(*this, kCounterOutputs[c], true);
        return;
      }
    for (uint32_t list : {kListC, kListD, kListE}) {
      if (GiveFromList(list)) return;
    }
  }
  bool GiveFromList(uint32_t list) {
    if (lists_[list].count == 0) return false;
    if (const Instance* npc = GetInstance(lists_[list].PopBack())) SendUnsigned(*this, kListOutputs[list], npc->uniqueId);
    return true;
  }
  bool Empty() const {
    for (const HandleQueue<kListRoom>& list : lists_)
      if (list.count != 0) return false;
    for (uint32_t counter : counters_)
      if (counter != 0) return false;
    return true;
  }

  bool enabled_ = false;
  int32_t group_ = -1;
  float damageShare_ = 0.0f;
  bool skipFlagged_ = false;
  HandleQueue<kListRoom> lists_[kLists];
  uint32_t counters_[kCounters] = {};
  std::unique_ptr<NpcStatusListener> listener_;
  std::unique_ptr<FightReportListener> fightListener_;
};

const int32_t kConductorStatusNode = Add<AGBattleConductor_Status>(2);

}  // namespace
}  // namespace zyn::nodes

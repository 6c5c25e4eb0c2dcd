// The nodes by which level logic alarms NPCs: a threat sent to one NPC or broadcast to those
// within its radius, and an NPC's call for help against an instance.
//
//   241 AGNPCCallForHelp            283 AGNPCThreaten

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Curves.h"
#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/body/NpcAnimEventHosts.h"
#include "game/physics/effects/BattleStimulus.h"

namespace zyn::nodes {

namespace {

/// The battle stimulus kind of a call for help.
constexpr int32_t kCallForHelpStimulus = 7;
/// The sense memory kind of an instance the NPC has seen.
constexpr int32_t kSeenKind = 1;
/// How long an NPC waits before it calls for help again.
constexpr uint32_t kCallForHelpIntervalMs = 2500;
/// Remembered without end.
constexpr float kRememberForever = -1.0f;

}  // namespace

/// in0 builds the threat of the data and the inputs and sends "threatenNpc" to NPC in1 (0:
/// none) or, without one and with a radius (in5) above 0, broadcasts it from the threat source
/// in2. A position written to in3 once makes every later threat positional.
class AGNPCThreaten final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 44;
  AGNPCThreaten(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &npc_.introId, Read<uint32_t>(data, 4));
    BindUnsignedInput(2, &source_.introId, Read<uint32_t>(data, 8));
    BindVectorInput(3, position_, Read<float>(data, 12), Read<float>(data, 16), Read<float>(data, 20));
    BindFloatInput(4, &strength_, Read<float>(data, 24));
    BindFloatInput(5, &radius_, Read<float>(data, 28));
    options_.toLevel = data[32];
    options_.elevation = data[33];
    for (uint32_t i = 0; i < 3; ++i) options_.factorFlags[i] = data[34 + i];
    options_.picky = data[37];
    options_.distanceFalloff = data[38];
    if (options_.distanceFalloff != 0)
      options_.falloffCurve = Ptr32<const LinearCurve>::FromWord(Read<uint32_t>(data, 40)).Get();
  }
  void Activate(uint32_t reason, uintptr_t) override {
    DropWhenWritten(*this, npc_, 1);
    DropWhenWritten(*this, source_, 2);
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 3)) positionGiven_ = true;
    if (!Written(*this, 0)) return;
    Instance* threatened = ResolveIfSet(*this, npc_);
    Instance* source = ResolveIfSet(*this, source_);
    EventManager* events = GetEventManager();
    if (events == nullptr) return;
    if (threatened != nullptr) {
      if (GetInstanceNpcComponent(threatened) == nullptr) return;
      const ThreatStimulus stimulus = Stimulus(source, false);
      events->Send(MakeEventId(kThreatenNpcEvent), threatened, sizeof stimulus, &stimulus, 0);
    } else if (radius_ > 0.0f) {
      const ThreatStimulus stimulus = Stimulus(source, true);
      events->Broadcast(MakeEventId(kThreatenNpcEvent), source, sizeof stimulus, &stimulus, 0);
    } else {
      return;
    }
    Signal(*this, 0);
  }

 private:
  ThreatStimulus Stimulus(Instance* source, bool broadcast) const {
    ThreatStimulus s = options_;
    s.position = {position_[0], position_[1], position_[2], 0.0f};
    s.source = source;
    s.amount = strength_;
    s.outerRadius = radius_;
    s.innerRadius = 0.0f;
    s.hasPosition = positionGiven_ ? 1 : 0;
    s.radiusLimit = broadcast ? 1 : 0;
    s.recordSource = 0;
    s.subtractFloor = 1;
    s.applyBoost = 1;
    return s;
  }

  AGInstanceRef npc_;
  AGInstanceRef source_;
  float position_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float strength_ = 0.0f;
  float radius_ = 0.0f;
  bool positionGiven_ = false;
  ThreatStimulus options_ = {};
};

/// in0: the NPC calls for help against instance in2 (both must resolve), first remembering it
/// as seen; with +12 through the battle conductor, else to its friends, after which it targets
/// the instance, waits before its next call and may plan again at once.
class AGNPCCallForHelp final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 13;
  AGNPCCallForHelp(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 3, 1, 1, Read<uint32_t>(data, 4)), viaConductor_(Flag(data, 12)) {
    BindSignalInput(0);
    BindUnsignedInput(2, &target_.introId, Read<uint32_t>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    DropWhenWritten(*this, target_, 2);
    NpcComponent* npc = Commanded(reason, 0);
    Instance* target = npc != nullptr ? Resolve(*this, target_) : nullptr;
    if (target == nullptr) return;
    if (npc->senses.FindEntry(target, kSeenKind, 0) == nullptr) npc->RememberInstance(target, kRememberForever);
    if (viaConductor_) {
      // The conductor passes the call to the NPC's individuals within its attack range.
      const float range = npc->RangeValue(false);
      if (range <= 0.0f) return;
      BattleStimulus call = {};
      call.Init(kCallForHelpStimulus, npc->instance, range);
      call.other = target;
      call.position = npc->instance->position;
      call.flags |= BattleStimulus::kPositionSet;
      BattleConductor::Get().BroadcastStimulus(call);
    } else {
      GetNpcAnimEventHosts().CallForHelp(*npc->instance, *target);
      npc->SetTarget(target);
      npc->levelOrders.nextCallForHelpMs = NpcNow() + kCallForHelpIntervalMs;
      GetNpcPlanning().ClearReactionDelay(*npc);
    }
    Signal(*this, 0);
  }

 private:
  AGInstanceRef target_;
  bool viaConductor_ = false;
};

namespace {

const int32_t kNpcThreatsRegistered[] = {
    Add<AGNPCCallForHelp>(241),
    Add<AGNPCThreaten>(283),
};

}  // namespace

}  // namespace zyn::nodes

/*
 * Turns the requests of action graphs and vocals into one-way remote calls on the NetInstance
 * concerned. Each send hands SendOneWay a set of destination flags and a lambda that issues the
 * RMC_ call on the context it is given. The lambdas capture locals and parameters by reference, so
 * they must have run by the time the sending method returns. Callers reach the single stateless
 * implementation through InstanceNetCallsSlot.
 */
#include "game/net/instances/InstanceNetCalls.h"

#include <cstdint>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/instance/Instance.h"
#include "game/net/instances/InstanceGraphs.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/instances/OneWaySend.h"
#include "game/net/objects/NetVector3.h"
#include "game/sound/BarkComponent.h"
#include "net/kit/text/String.h"

namespace zyn {

namespace {

// The replicated instance's calls: what action graphs and vocals ask of the other stations.
class NetInstanceCalls final : public InstanceNetCalls {
 public:
  // The call goes out on the owner's replicated object, since the graph position and node index
  // only mean something within the owner's graph list. The object passed in travels merely as a
  // handle, and the receiver hands that object's instance id to the node as its value.
  void RequestNodeSync(NetInstance& object, uint64_t nodeKey, Instance& owner) override {
    NetInstance* graphs = NetInstance::Resolve(owner.netHandle);
    uint8_t graphIndex = 0;
    uint16_t nodeIndex = 0;
    // FindGraphNode runs last because it fills both indices; a station that is not the owner's
    // settled master sends nothing.
    if (graphs == nullptr || !graphs->IsSettledMaster() || !FindGraphNode(owner, nodeKey, graphIndex, nodeIndex)) return;
    const uint32_t target = object.GetHandle().GetValue();
    SendOneWay(kOneWayToDuplicas,
               [&](Corvane::RMCContext& call) { graphs->RMC_TriggerNetSyncNode(call, graphIndex, nodeIndex, target); });
  }

  void BroadcastWarp(NetInstance& object) override {
    const Instance* instance = object.GetGameInstance();
    if (instance == nullptr) return;
    // The position is read once here, so one value goes out however many stations receive it. The
    // false is the call's zeroVelocity argument.
    const NetVector3 at = ToNetVector(instance->position);
    SendOneWay(kOneWayToEveryStation, [&](Corvane::RMCContext& call) { object.RMC_ForcePosition(call, at, false); });
  }

  bool Migrate(NetInstance&, Instance&, MigrationDone) override { return false; }

  void SendPlatformAttach(NetInstance& rider, Instance& platform, int32_t segment, const Vector3& offset) override {
    const NetVector3 by = ToNetVector(offset);
    // The wire carries the segment as a signed byte, so only -128 to 127 arrive unchanged.
    const auto slot = static_cast<int8_t>(segment);
    SendOneWay(kOneWayToEveryStation,
         [&](Corvane::RMCContext& call) { rider.RMC_ForceAttach(call, platform.netHandle, slot, by); });
    // Any station may send the call above, but only the rider's settled master writes the platform
    // dataset. It stores the same handle, slot and offset as the call carried, so the two agree.
    if (!rider.IsSettledMaster()) return;
    rider.m_dsPlatformInfo.m_PlatformHandle = Corvane::DOHandle(platform.netHandle);
    rider.m_dsPlatformInfo.m_Segment = slot;
    rider.m_dsPlatformInfo.m_vOffset = by;
    rider.UpdateDataSet(&rider.m_dsPlatformInfo);
  }

  void SendNetEvent(NetInstance& object, EventId event, uint32_t callFlags, const AGValue& value) override {
    SendOneWay(callFlags, [&](Corvane::RMCContext& call) {
      // The value's kind picks both the remote call and the way the words are read: a kBool with
      // words[0] = 2 is sent as true, while a kUnsigned with the same word is sent as 2.
      switch (value.kind) {
        case AGValue::kBool: object.RMC_SendEventBool(call, event, value.words[0] != 0); break;
        case AGValue::kInt: object.RMC_SendEventInt(call, event, value.AsInt()); break;
        case AGValue::kFloat: object.RMC_SendEventFloat(call, event, value.AsFloat()); break;
        case AGValue::kUnsigned: object.RMC_SendEventUint(call, event, value.words[0]); break;
        case AGValue::kVector: {
          NetVector3 v;
          v.m_x = value.AsFloat(0);
          v.m_y = value.AsFloat(1);
          v.m_z = value.AsFloat(2);
          object.RMC_SendEventVector(call, event, v);
          break;
        }
        case AGValue::kString:
          // A string value may hold a null pointer; it is sent as empty text rather than dropped,
          // so the event itself still goes out.
          object.RMC_SendEventString(call, event, Corvane::String(value.string != nullptr ? value.string->Text() : ""));
          break;
        case AGValue::kSignal: object.RMC_SendEvent(call, event); break;
        default: break;  // other kinds carry nothing a station could read
      }
    });
  }

  void PlayVocalOnPeers(NetInstance& object, const VocalReference& vocal) override {
    PlayBark(object, vocal, kOneWayToEveryStation);
  }
  void PlayVocalOnMaster(NetInstance& object, const VocalReference& vocal) override {
    PlayBark(object, vocal, kOneWayToMaster);
  }

 private:
  static void PlayBark(NetInstance& object, const VocalReference& vocal, uint32_t flags) {
    SendOneWay(flags, [&](Corvane::RMCContext& call) {
      // The table id is narrowed to 16 bits and the index to a signed byte, matching the
      // parameters of RMC_PlayBark.
      object.RMC_PlayBark(call, static_cast<uint16_t>(vocal.tableId), static_cast<int8_t>(vocal.index), vocal.fixed);
    });
  }
};

}  // namespace

ServiceSlot<InstanceNetCalls>& InstanceNetCallsSlot() {
  // Both statics are built on the first call, the calls before the slot that refers to them, and
  // are destroyed in the reverse order.
  static NetInstanceCalls calls;
  static ServiceSlot<InstanceNetCalls> slot(calls, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn

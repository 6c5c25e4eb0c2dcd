// Instance nodes for the network side of instances: running graph logic on every station,
// resending a position, testing and handing over the master copy, attaching a rider to a
// moving platform for everybody, and sending a named event with a value. Offline (and for an
// instance without a replicated object) this station is the sole master.
//
//   157 AGInstanceNetSyncNode        158 AGInstanceNetSyncPosNode    183 AGInstanceHasAuthorityNode
//   184 AGInstanceGiveAuthorityNode  127 AGInstanceNetPlatformAttach 156 AGInstanceNetSendEventNode

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventId.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstancePlacementParts.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/net/instances/InstanceNetCalls.h"
#include "game/net/session/NetSessionQueries.h"

namespace zyn::nodes {

/// The replicated object of an instance when this station holds its settled master copy;
/// null without one, or when another station holds it (`foreign` then set).
inline NetInstance* MasteredNetObject(const Instance& instance, bool* foreign) {
  NetInstance* object = instance.GetNetObject();
  *foreign = object != nullptr && !instance.IsNetMaster();
  return *foreign ? nullptr : object;
}

/// Runs the logic behind it on every station for an instance: the master asks the others to
/// activate this node (by its key) with the net-sync reason.
class AGInstanceNetSyncNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGInstanceNetSyncNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 4) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t argument) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    Instance* owner = GetOwnerInstance();
    if (instance == nullptr || owner == nullptr) return;
    if (reason == kActivateNetSync) {
      // The station that started it names the instance by intro id in the value word.
      const auto* sync = reinterpret_cast<const AGNetSyncArgument*>(argument);
      if (sync == nullptr) return;
      SendUnsigned(*this, 0, sync->value);
      Signal(*this, 1);
      if (NetManagerBase::IsHost()) Signal(*this, 3);
      return;
    }
    if (reason != kActivateInputWritten || !Written(*this, 1)) return;
    if (NetManagerBase::IsOffline()) {
      Signal(*this, 1);
      Signal(*this, 2);
      Signal(*this, 3);
      SendUnsigned(*this, 0, instance->uniqueId);
      return;
    }
    if (owner->GetNetObject() == nullptr) return;
    bool foreign = false;
    NetInstance* object = MasteredNetObject(*instance, &foreign);
    if (foreign) return;
    if (object == nullptr) {
      SendUnsigned(*this, 0, instance->uniqueId);
      Signal(*this, 1);
      return;
    }
    InstanceNetCallsSlot().Get().RequestNodeSync(*object, GetPersistentKey(), *owner);
    Signal(*this, 1);
    Signal(*this, 2);
    if (NetManagerBase::IsHost()) Signal(*this, 3);
    SendUnsigned(*this, 0, instance->uniqueId);
  }

 private:
  AGInstanceRef ref_;
};

/// Resends an instance's position and rotation to the other stations.
class AGInstanceNetSyncPosNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGInstanceNetSyncPosNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    StartUpdates();
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 1)) return;
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    if (NetInstance* object = instance->GetNetObject()) InstanceNetCallsSlot().Get().BroadcastWarp(*object);
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
};

/// Tells whether this station holds the master copy of an instance.
class AGInstanceHasAuthorityNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGInstanceHasAuthorityNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    ref_.cached = {0, 0};
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    Signal(*this, instance->IsNetMaster() ? 0 : 1);
  }

 private:
  AGInstanceRef ref_;
};

/// Hands the master copy of an instance to the station of a player. The pending migration
/// call may outlive the node: its completion finds the node again by the node's key.
class AGInstanceGiveAuthorityNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  static constexpr uint32_t kCompleted = 1;

  AGInstanceGiveAuthorityNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &player_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    ref_.cached = {0, 0};
    const Instance* instance = Resolve(*this, ref_);
    Instance* player = Resolve(*this, player_);
    if (instance == nullptr || player == nullptr) return;
    bool foreign = false;
    NetInstance* object = MasteredNetObject(*instance, &foreign);
    if (object == nullptr) return;
    ActionGraphRuntime* runtime = &graph->runtime;
    const uint64_t key = GetPersistentKey();
    const bool started = InstanceNetCallsSlot().Get().Migrate(*object, *player, [runtime, key](uint32_t outcome) {
      if (outcome != InstanceNetCalls::kMigratedOutcome && outcome != InstanceNetCalls::kMigratedLocallyOutcome)
        return;
      if (ActionGraphNode* node = FindNodeByKey(*runtime, key)) Signal(*node, kCompleted);
    });
    if (started) Signal(*this, 0);
  }

 private:
  // The live node whose graph base id and index make the key; null once either is gone.
  static ActionGraphNode* FindNodeByKey(const ActionGraphRuntime& runtime, uint64_t key) {
    constexpr uint64_t kIndexMask = 0xFFFF;
    for (ActionGraphInstance* graph = runtime.FirstGraph(); graph != nullptr; graph = graph->next) {
      if (graph->baseUid == (key & ~kIndexMask)) return graph->NodeAt(static_cast<uint32_t>(key & kIndexMask));
    }
    return nullptr;
  }

  AGInstanceRef ref_;
  AGInstanceRef player_;
};

/// Attaches a rider to the nearest segment of a moving platform for every station.
class AGInstanceNetPlatformAttach final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  /// The object data flag of instances that carry riders.
  static constexpr uint32_t kPlatformObject = 0x200;
  /// Segments searched for the nearest one.
  static constexpr int32_t kMostSegments = 256;

  AGInstanceNetPlatformAttach(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &rider_.introId, Read<uint32_t>(data, 4));
    BindUnsignedInput(2, &platform_.introId, Read<uint32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) rider_.cached = {0, 0};
    if (Written(*this, 2)) platform_.cached = {0, 0};
    Instance* rider = Resolve(*this, rider_);
    Instance* platform = Resolve(*this, platform_);
    if (!UseFirstSection(&rider) || !UseFirstSection(&platform)) return;
    if (reason != kActivateInputWritten || !Written(*this, 0) || !MayAttach(*rider, *platform)) return;
    const int32_t segment = NearestSegment(*platform, rider->position);
    if (HierarchyComponent* hierarchy = HierarchyComponent::Of(rider)) {
      hierarchy->AttachKeepingOffset(platform, kSegmentBone, static_cast<int16_t>(segment), kSegmentBone, 0);
    }
    rider->RemoveFromPhysicsWorld();
    rider->AddToPhysicsWorld(false);
    Vector3 at = platform->position;
    GetInstanceSegmentPosition(*platform, segment, at);
    NetInstance* riderObject = rider->GetNetObject();
    if (riderObject != nullptr && platform->GetNetObject() != nullptr) {
      InstanceNetCallsSlot().Get().SendPlatformAttach(*riderObject, *platform, segment, Minus(rider->position, at));
    }
    Signal(*this, 0);
  }

 private:
  static bool MayAttach(const Instance& rider, const Instance& platform) {
    if (rider.netHandle == 0 || platform.netHandle == 0) return false;
    if (((rider.flags | platform.flags) & Instance::kPlayerFlag) != 0) return false;
    const HierarchyComponent* hierarchy = HierarchyComponent::Of(&rider);
    if (hierarchy != nullptr && hierarchy->parent != nullptr) return false;
    return platform.objectData != nullptr && (platform.objectData->flagWord & kPlatformObject) != 0;
  }
  // The bone of the platform nearest to the point; 0 when it has none.
  static int32_t NearestSegment(Instance& platform, const Vector3& point) {
    int32_t nearest = 0;
    float best = 0.0f;
    Vector3 at = {};
    for (int32_t segment = 0; segment < kMostSegments && GetInstanceSegmentPosition(platform, segment, at); ++segment) {
      const Vector3 d = Minus(at, point);
      const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
      if (segment == 0 || distance < best) {
        best = distance;
        nearest = segment;
      }
    }
    return nearest;
  }

  AGInstanceRef rider_;
  AGInstanceRef platform_;
};

/// Sends a named event with a value to the copies of an instance on the other stations.
class AGInstanceNetSendEventNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  /// Call flags chosen by byte +4.
  static constexpr uint32_t kFlagsWhenSet = 0x404;
  static constexpr uint32_t kFlagsWhenClear = 0x1004;

  AGInstanceNetSendEventNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1),
        event_(EventOf(graph, data)),
        callFlags_(Flag(data, 4) ? kFlagsWhenSet : kFlagsWhenClear) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 8));
    BindVariantInput(1, &value_);
    BindSignalInput(2);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 2) || !IsNetSessionActive()) return;
    const Instance* instance = Resolve(*this, ref_);
    NetInstance* object = instance != nullptr ? instance->GetNetObject() : nullptr;
    if (object == nullptr) return;
    InstanceNetCallsSlot().Get().SendNetEvent(*object, event_, callFlags_, value_);
    Signal(*this, 0);
  }

 private:
  // The event of the name the data references (the null id without one, or one that does not
  // lie in the graph's data).
  static EventId EventOf(const ActionGraphInstance& graph, const uint8_t* data) {
    const char* name = Read<Ptr32<const char>>(data, 0).Get();
    return name != nullptr && graph.blockUnderConstruction.HoldsText(name) ? MakeEventId(name) : EventId{0};
  }

  EventId event_;
  uint32_t callFlags_;
  AGInstanceRef ref_;
  AGValue value_;
};

namespace {

const int32_t kNetworkRegistered[] = {
    Add<AGInstanceNetSyncNode>(157),
    Add<AGInstanceNetSyncPosNode>(158),
    Add<AGInstanceHasAuthorityNode>(183),
    Add<AGInstanceGiveAuthorityNode>(184),
    Add<AGInstanceNetPlatformAttach>(127),
    Add<AGInstanceNetSendEventNode>(156),
};

}  // namespace

}  // namespace zyn::nodes

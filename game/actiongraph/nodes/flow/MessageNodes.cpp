// Nodes through which graphs talk to each other and hear the game: user messages (an event id
// of the graph data carrying one port value) sent to an instance, to a composite's sections or
// to everybody, and received on one instance, on none, or by a player; rigid-body contacts,
// push and pull notices and damage turned into outputs. Receivers fire at once inside the
// event, or queue copies of what they heard and fire one item per activation.
//
//   296 AGMessageSendNode              462 AGObjectMessageSendNode     295 AGMessageReceiveNode
//   300 AGMessageReceivePlayerNode     297 AGMessageReceiveCollisionNode
//   299 AGMessageReceivePushPullNode   298 Message_ReceiveDamage

#include <deque>
#include <memory>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/physics/PhysicsBody.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/player/records/PlayerList.h"
#include "game/player/activities/markup/PushPullNotice.h"

namespace zyn::nodes {

namespace messages {

/// Entries a receiver's ring holds.
inline constexpr uint32_t kRingSize = 16;

/// A fixed ring of queued items, oldest at `read`.
template <class T>
struct Ring {
  T items[kRingSize] = {};
  uint32_t read = 0;
  uint32_t write = 0;
  uint32_t count = 0;

  bool Full() const { return count == kRingSize; }
  /// The slot the next item goes into (advanced by Push).
  T& Next() { return items[write]; }
  void Push() {
    write = (write + 1) % kRingSize;
    ++count;
  }
  T& Oldest() { return items[read]; }
  void Pop() {
    read = (read + 1) % kRingSize;
    --count;
  }
};

/// The event id a data word references; 0 (no event) when the word is null or its target
/// does not lie in the graph's data.
inline EventId EventIdAt(const ActionGraphInstance& graph, const uint8_t* data, uint32_t offset) {
  const auto* word = Read<Ptr32<const uint8_t>>(data, offset).Get();
  return word != nullptr && TailFits(graph, word, sizeof(EventId)) ? Read<EventId>(word, 0) : 0;
}

/// The value a message carries: a copy of its port value (holding no reference of its own),
/// or a signal when it has no payload.
inline AGValue CarriedValue(const Msg* msg) {
  const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
  if (payload == nullptr) return AGValue::Signal();
  AGValue value;
  memcpy(&value, payload, sizeof value);
  return value;
}

/// The intro id of a live instance's handle, 0 when it is gone.
inline uint32_t IntroIdOf(const InstanceHandle& handle) {
  const Instance* instance = handle.IsSet() ? FindInstance(handle.slotIndex, handle.uniqueId) : nullptr;
  return instance != nullptr ? instance->uniqueId : 0;
}

/// A listener that hands the message (and its own kind) to a member of its node.
template <class Node>
class MessageListener final : public EventListener {
 public:
  MessageListener(EventId id, uint32_t instanceId, uint8_t flags, Node& node, uint32_t kind)
      : EventListener(id, instanceId, nullptr, kUnsetUserWord, kUnsetUserWord, flags), node_(node), kind_(kind) {}
  void HandleEvent(EventId, Msg* msg) override { node_.Heard(msg, kind_); }

 private:
  Node& node_;
  uint32_t kind_;
};

inline constexpr uint8_t kListenOnInstance = EventListener::kRegistered | EventListener::kImmediate;
inline constexpr uint8_t kListenOnAny = kListenOnInstance | EventListener::kAnyInstance;

}  // namespace messages

/// Sends a user message with one value to an instance (or its composite's sections and then
/// the composite) or to no instance, which every "to everybody" receiver hears.
class AGMessageSendNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 13;
  enum Mode : uint8_t { kToInstance = 0, kToEverybody = 1 };

  AGMessageSendNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(data[0]), 1), mode_(data[0]), event_(messages::EventIdAt(graph, data, 4)) {
    BindSignalInput(0);
    BindVariantInput(1, &value_);
    BindUnsignedInput(2, &target_, Read<uint32_t>(data, 8));
    BindBoolInput(3, &toSections_, Flag(data, 12));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if ((reason != kActivateStart && reason != kActivateInputWritten) || !Written(*this, 0)) return;
    if (mode_ == kToEverybody) {
      Send(nullptr);
    } else if (mode_ == kToInstance) {
      Instance* target = target_ != 0 ? FindInstanceByIntroID(target_) : GetOwnerInstance();
      if (target == nullptr) return;
      if (toSections_ != 0 && !SendToSections(&target)) {
        Signal(*this, 0);
        return;
      }
      Send(target);
    }
    Signal(*this, 0);
  }

 private:
  static uint32_t InputsOf(uint8_t mode) { return mode == kToInstance ? 4 : mode == kToEverybody ? 2 : 1; }

  // The sender goes with the message as the graph owner's intro id (0: none). Without an event
  // manager (a graph run before the world's events exist) there is no one to tell.
  void Send(const Instance* target) {
    if (EventManager* events = GetEventManager())
      events->Broadcast(event_, target, sizeof value_, &value_, GetOwnerInstanceId());
  }
  // A composite (the target's own or the one it hangs from) hears the message on each live
  // section in index order, and then on its own instance, which becomes the target. False
  // when there is no composite instance to send to after the sections.
  bool SendToSections(Instance** target) {
    const UberObjectComposite* composite = UberObjectComposite::FromInstance(*target);
    if (composite == nullptr && (*target)->parent != nullptr) composite = UberObjectComposite::FromInstance((*target)->parent);
    if (composite == nullptr) return true;
    for (size_t i = 0; i < composite->sections.size(); ++i) {
      if (Instance* section = composite->GetSectionInstance(static_cast<int32_t>(i))) Send(section);
    }
    *target = composite->owner;
    return *target != nullptr;
  }

  uint8_t mode_;
  EventId event_;
  AGValue value_;
  uint32_t target_ = 0;
  uint8_t toSections_ = 0;
};

/// An object graph's send port: it takes its inputs and sends nothing.
class AGObjectMessageSendNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;

  AGObjectMessageSendNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindVariantInput(1, &value_);
  }
  void Activate(uint32_t, uintptr_t) override {}

 private:
  AGValue value_;
};

/// Hears a user message on one instance (or on no instance, where messages to everybody go)
/// and fires its value, at once or one queued value per activation.
class AGMessageReceiveNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  enum Mode : uint8_t { kOnInstance = 0, kOnEverybody = 1 };

  AGMessageReceiveNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, data[8] == kOnInstance ? 2 : 1, 2),
        mode_(data[8]),
        event_(messages::EventIdAt(graph, data, 12)) {
    BindBoolInput(0, &queue_, Flag(data, 0));
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
  }
  ~AGMessageReceiveNode() override {
    if (ring_ != nullptr)
      for (AGValue& value : ring_->items) value.Release();
  }

  void Activate(uint32_t reason, uintptr_t) override {
    const bool retarget = reason == kActivateInputWritten && Written(*this, 1);
    if (retarget) ref_.cached = {0, 0};
    if (reason == kActivateStart || retarget) {
      const uint32_t on = mode_ == kOnInstance ? GetInstanceIdOrOwner(ref_.introId, true) : 0;
      listener_ = std::make_unique<Listener>(event_, on, messages::kListenOnInstance, *this, 0);
    }
    // One value per activation; the next one follows in a deferred activation of the same
    // drain while values remain.
    if (reason == kActivateUpdate) StopUpdates();
    if (reason != kActivateUpdate && reason != kActivateDeferred) return;
    if (PopOne() && ring_->count != 0) RequestDeferred();
    else if (reason == kActivateDeferred) StopUpdates();
  }

  void Heard(Msg* msg, uint32_t) {
    const AGValue value = messages::CarriedValue(msg);
    if (queue_ == 0) {
      Signal(*this, 0);
      SendValue(*this, 1, value);
      return;
    }
    if (ring_ == nullptr) ring_ = std::make_unique<messages::Ring<AGValue>>();
    // A full ring overwrites its oldest value, which becomes the next one fired.
    ring_->Next().Assign(value);
    if (!ring_->Full()) ring_->Push();
    StartUpdates();
  }

 private:
  using Listener = messages::MessageListener<AGMessageReceiveNode>;

  bool PopOne() {
    if (ring_ == nullptr || ring_->count == 0) return false;
    AGValue& value = ring_->Oldest();
    Signal(*this, 0);
    SendValue(*this, 1, value);
    value.Release();
    ring_->Pop();
    return true;
  }

  uint8_t mode_;
  EventId event_;
  uint8_t queue_ = 0;
  AGInstanceRef ref_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<messages::Ring<AGValue>> ring_;
};

/// Hears a user message sent to a player character (any, or the first or second player).
class AGMessageReceivePlayerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  enum Filter : uint8_t { kAnyPlayer = 0, kFirstPlayer = 1, kSecondPlayer = 2 };

  AGMessageReceivePlayerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 3), filter_(data[0]), event_(messages::EventIdAt(graph, data, 4)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart)
      listener_ = std::make_unique<Listener>(event_, EventListener::kAnyInstanceId, messages::kListenOnAny, *this, 0);
  }

  void Heard(Msg* msg, uint32_t) {
    Instance* target = msg != nullptr ? FindInstanceByIntroID(msg->instanceId) : nullptr;
    if (target == nullptr || target->objectData == nullptr ||
        (target->objectData->flags & ObjectData::kAnyInstanceListeners) == 0)
      return;
    if (filter_ == kFirstPlayer || filter_ == kSecondPlayer) {
      PlayerList& players = GetPlayerList();
      const Player* player = players.FindPlayerOf(*target);
      if (player == nullptr || player != players.GetPlayer(filter_ == kFirstPlayer ? 0 : 1)) return;
    }
    Signal(*this, 0);
    SendValue(*this, 1, messages::CarriedValue(msg));
    SendUnsigned(*this, 2, target->uniqueId);
  }

 private:
  using Listener = messages::MessageListener<AGMessageReceivePlayerNode>;

  uint8_t filter_;
  EventId event_;
  std::unique_ptr<Listener> listener_;
};

/// What the three notice receivers share: the instance they listen on, the queue switch, and
/// the handling of reasons: listeners made at start and when input 0 is written, one queued
/// item fired per update or deferred activation (Derived: Listen, Empty, PopOne).
template <class Derived>
class NoticeReceiverNode : public ActionGraphNode {
 public:
  void Activate(uint32_t reason, uintptr_t) override {
    Derived& self = static_cast<Derived&>(*this);
    const bool retarget = reason == kActivateInputWritten && Written(*this, 0);
    if (retarget) ref_.cached = {0, 0};
    if (reason == kActivateStart || retarget) self.Listen(GetInstanceIdOrOwner(ref_.introId, true));
    // One item per activation; the next one follows in a deferred activation of the same
    // drain while items remain.
    if (reason == kActivateUpdate) StopUpdates();
    if (reason != kActivateUpdate && reason != kActivateDeferred) return;
    if (self.PopOne() && !self.Empty()) RequestDeferred();
    else if (reason == kActivateDeferred) StopUpdates();
  }

 protected:
  NoticeReceiverNode(ActionGraphInstance& graph, int32_t typeId, uint32_t inputs, uint32_t outputs, uint32_t instanceId,
                     bool queue)
      : ActionGraphNode(graph, typeId, inputs, outputs) {
    BindUnsignedInput(0, &ref_.introId, instanceId);
    BindBoolInput(1, &queue_, queue);
  }
  bool Queueing() const { return queue_ != 0; }
  /// The node's instance, resolved now; null when gone.
  Instance* Self() { return Resolve(*this, ref_); }

 private:
  AGInstanceRef ref_;
  uint8_t queue_ = 0;
};

/// A ring that drops what arrives while it is full.
template <class Item>
struct DroppingRing : messages::Ring<Item> {
  void Add(const Item& item) {
    if (this->Full()) return;
    this->Next() = item;
    this->Push();
  }
  bool Take(Item* item) {
    if (this->count == 0) return false;
    *item = this->Oldest();
    this->Pop();
    return true;
  }
};

/// A contact heard by the collision receiver: a copy of the first contact record, whether it
/// was with a character, and the other body's instance as it was when heard.
struct HeardContact {
  ContactPoint contact;
  uint32_t kind;
  uint32_t otherId;
};

/// Hears the rigid-body contacts of an instance, with characters and with anything else.
class AGMessageReceiveCollisionNode final : public NoticeReceiverNode<AGMessageReceiveCollisionNode> {
 public:
  static constexpr uint32_t kDataBytes = 5;
  enum Kind : uint32_t { kWithAnything = 0, kWithCharacter = 1 };

  AGMessageReceiveCollisionNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NoticeReceiverNode(graph, typeId, 2, 9, Read<uint32_t>(data, 0), Flag(data, 4)) {}

  void Listen(uint32_t on) {
    anything_ = std::make_unique<Listener>(kRigidBodyContactNotify, on, messages::kListenOnInstance, *this, kWithAnything);
    character_ = std::make_unique<Listener>(kRigidBodyContactWithCharacterNotify, on, messages::kListenOnInstance,
                                            *this, kWithCharacter);
  }
  void Heard(Msg* msg, uint32_t kind) {
    ContactRecordsPayload payload = {nullptr, 0};
    if (msg != nullptr && msg->GetPayload() != nullptr) memcpy(&payload, msg->GetPayload(), sizeof payload);
    const bool any = payload.records != nullptr && payload.count != 0;
    const Instance* self = Self();
    HeardContact heard = {};
    if (any) heard = {payload.records[0], kind, self != nullptr ? OtherInstanceId(*self, payload.records[0]) : 0};
    if (Queueing()) {
      if (any) ring_.Add(heard);
      StartUpdates();
    } else if (any) {
      Fire(heard);
    }
  }
  bool Empty() const { return ring_.count == 0; }
  bool PopOne() {
    HeardContact heard;
    if (!ring_.Take(&heard)) return false;
    Fire(heard);
    return true;
  }

 private:
  using Listener = messages::MessageListener<AGMessageReceiveCollisionNode>;

  void Fire(const HeardContact& heard) {
    if (Self() == nullptr) return;
    const ContactPoint& c = heard.contact;
    Signal(*this, 0);
    Signal(*this, heard.kind == kWithCharacter ? 1 : 2);
    SendUnsigned(*this, 3, heard.otherId);
    SendVector(*this, 4, c.position);
    SendVector(*this, 5, c.relativeVelocity);
    SendVector(*this, 6, c.warmStart);
    SendVector(*this, 7, c.normal);
    SendFloat(*this, 8, c.separation);
  }
  // The instance of the contact's other body: B's when A's is the node's instance, A's when
  // B's is; 0 when neither is.
  static uint32_t OtherInstanceId(const Instance& self, const ContactPoint& c) {
    const auto* a = c.bodyA != nullptr ? static_cast<const Instance*>(c.bodyA->owner) : nullptr;
    const auto* b = c.bodyB != nullptr ? static_cast<const Instance*>(c.bodyB->owner) : nullptr;
    const Instance* other = a == &self ? b : b == &self ? a : nullptr;
    return other != nullptr ? other->uniqueId : 0;
  }

  DroppingRing<HeardContact> ring_;
  std::unique_ptr<Listener> anything_;
  std::unique_ptr<Listener> character_;
};

/// A push or pull heard: the notice with its character by intro id (0: nobody).
struct HeardPushPull {
  uint32_t characterId;
  bool flag;
  Vector3 point;
  Vector3 direction;
  float magnitude;
  int32_t phase;
};

/// Hears the push and pull notices of an instance.
class AGMessageReceivePushPullNode final : public NoticeReceiverNode<AGMessageReceivePushPullNode> {
 public:
  static constexpr uint32_t kDataBytes = 5;

  AGMessageReceivePushPullNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NoticeReceiverNode(graph, typeId, 2, 9, Read<uint32_t>(data, 0), Flag(data, 4)) {}

  void Listen(uint32_t on) {
    listener_ = std::make_unique<Listener>(kNotifyPushPull, on, messages::kListenOnInstance, *this, 0);
  }
  void Heard(Msg* msg, uint32_t) {
    const PushPullNotice* notice = nullptr;
    if (msg != nullptr && msg->GetPayload() != nullptr) memcpy(&notice, msg->GetPayload(), sizeof notice);
    if (notice == nullptr) return;
    const HeardPushPull heard = {notice->character != nullptr ? notice->character->uniqueId : 0, notice->flag,
                                 notice->point, notice->direction, notice->magnitude, notice->phase};
    if (!Queueing()) {
      Fire(heard);
      return;
    }
    ring_.Add(heard);
    StartUpdates();
  }
  bool Empty() const { return ring_.count == 0; }
  bool PopOne() {
    HeardPushPull heard;
    if (!ring_.Take(&heard)) return false;
    Fire(heard);
    return true;
  }

 private:
  using Listener = messages::MessageListener<AGMessageReceivePushPullNode>;

  void Fire(const HeardPushPull& heard) {
    if (Self() == nullptr) return;
    Signal(*this, 0);
    SendUnsigned(*this, 1, heard.characterId);
    SendBool(*this, 2, heard.flag);
    SendVector(*this, 5, heard.point);
    SendVector(*this, 3, heard.direction);
    SendFloat(*this, 4, heard.magnitude);
    if (heard.phase >= PushPullNotice::kFirstReportedPhase && heard.phase <= PushPullNotice::kLastReportedPhase)
      Signal(*this, 6 + static_cast<uint32_t>(heard.phase - PushPullNotice::kFirstReportedPhase));
  }

  DroppingRing<HeardPushPull> ring_;
  std::unique_ptr<Listener> listener_;
};

/// Hears the damage an instance receives and tests it against the node's filter; queued
/// records wait in a list without bound.
class Message_ReceiveDamage final : public NoticeReceiverNode<Message_ReceiveDamage> {
 public:
  static constexpr uint32_t kDataBytes = 28;
  /// A source or target filter that names nobody, and the filters that pass everything.
  static constexpr uint32_t kNobody = 0xFFFFFFFFu;
  static constexpr int32_t kAnyDamageType = -1;
  static constexpr int32_t kAnyMode = 0;
  /// The index sent when the record names no hit part.
  static constexpr int32_t kNoIndex = -1;

  Message_ReceiveDamage(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NoticeReceiverNode(graph, typeId, 5, 11, Read<uint32_t>(data, 0), Flag(data, 4)),
        minimumAmount_(Read<uint32_t>(data, 16)),
        typeFilter_(Read<int32_t>(data, 20)),
        modeFilter_(Read<int32_t>(data, 24)) {
    BindUnsignedInput(2, &source_, Read<uint32_t>(data, 8));
    BindUnsignedInput(3, &target_, Read<uint32_t>(data, 12));
    // The input only carries the authored minimum: the filter reads the data's.
    BindUnsignedInput(4, &minimumInput_, minimumAmount_);
  }

  void Listen(uint32_t on) {
    static const EventId kDamageEvent = MakeEventId("Notify_Message_ReceiveDamage");
    listener_ = std::make_unique<Listener>(kDamageEvent, on, messages::kListenOnInstance, *this, 0);
  }
  void Heard(Msg* msg, uint32_t) {
    const DamageInfo* record = nullptr;
    if (msg != nullptr && msg->GetPayload() != nullptr) memcpy(&record, msg->GetPayload(), sizeof record);
    if (record == nullptr) return;
    if (!Queueing()) {
      Handle(*record);
      return;
    }
    records_.push_back(*record);
    StartUpdates();
  }
  bool Empty() const { return records_.empty(); }
  bool PopOne() {
    if (records_.empty()) return false;
    const DamageInfo record = records_.front();
    records_.pop_front();
    Handle(record);
    return true;
  }

 private:
  using Listener = messages::MessageListener<Message_ReceiveDamage>;

  void Handle(const DamageInfo& record) {
    if (Self() == nullptr) return;
    Signal(*this, 0);
    Signal(*this, Passes(record) ? 1 : 2);
    if (const uint32_t source = messages::IntroIdOf(record.source)) SendUnsigned(*this, 3, source);
    if (const uint32_t target = messages::IntroIdOf(record.target)) SendUnsigned(*this, 4, target);
    SendInt(*this, 5, record.partIndices[0] >= 0 ? static_cast<int16_t>(record.partIndices[0]) : kNoIndex);
    SendFloat(*this, 6, static_cast<float>(record.amount));
    SendVector(*this, 7, record.hitPosition);
    SendVector(*this, 8, record.direction);
    SendInt(*this, 9, record.damageType);
    SendInt(*this, 10, static_cast<int32_t>(record.mode));
  }
  bool Passes(const DamageInfo& record) const {
    if (static_cast<uint32_t>(record.amount) < minimumAmount_) return false;
    if (typeFilter_ != kAnyDamageType && record.damageType != typeFilter_) return false;
    if (modeFilter_ != kAnyMode && static_cast<int32_t>(record.mode) != modeFilter_) return false;
    return Matches(source_, record.source) && Matches(target_, record.target);
  }
  // A filter naming nobody alive passes everything; else the handle must name its instance.
  static bool Matches(uint32_t filter, const InstanceHandle& handle) {
    const Instance* wanted = filter != kNobody ? FindInstanceByIntroID(filter) : nullptr;
    if (wanted == nullptr) return true;
    return handle.IsSet() && FindInstance(handle.slotIndex, handle.uniqueId) == wanted;
  }

  uint32_t minimumAmount_;
  int32_t typeFilter_;
  int32_t modeFilter_;
  uint32_t source_ = kNobody;
  uint32_t target_ = kNobody;
  uint32_t minimumInput_ = 0;
  std::deque<DamageInfo> records_;
  std::unique_ptr<Listener> listener_;
};

namespace {

const int32_t kMessageRegistered[] = {
    Add<AGMessageSendNode>(296),
    Add<AGObjectMessageSendNode>(462),
    Add<AGMessageReceiveNode>(295),
    Add<AGMessageReceivePlayerNode>(300),
    Add<AGMessageReceiveCollisionNode>(297),
    Add<AGMessageReceivePushPullNode>(299),
    Add<Message_ReceiveDamage>(298),
};

}  // namespace

}  // namespace zyn::nodes

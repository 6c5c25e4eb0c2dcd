// Nodes that turn what happens to an object into signals: the 54 numbered object transitions
// (events, or physical conditions polled every frame), armour hits and the shards a break
// sets free.
//
//   470 AGObjectTransitionNode   434 AGObjectArmorTransitionNode   467 AGObjectShardSpawnedNode

#include <array>
#include <memory>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Truncate.h"
#include "engine/core/math/Vector.h"
#include "engine/core/Ptr32.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/instance/PhysicsNodeSupport.h"
#include "game/components/interact/InteractServices.h"
#include "platform/processor/PortableMath.h"

namespace zyn::nodes {

namespace transition {

/// A payload read as words (the senders' records are six words).
struct Words {
  static constexpr uint32_t kCount = 6;
  explicit Words(const Msg* message) {
    const void* payload = message != nullptr ? message->GetPayload() : nullptr;
    present = payload != nullptr;
    if (present) memcpy(word, payload, sizeof word);
  }
  int32_t Int(uint32_t i) const { return static_cast<int32_t>(word[i]); }
  float Float(uint32_t i) const {
    float value;
    memcpy(&value, &word[i], sizeof value);
    return value;
  }
  bool present = false;
  uint32_t word[kCount] = {};
};

/// A damage filter: the first {minimum amount, damage type} pair, then a list of more; an
/// amount and type pass when one pair holds (type -1: any).
struct DamageFilter {
  struct Pair {
    uint32_t minimum;
    int32_t type;
  };
  static constexpr int32_t kAnyType = -1;
  static constexpr uint32_t kMostPairs = 256;

  /// The first pair's words and the counted list a reference points at; a list that does not
  /// lie whole in the graph's data is none.
  DamageFilter(const ActionGraphInstance& graph, const uint8_t* data, uint32_t firstAt, uint32_t countAt,
               uint32_t listAt)
      : first{Read<uint32_t>(data, firstAt), Read<int32_t>(data, firstAt + 4)} {
    const uint32_t count = Read<uint32_t>(data, countAt);
    const Pair* pairs = Ptr32<const Pair>::FromWord(Read<uint32_t>(data, listAt)).Get();
    if (count != 0 && count <= kMostPairs && pairs != nullptr && TailFits(graph, pairs, uint64_t{sizeof(Pair)} * count)) {
      list = pairs;
      listCount = count;
    }
  }
  bool Passes(uint32_t amount, int32_t type) const {
    if (Holds(first, amount, type)) return true;
    for (uint32_t i = 0; i < listCount; ++i) {
      Pair pair;
      memcpy(&pair, &list[i], sizeof pair);  // the list lies at any alignment in the data
      if (Holds(pair, amount, type)) return true;
    }
    return false;
  }
  static bool Holds(const Pair& pair, uint32_t amount, int32_t type) {
    return pair.minimum <= amount && (pair.type == kAnyType || pair.type == type);
  }

  Pair first;
  const Pair* list = nullptr;
  uint32_t listCount = 0;
};

/// The instance's last damage source's intro id, or 0 when it has none that lives.
uint32_t LastDamageSourceOf(Instance* instance) {
  const HealthComponent* health = instance != nullptr ? FindHealthComponent(instance) : nullptr;
  const Instance* source = health != nullptr ? GetInstance(health->lastDamage.source) : nullptr;
  return source != nullptr ? source->uniqueId : 0;
}

}  // namespace transition

/// A listener that hands the message of its event to a member of its node.
template <class Node>
class NodeMessageListener final : public EventListener {
 public:
  /// The event by name or by id.
  template <class Event>
  NodeMessageListener(Event event, uint32_t instanceId, Node& node, void (Node::*handler)(const Msg*))
      : EventListener(event, instanceId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
        node_(node),
        handler_(handler) {}
  void HandleEvent(EventId, Msg* message) override { (node_.*handler_)(message); }

 private:
  Node& node_;
  void (Node::*handler_)(const Msg*);
};

/// Waits for one numbered object transition of its object, or polls a physical condition of
/// it every frame, and fires when the kind's test passes.
class AGObjectTransitionNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 28;
  static constexpr uint32_t kKinds = 54;
  static constexpr uint32_t kNoSource = 0xFFFFFFFF;
  /// The character type of a player.
  static constexpr int32_t kPlayerCharacterType = 10;

  AGObjectTransitionNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(Read<uint32_t>(data, 16)), OutputsOf(Read<uint32_t>(data, 16))),
        kind_(Read<uint32_t>(data, 16)),
        threshold_(Read<float>(data, 4)),
        mode_(Read<int32_t>(data, 4)),
        counterValue_(Read<int32_t>(data, 8)),
        filter_(graph, data, 8, 20, 24) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    switch (kind_) {
      case 2: case 3: case 19: case 21: case 18: case 25: case 26: case 27: case 28:
        BindIntInput(1, &ints_[0], Read<int32_t>(data, 4));
        if (kind_ == 18) BindIntInput(2, &ints_[1], Read<int32_t>(data, 8));
        break;
      case 13: case 14:
        for (uint32_t i = 0; i < 3; ++i) BindIntInput(1 + i, &ints_[i], Read<int32_t>(data, 4 + 4 * i));
        break;
      case 4: case 6: case 7: case 11: case 12:
        BindFloatInput(1, &float_, Read<float>(data, 4));
        break;
      case 8: case 9:
        BindIntInput(1, &ints_[0], Read<int32_t>(data, 4));
        BindFloatInput(2, &float_, Read<float>(data, 8));
        break;
      case 17:
        BindUnsignedInput(1, &attacker_.introId, Read<uint32_t>(data, 4));
        BindIntInput(2, &ints_[1], Read<int32_t>(data, 8));
        BindIntInput(3, &ints_[2], Read<int32_t>(data, 12));
        break;
      default:
        break;
    }
    if (Polls()) {
      // The tilt is measured against the cosine of the record's angle, fixed at construction.
      if (kind_ == 11 || kind_ == 12) cosine_ = Cos(Read<float>(data, 4) * kDegreesToRadians);
      StartUpdates();
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    const bool objectWritten = reason == kActivateInputWritten && Written(*this, 0);
    if (objectWritten) ref_.cached = {0, 0};
    if (reason == kActivateUpdate) {
      Poll();
      return;
    }
    if ((reason == kActivateStart || objectWritten) && !Polls() && kind_ < kKinds) Listen();
  }

  void Hear(const Msg* message) {
    const transition::Words words(message);
    switch (kind_) {
      case 2: case 3: case 19: case 21:
        if (!words.present || words.Int(1) != ints_[0]) return;
        break;
      case 13: case 14:
        if (!words.present || words.Int(1) != ints_[0] || words.Int(2) != ints_[1] || words.Int(3) != ints_[2]) return;
        break;
      case 16: {
        const uint32_t source = transition::LastDamageSourceOf(Resolve(*this, ref_));
        SendUnsigned(*this, 1, source != 0 ? source : kNoSource);
        break;
      }
      case 17:
        if (!words.present) return;
        HearDamage(words);
        return;
      case 18:
        if (!words.present || !CounterPasses(words)) return;
        break;
      case 25: case 26: case 27: case 28:
        if (!HearCharacter(words)) return;
        break;
      default:
        break;
    }
    Signal(*this, 0);
  }

 private:
  static uint32_t InputsOf(uint32_t kind) {
    switch (kind) {
      case 2: case 3: case 19: case 21: case 4: case 6: case 7: case 11: case 12: case 25: case 26: case 27: case 28:
        return 2;
      case 8: case 9: case 18: return 3;
      case 13: case 14: case 17: return 4;
      default: return 1;
    }
  }
  static uint32_t OutputsOf(uint32_t kind) {
    switch (kind) {
      case 6: case 7: case 8: case 9: case 16: case 25: case 26: case 27: case 28: return 2;
      case 17: return 5;
      default: return 1;
    }
  }
  bool Polls() const { return (kind_ >= 6 && kind_ <= 9) || kind_ == 11 || kind_ == 12; }

  void Listen() {
    listener_.reset();
    listener_ = std::make_unique<NodeMessageListener<AGObjectTransitionNode>>(
        EventOf(kind_), GetInstanceIdOrOwner(ref_.introId, true), *this, &AGObjectTransitionNode::Hear);
  }
  // The ids of the transitions' events ("ObjTrans_<kind>"), made once, on first use.
  static EventId EventOf(uint32_t kind) {
    static const auto ids = [] {
      std::array<EventId, kKinds> made{};
      for (uint32_t k = 0; k < kKinds; ++k) made[k] = HealthTransitionEvent(static_cast<int32_t>(k));
      return made;
    }();
    return ids[kind];
  }

  void HearDamage(const transition::Words& words) {
    const float amount = words.Float(0);
    if (amount > 0.0f) SendFloat(*this, 2, amount);
    const auto whole = static_cast<uint32_t>(TruncateSaturated(amount));
    if (!filter_.Passes(whole, words.Int(1))) return;
    Instance* object = Resolve(*this, ref_);
    if (object != nullptr && words.word[2] != object->uniqueId) return;
    bool changed = false;
    const Instance* attacker = ResolveInstanceRefIfSet(attacker_, &changed);
    if (attacker != nullptr && words.word[3] != kNoSource && words.word[3] != attacker->uniqueId) return;
    SendFloat(*this, 1, amount);
    const uint32_t last = transition::LastDamageSourceOf(object);
    SendUnsigned(*this, 3, last != 0 ? last : (words.word[3] != 0 ? words.word[3] : kNoSource));
    SendFloat(*this, 4, static_cast<float>(words.Int(1)));
    Signal(*this, 0);
  }

  // The record's mode and value, against the health, the percentage and the change.
  bool CounterPasses(const transition::Words& words) const {
    const int32_t value = counterValue_;
    switch (mode_) {
      case 0: return value == 0 || value >= words.Int(1);
      case 1: return value == 0 || value >= words.Int(2);
      case 2: return words.Int(3) > 0 && words.Int(3) >= value;
      // A fall passes when it is at least the value's size (any fall for 0).
      case 3: return words.Int(3) < 0 && -static_cast<int64_t>(words.Int(3)) >= (value < 0 ? -int64_t{value} : int64_t{value});
      default: return false;
    }
  }

  // The instance of the payload's handle, by its character type: a player is 10, any other 0
  // (no NPC character types are kept); input 1 is 0 (any), the type, or a group holding it.
  bool HearCharacter(const transition::Words& words) {
    if (!words.present) return false;
    const Instance* instance = GetInstance(InstanceHandle{words.word[4], words.word[5]});
    if (instance == nullptr) return false;
    const int32_t type = (instance->flags & Instance::kPlayerFlag) != 0 ? kPlayerCharacterType : 0;
    const int32_t wanted = ints_[0];
    if (wanted != 0 && wanted != type && !GetInteractServices().IsInGroup(wanted, type)) return false;
    SendUnsigned(*this, 1, instance->uniqueId);
    return true;
  }

  void Poll() {
    Instance* object = Resolve(*this, ref_);
    if (object == nullptr) return;
    if (kind_ == 11 || kind_ == 12) {
      const bool within = FrameOf(*object).m[2][2] > cosine_;
      if (within != upright_) {
        upright_ = within;
        if (within == (kind_ == 11)) Signal(*this, 0);
      }
      return;
    }
    float length = 0.0f;
    float least = threshold_;
    if (kind_ == 6 || kind_ == 7) {
      const PhysicsBody* body = BodyOf(object);
      if (body == nullptr) return;
      length = (kind_ == 6 ? body->userForce : body->userTorque).Length();
    } else {
      const PhysicsBody* body = JointBody(*object);
      if (body == nullptr) return;
      length = (kind_ == 8 ? body->linearVelocity : body->angularVelocity).Length();
      least = float_;
    }
    if (length > 0.0f) SendFloat(*this, 1, length);
    if (least <= length) Signal(*this, 0);
  }

  // The body of the composite's joint of input 1 (a section stands for its composite).
  const PhysicsBody* JointBody(Instance& object) {
    UberObjectComposite* composite = IsCompositeOwner(object) ? UberObjectComposite::FromInstance(&object)
                                                              : GetParentComposite(&object);
    if (composite == nullptr || ints_[0] < 0) return nullptr;
    const UberJointEntry* entry = composite->joints.Find(static_cast<uint32_t>(ints_[0]));
    const auto* joint = entry != nullptr ? static_cast<const PhysicsJoint*>(entry->parts.joint) : nullptr;
    if (joint == nullptr) return nullptr;
    return joint->bodyA != nullptr ? joint->bodyA : joint->bodyB;
  }

  uint32_t kind_;
  float threshold_;
  int32_t mode_;
  int32_t counterValue_;
  transition::DamageFilter filter_;
  AGInstanceRef ref_;
  AGInstanceRef attacker_;
  int32_t ints_[3] = {};
  float float_ = 0.0f;
  float cosine_ = 0.0f;
  bool upright_ = true;
  std::unique_ptr<EventListener> listener_;
};

/// Waits for armour hits on its object (or a section of it) that pass its piece and damage
/// filters and its attacker, and sends where the hit landed.
class AGObjectArmorTransitionNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 44;
  static constexpr uint32_t kEvents = 3;
  static constexpr int32_t kAnyPiece = -1;

  AGObjectArmorTransitionNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 3),
        event_(Read<uint32_t>(data, 0)),
        filter_(graph, data, 20, 4, 8),
        section_(Read<uint32_t>(data, 28) == kSectionAddressing ? Read<int32_t>(data, 32) : kAnyPiece),
        pieces_{Read<int32_t>(data, Read<uint32_t>(data, 28) == kSectionAddressing ? 36 : 32),
                Read<int32_t>(data, Read<uint32_t>(data, 28) == kSectionAddressing ? 40 : 36)} {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 12));
    BindUnsignedInput(1, &attacker_.introId, Read<uint32_t>(data, 16));
    BindIntInput(2, &unreadAmount_, Read<int32_t>(data, 20));
    BindIntInput(3, &unreadType_, Read<int32_t>(data, 24));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    const bool objectWritten = reason == kActivateInputWritten && Written(*this, 0);
    if (objectWritten) ref_.cached = {0, 0};
    if (reason != kActivateStart && !objectWritten) return;
    listener_.reset();
    Instance* object = Resolve(*this, ref_);
    if (object != nullptr && section_ != kAnyPiece && IsCompositeOwner(*object)) {
      object = UberObjectComposite::FromInstance(object)->GetSectionInstance(section_);
    }
    if (object == nullptr || event_ >= kEvents) return;
    constexpr const char* kNames[kEvents] = {"ArmorDestroy", "ArmorInvulnerableHit", "ArmorHitButNotDestroyed"};
    listener_ = std::make_unique<NodeMessageListener<AGObjectArmorTransitionNode>>(
        kNames[event_], object->uniqueId, *this, &AGObjectArmorTransitionNode::Hear);
  }

  void Hear(const Msg* message) {
    const void* payload = message != nullptr ? message->GetPayload() : nullptr;
    if (payload == nullptr) return;
    ArmourPayload hit;
    memcpy(&hit, payload, sizeof hit);
    if ((pieces_[0] != kAnyPiece && pieces_[0] != hit.region) || (pieces_[1] != kAnyPiece && pieces_[1] != hit.cell)) return;
    if (!filter_.Passes(static_cast<uint32_t>(hit.amount), hit.damageType)) return;
    const Instance* object = Resolve(*this, ref_);
    if (object != nullptr && section_ == kAnyPiece && hit.owner != object) return;
    bool changed = false;
    const Instance* attacker = ResolveInstanceRefIfSet(attacker_, &changed);
    if (attacker != nullptr && hit.source != nullptr && hit.source != attacker) return;
    Signal(*this, 0);
    SendVector(*this, 1, hit.hitPosition);
    SendVector(*this, 2, QuaternionRotate(hit.orientation, Vector3{0.0f, 0.0f, 1.0f, 0.0f}));
  }

 private:
  static constexpr uint32_t kSectionAddressing = 1;
  uint32_t event_;
  transition::DamageFilter filter_;
  int32_t section_;
  int32_t pieces_[2];
  AGInstanceRef ref_;
  AGInstanceRef attacker_;
  int32_t unreadAmount_ = 0;
  int32_t unreadType_ = 0;
  std::unique_ptr<EventListener> listener_;
};

/// Sends, one at a time, the shards a break of its object set free (up to 32 wait).
class AGObjectShardSpawnedNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  static constexpr uint32_t kRing = 32;

  AGObjectShardSpawnedNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 2) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    const bool objectWritten = reason == kActivateInputWritten && Written(*this, 0);
    if (objectWritten) ref_.cached = {0, 0};
    if (reason == kActivateStart || objectWritten) {
      listener_.reset();
      if (const Instance* object = Resolve(*this, ref_)) {
        listener_ = std::make_unique<NodeMessageListener<AGObjectShardSpawnedNode>>(
            "ShardSpawned", object->uniqueId, *this, &AGObjectShardSpawnedNode::Hear);
      }
    } else if (reason == kActivateUpdate) {
      StopUpdates();
      RequestDeferred();
    } else if (reason == kActivateDeferred && count_ != 0) {
      const uint32_t oldest = ids_[(next_ + kRing - count_) % kRing];
      --count_;
      Signal(*this, 0);
      SendUnsigned(*this, 1, oldest);
      if (count_ != 0) RequestDeferred();
    }
  }

  void Hear(const Msg* message) {
    const void* payload = message != nullptr ? message->GetPayload() : nullptr;
    if (payload == nullptr) return;
    uint64_t introId;
    memcpy(&introId, payload, sizeof introId);
    // A full ring writes over its oldest id.
    ids_[next_] = static_cast<uint32_t>(introId);
    next_ = (next_ + 1) % kRing;
    if (count_ < kRing) ++count_;
    StartUpdates();
  }

 private:
  AGInstanceRef ref_;
  uint32_t ids_[kRing] = {};
  uint32_t next_ = 0;
  uint32_t count_ = 0;
  std::unique_ptr<EventListener> listener_;
};

namespace {
const int32_t kTransitionRegistered[] = {
    Add<AGObjectTransitionNode>(470),
    Add<AGObjectArmorTransitionNode>(434),
    Add<AGObjectShardSpawnedNode>(467),
};
}  // namespace

}  // namespace zyn::nodes

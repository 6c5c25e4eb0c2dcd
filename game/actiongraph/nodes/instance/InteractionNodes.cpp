// Nodes for the interactions objects offer the player and the uses they advertise: switching
// interact and advertise profiles and setting their properties, forcing an interaction to begin or end through the
// object's script, switching an object's NPC interactions and choosing its interaction point,
// asking the player to answer an
// object's advertisement or no longer, and the interaction and
// advertisement events of one object and one profile turned into signals.
//
//   456 AGObjectInteractProfileEnable   430 AGObjectAdvertiseProfileEnable
//   457 AGObjectInteractProfileSetProperties
//   427, 428 Interact_Set
//   454 AGObjectInteractForceStart      455 AGObjectInteractForceEnd
//   445 AGObjectEnableNPCInteraction
//   431 AGObjectAdvertiseRequestStart   432 AGObjectAdvertiseRequestStop
//   458 AGObjectInteractEvent           459 AGObjectInteractCondition     429 AGObjectAdvertiseEvent

#include <cstring>
#include <memory>
#include <span>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/uber/UberSectionParts.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/instance/ObjectScriptCalls.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/progression/InteractionEntries.h"

namespace zyn::nodes {

namespace interactions {

/// The methods of the object's script the nodes hand over to, by the names its type binds.
inline constexpr const char* kInteractProfileEnableMethod = "GraphInteractProfileEnable";
inline constexpr const char* kAdvertiseProfileEnableMethod = "GraphAdvertiseProfileEnable";
inline constexpr const char* kInteractForceStartMethod = "GraphInteractForceStart";
inline constexpr const char* kInteractForceEndMethod = "GraphInteractForceEnd";

/// The payload the interaction and advertisement events carry.
struct EventPayload {
  Instance* user;       ///< the interacting instance
  const char* profile;  ///< the profile's name
};

/// The profile name a string input holds now.
inline const char* NameOf(const AGRCString* name) { return name != nullptr && name->Text() != nullptr ? name->Text() : ""; }

/// The player flag of an instance.
inline bool IsPlayer(const Instance& instance) { return (instance.flags & Instance::kPlayerFlag) != 0; }

}  // namespace interactions

/// Enables (input 0) or disables (input 1) a named interact (456) or advertise (430) profile:
/// through the object's script when it has one; an interact profile otherwise through the
/// profile registry.
class AGObjectProfileEnableNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  static constexpr int32_t kInteractType = 456;

  AGObjectProfileEnableNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 2), interact_(typeId == kInteractType) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindStringInput(2, &name_, DataText(graph, data, 0));
    BindUnsignedInput(3, &ref_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 3)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || Written(*this, 0) == Written(*this, 1)) return;
    Instance* object = Resolve(*this, ref_);
    if (object == nullptr) return;
    const bool enable = Written(*this, 0);
    const char* name = interactions::NameOf(name_);
    if (ScriptObject* script = ScriptObjectOfInstance(object)) {
      const ScriptText text(name);
      const uint32_t arguments[2] = {enable ? 1u : 0u, text.Word()};
      CallObjectScript(*script, interact_ ? interactions::kInteractProfileEnableMethod
                                          : interactions::kAdvertiseProfileEnableMethod,
                       2, arguments);
    } else if (interact_) {
      if (InteractProfileRegistry* registry = InteractComponentManager::Registry())
        registry->SetProfileEnabledByName(enable, *object, name);
    }
    Signal(*this, enable ? 0 : 1);
  }

 private:
  bool interact_;
  AGRCString* name_ = nullptr;
  AGInstanceRef ref_;
};

/// Sets the properties of a named interact profile of the object. The properties are the
/// profile's one byte besides its enabled bit and index: the byte that orders candidates.
class AGObjectInteractProfileSetProperties final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;

  AGObjectInteractProfileSetProperties(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindIntInput(0, &properties_, Read<int32_t>(data, 0));
    BindStringInput(1, &name_, DataText(graph, data, 4));
    BindUnsignedInput(2, &ref_.introId, Read<uint32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 2)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* object = Resolve(*this, ref_);
    if (object == nullptr) return;
    if (InteractProfileRegistry* registry = InteractComponentManager::Registry())
      registry->SetProfilePriority(static_cast<int8_t>(properties_), *object, interactions::NameOf(name_));
    Signal(*this, 0);
  }

 private:
  int32_t properties_ = 0;
  AGRCString* name_ = nullptr;
  AGInstanceRef ref_;
};

/// What the interaction commands by name share: input 0 acts, input 1 is the interaction's
/// name, inputs 2 and 3 name the object and the character (their intro ids).
class NamedInteractionCommand : public ActionGraphNode {
 protected:
  NamedInteractionCommand(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, bool start)
      : ActionGraphNode(graph, typeId, 4, 1), start_(start) {
    BindSignalInput(0);
    BindStringInput(1, &name_, DataText(graph, data, 0));
    BindUnsignedInput(2, &object_.introId, Read<uint32_t>(data, 4));
    BindUnsignedInput(3, &character_.introId, Read<uint32_t>(data, 8));
  }
  /// Drops the cached handles of the references just written.
  void ForgetWrittenReferences() {
    if (Written(*this, 2)) object_.cached = {0, 0};
    if (Written(*this, 3)) character_.cached = {0, 0};
  }

  bool start_;
  AGRCString* name_ = nullptr;
  AGInstanceRef object_;
  AGInstanceRef character_;
};

/// Forces an interaction of a character with the object to begin (454) or end (455) through
/// the object's script; the output fires at the next update (offline), or for a beginning in
/// a network session when the session confirms it.
class AGObjectInteractForceNode final : public NamedInteractionCommand {
 public:
  static constexpr uint32_t kDataBytes = 12;
  static constexpr int32_t kStartType = 454;

  AGObjectInteractForceNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NamedInteractionCommand(graph, typeId, data, typeId == kStartType) {}

  void Activate(uint32_t reason, uintptr_t) override {
    ForgetWrittenReferences();
    if (reason == kActivateUpdate) {
      StopUpdates();
      if (!start_ || NetManagerBase::IsOffline()) Signal(*this, 0);
      return;
    }
    if (reason == kActivateNetSync) {
      Signal(*this, 0);
      return;
    }
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* object = Resolve(*this, object_);
    Instance* character = Resolve(*this, character_);
    if (object == nullptr || character == nullptr || !character->IsNetMaster()) return;
    if (!start_ && !interactions::IsPlayer(*character)) return;
    if (start_ && !NetManagerBase::IsOffline()) KeepRequestForConfirmation(*character);
    if (ScriptObject* script = ScriptObjectOfInstance(object)) {
      const ScriptText text(interactions::NameOf(name_));
      const uint32_t arguments[2] = {text.Word(), character->uniqueId};
      CallObjectScript(*script, start_ ? interactions::kInteractForceStartMethod : interactions::kInteractForceEndMethod,
                       2, arguments);
    }
    StartUpdates();
  }

 private:
  /// Tells the player which graph node waits for the session to confirm her interaction.
  void KeepRequestForConfirmation(Instance& character) const {
    Player* player = interactions::IsPlayer(character) ? PlayerOf(&character) : nullptr;
    if (player == nullptr) return;
    const Instance* owner = GetOwnerInstance();
    player->interaction.graphRequest = {owner != nullptr ? owner->handle : InstanceHandle{0, 0}, GetPersistentKey()};
  }
};

/// Puts a request to answer the object's advertise profile at the front of the player's
/// interaction entry list (431), or takes the first such request of a graph away (432).
class AGObjectAdvertiseRequestNode final : public NamedInteractionCommand {
 public:
  static constexpr uint32_t kDataBytes = 12;
  static constexpr int32_t kStartType = 431;
  /// The kind of the entries that graphs ask for.
  static constexpr int32_t kGraphRequestKind = 2;

  AGObjectAdvertiseRequestNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NamedInteractionCommand(graph, typeId, data, typeId == kStartType) {}

  void Activate(uint32_t reason, uintptr_t) override {
    ForgetWrittenReferences();
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* object = Resolve(*this, object_);
    Player* player = PlayerOf(Resolve(*this, character_));
    if (object == nullptr || player == nullptr) return;
    const AdvertiseProfileTable* table = InteractComponentManager::AdvertiseTable();
    const auto profile =
        reinterpret_cast<uintptr_t>(table != nullptr ? table->Find(*object, interactions::NameOf(name_)) : nullptr);
    Array<InteractionEntry>& entries = player->interaction.entries;
    if (start_) {
      const InteractionEntry request{object->handle, profile, kGraphRequestKind};
      entries.Insert(entries.begin(), &request, &request + 1);
    } else {
      for (InteractionEntry* entry = entries.begin(); entry != entries.end(); ++entry) {
        if (entry->kind == kGraphRequestKind && entry->value == profile && GetInstance(entry->handle) == object) {
          entries.Erase(entry, entry + 1);
          break;
        }
      }
    }
    Signal(*this, 0);
  }
};

/// Switches the object's interactions on or off for NPCs: one entry, or (entry index negative)
/// the whole component, once the object has an interaction for the character type; a composite
/// without interactions switches its object section.
class AGObjectEnableNPCInteraction final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;

  AGObjectEnableNPCInteraction(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1),
        disable_(Flag(data, 4)),
        entry_(Read<int32_t>(data, 8)),
        characterType_(Read<int32_t>(data, 12)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* object = Resolve(*this, ref_);
    if (object == nullptr) return;
    if (InteractComponent* interact = FindInteractComponent(object)) {
      if (interact->FindInteraction(characterType_, 0) < 0) return;
      if (entry_ < 0)
        interact->npcInteractionEnabled = disable_ ? 0 : 1;
      else
        interact->SetInteractionEnabled(entry_, !disable_);
    } else if (IsInstanceOfObject(object, kUberObjectId)) {
      if (UberObjectSection* section = GetInstanceObjectSection(object)) section->npcInteractionEnabled = disable_ ? 0 : 1;
    }
    Signal(*this, 0);
  }

 private:
  bool disable_;
  int32_t entry_;
  int32_t characterType_;
  AGInstanceRef ref_;
};

/// Chooses the interaction point of the object's section (427, 428): an entry of its composite's
/// interaction point table, or none for -1. An index outside the table leaves the point as it
/// was.
class Interact_Set final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  static constexpr int32_t kNoPoint = -1;

  Interact_Set(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), point_(Read<int32_t>(data, 0)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* object = Resolve(*this, ref_);
    if (object == nullptr) return;
    UberObjectSection* section = GetInstanceObjectSection(object);
    if (section != nullptr && point_ == kNoPoint) {
      section->interactionPoint = nullptr;
    } else if (section != nullptr && section->composite != nullptr && section->composite->owner != nullptr) {
      const std::span<const UberInteractionPoint> table =
          UberSectionPartsSlot().Get().InteractionPoints(*section->composite->owner);
      if (point_ >= 0 && static_cast<size_t>(point_) < table.size()) section->interactionPoint = &table[point_];
    }
    Signal(*this, 0);
  }

 private:
  int32_t point_;
  AGInstanceRef ref_;
};

/// What the three event nodes share: a profile name and an object (0: the graph's owner), and
/// one listener per event, made again at start and whenever an input is written.
class ProfileEventNode : public ActionGraphNode {
 public:
  /// An event of the object arrived on listener `index`.
  virtual void Heard(uint32_t index, const interactions::EventPayload& payload) = 0;

 protected:
  static constexpr uint32_t kMostEvents = 4;

  ProfileEventNode(ActionGraphInstance& graph, int32_t typeId, uint32_t outputs, const uint8_t* data,
                   const char* const* events, uint32_t eventCount)
      : ActionGraphNode(graph, typeId, 2, outputs), events_(events), eventCount_(eventCount) {
    BindStringInput(0, &name_, DataText(graph, data, 0));
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
  }
  /// True for the start and for any written input: the listeners were made again.
  bool Relisten(uint32_t reason) {
    if (reason != kActivateStart && reason != kActivateInputWritten) return false;
    if (Written(*this, 1)) ref_.cached = {0, 0};
    const uint32_t on = GetInstanceIdOrOwner(ref_.introId, true);
    for (uint32_t i = 0; i < eventCount_; ++i) listeners_[i] = std::make_unique<Listener>(events_[i], on, *this, i);
    return true;
  }
  /// The payload's user when the profile is the node's (exactly) and the user exists; null else.
  const Instance* UserOf(const interactions::EventPayload& payload) const {
    if (payload.user == nullptr || payload.profile == nullptr) return nullptr;
    return strcmp(payload.profile, interactions::NameOf(name_)) == 0 ? payload.user : nullptr;
  }

 private:
  class Listener final : public EventListener {
   public:
    Listener(const char* event, uint32_t on, ProfileEventNode& node, uint32_t index)
        : EventListener(event, on, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          node_(node),
          index_(index) {}
    void HandleEvent(EventId, Msg* msg) override {
      const void* bytes = msg != nullptr ? msg->GetPayload() : nullptr;
      if (bytes == nullptr) return;
      interactions::EventPayload payload;
      memcpy(&payload, bytes, sizeof payload);
      node_.Heard(index_, payload);
    }

   private:
    ProfileEventNode& node_;
    uint32_t index_;
  };

  const char* const* events_;
  uint32_t eventCount_;
  AGRCString* name_ = nullptr;
  AGInstanceRef ref_;
  std::unique_ptr<Listener> listeners_[kMostEvents];
};

/// An interaction of the profile starts or ends, or its prompt shows or hides: the user's id,
/// then the event's signal. Events that arrive while the graphs are updated wait for the
/// node's next update (one frame more when another graph is being stepped).
class AGObjectInteractEvent final : public ProfileEventNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGObjectInteractEvent(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ProfileEventNode(graph, typeId, 5, data, kEvents, 4) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (Relisten(reason) || reason != kActivateUpdate) return;
    if (skip_) {
      skip_ = false;
      return;
    }
    StopUpdates();
    SendUnsigned(*this, kUserOutput, userId_);
    for (uint32_t i = 0; i < 4; ++i)
      if ((pending_ & (1u << i)) != 0) Signal(*this, i);
    pending_ = 0;
    userId_ = 0;
  }

  void Heard(uint32_t index, const interactions::EventPayload& payload) override {
    const Instance* user = UserOf(payload);
    if (user == nullptr || !user->IsNetMaster()) return;
    if (!graph->runtime.IsUpdating()) {
      SendUnsigned(*this, kUserOutput, user->uniqueId);
      Signal(*this, index);
      return;
    }
    pending_ |= 1u << index;
    userId_ = user->uniqueId;
    StartUpdates();
    if ((graph->flags & ActionGraphInstance::kDraining) == 0) skip_ = true;
  }

 private:
  static constexpr uint32_t kUserOutput = 4;
  static constexpr const char* kEvents[4] = {"OnInteractStart", "OnInteractEnd", "OnInteractPromptShow",
                                             "OnInteractPromptHide"};

  uint32_t pending_ = 0;
  uint32_t userId_ = 0;
  bool skip_ = false;
};

/// A user enters or leaves the profile's volume: its id, then the signal, at once.
class AGObjectInteractCondition final : public ProfileEventNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGObjectInteractCondition(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ProfileEventNode(graph, typeId, 3, data, kEvents, 2) {}

  void Activate(uint32_t reason, uintptr_t) override { Relisten(reason); }
  void Heard(uint32_t index, const interactions::EventPayload& payload) override {
    const Instance* user = UserOf(payload);
    if (user == nullptr || !user->IsNetMaster()) return;
    SendUnsigned(*this, 2, user->uniqueId);
    Signal(*this, index);
  }

 private:
  static constexpr const char* kEvents[2] = {"OnInteractVolumeEntry", "OnInteractVolumeExit"};
};

/// An advertisement of the profile starts, ends or has its query denied.
class AGObjectAdvertiseEvent final : public ProfileEventNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGObjectAdvertiseEvent(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ProfileEventNode(graph, typeId, 4, data, kEvents, 3) {}

  void Activate(uint32_t reason, uintptr_t) override { Relisten(reason); }
  void Heard(uint32_t index, const interactions::EventPayload& payload) override {
    const Instance* user = UserOf(payload);
    if (user == nullptr) return;
    SendUnsigned(*this, 3, user->uniqueId);
    Signal(*this, index);
  }

 private:
  static constexpr const char* kEvents[3] = {"OnAdvertiseStart", "OnAdvertiseEnd", "OnAdvertiseDenyQuery"};
};

namespace {

const int32_t kInteractionRegistered[] = {
    Add<AGObjectProfileEnableNode>(456),
    Add<AGObjectProfileEnableNode>(430),
    Add<AGObjectInteractProfileSetProperties>(457),
    Add<Interact_Set>(427),
    Add<Interact_Set>(428),
    Add<AGObjectInteractForceNode>(454),
    Add<AGObjectInteractForceNode>(455),
    Add<AGObjectEnableNPCInteraction>(445),
    Add<AGObjectAdvertiseRequestNode>(431),
    Add<AGObjectAdvertiseRequestNode>(432),
    Add<AGObjectInteractEvent>(458),
    Add<AGObjectInteractCondition>(459),
    Add<AGObjectAdvertiseEvent>(429),
};

}  // namespace

}  // namespace zyn::nodes

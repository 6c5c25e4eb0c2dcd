// Instance identity and query nodes: name instances (intro ids, sections of composites, the
// players), walk sections and instances in range one value per activation, and test
// instances (valid, of an object, a player, near or facing another).
//
//   136 AGInstanceIDNode          129 AGInstanceGetSectionNode   125 AGInstanceGetCompositeNode
//   97 AGInstanceAllSectionsNode  165 AGInstanceSectionListNode  106, 108 name nodes
//   175 AGUnitInstanceIDNode      422 AGUnitIDNode               137 AGInstanceIsObjectID
//   138 AGInstanceIsPlayerID      139 AG_Instance_IsValid        153, 154, 155 local players
//   159 AGInstanceOwnerPlayerNode 160 AGInstanceMultiPlayerNode  126, 128 network handles
//   96 AGInstanceAllInRangeNode   100 proximity test             142 AGInstanceIsFacing
//   124 AGInstanceGetCharacter    103 InstanceContainerNode

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "engine/core/math/AnglesToPoint.h"
#include "game/npc/senses/NpcSightQueries.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfoList.h"

namespace zyn::nodes {

namespace identity {

// The section of a composite instance at an index (composite data, index in range, live).
Instance* SectionOf(const Instance& composite, int32_t index) {
  // The object test comes before the composite data is read, so an instance of another object
  // gives null here. Both callers take null as nothing to send.
  if (!IsInstanceOfObject(&composite, kUberObjectId)) return nullptr;
  const UberObjectComposite* data = UberObjectComposite::FromInstance(&composite);
  return data != nullptr ? data->GetSectionInstance(index) : nullptr;
}

// The player of a local player-info record by its place in the local list (0 the first);
// kThisStation: the first local record with a player.
constexpr int32_t kThisStation = -1;
// Place counts only records that have a player with an instance, while view is the raw index in
// the local list, so the two can differ. With local records [empty, P, Q], place 0 gives P with
// view 1 and place 1 gives Q with view 2. When the result is null, view is left unwritten.
const Player* LocalPlayer(int32_t place, uint32_t* view) {
  Array<PlayerInfo*>& local = GetPlayerInfoList().Local();
  for (uint32_t i = 0, found = 0; i < local.Count(); ++i) {
    const Player* player = local[i]->player;
    if (player == nullptr || player->instance == nullptr) continue;
    if (place == kThisStation || static_cast<int32_t>(found) == place) {
      *view = i;
      return player;
    }
    ++found;
  }
  return nullptr;
}

// The player of the record in a slot, local or remote.
const Player* PlayerInSlot(int32_t slot) {
  PlayerInfoList& infos = GetPlayerInfoList();
  // Local records are searched before remote ones, so a local player wins if both lists hold the
  // slot. A record that matches the slot but has no player, or a player without an instance, is
  // passed over and the search goes on.
  for (Array<PlayerInfo*>* list : {&infos.Local(), &infos.Remote()}) {
    for (uint32_t i = 0; i < list->Count(); ++i) {
      const PlayerInfo* info = (*list)[i];
      if (info->slot == slot && info->player != nullptr && info->player->instance != nullptr) return info->player;
    }
  }
  return nullptr;
}

}  // namespace identity

/// The base of the player nodes: two listeners that make the node look again whenever a
/// player instance is added or removed.
class AGBaseInstancePlayerNode : public ActionGraphNode {
 public:
  // Listens for the event on any instance and keeps a plain reference to its node, which is valid
  // because the node owns the listener. The handler does no lookup itself; it turns updates on,
  // and the node's next update activation does the work.
  class Listener final : public EventListener {
   public:
    Listener(const char* event, AGBaseInstancePlayerNode& node)
        : EventListener(event, kAnyInstanceId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          node_(node) {}
    void HandleEvent(EventId, Msg*) override { node_.StartUpdates(); }

   private:
    AGBaseInstancePlayerNode& node_;
  };

 protected:
  AGBaseInstancePlayerNode(ActionGraphInstance& graph, int32_t typeId, uint32_t inputs, uint32_t outputs)
      : ActionGraphNode(graph, typeId, inputs, outputs),
        added_(std::make_unique<Listener>("player_instance_added", *this)),
        removed_(std::make_unique<Listener>("player_instance_removed", *this)) {}

 private:
  // Both listeners live as long as the node and are not replaced. They stay in place after a
  // player was found and updates were stopped, which is how a later change of players wakes the
  // node again.
  std::unique_ptr<Listener> added_;
  std::unique_ptr<Listener> removed_;
};

// Names a local player. Until one is found the node polls through updates; once it is found, the
// three outputs are sent and polling ends until a base listener starts it again.
class AGInstancePlayerNode final : public AGBaseInstancePlayerNode {
 public:
  static constexpr uint32_t kDataBytes = 0;

  AGInstancePlayerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : AGBaseInstancePlayerNode(graph, typeId, 0, 3),
        place_(typeId == 154 ? 0 : typeId == 155 ? 1 : identity::kThisStation) {}
  void Activate(uint32_t reason, uintptr_t) override {
    // Updates must get past this test along with input writes, because the retry after a failed
    // lookup arrives as an update.
    if (reason > kActivateInputWritten) return;
    uint32_t view = 0;
    const Player* player = identity::LocalPlayer(place_, &view);
    // Nothing is sent while the player is missing, so whatever reads the outputs keeps what it
    // had.
    if (player == nullptr) {
      StartUpdates();
      return;
    }
    SendUnsigned(*this, 0, player->instance->uniqueId);
    SendUnsigned(*this, 1, view);
    // Shifts the device number up by one: device 0 is sent as 1, and a device of -1 would wrap
    // round to 0.
    SendUnsigned(*this, 2, static_cast<uint32_t>(player->inputDevice) + 1u);
    StopUpdates();
  }

 private:
  // Which local player to name: 0 for id 154, 1 for id 155, and kThisStation for id 153. A new
  // type id registered for this class falls into the kThisStation case unless the constructor's
  // choice is extended.
  int32_t place_;
};

// Names a player by number across local and remote records, with the same polling and waking as
// the local player node. The number is a bound input, so it can change while the node waits, and
// the next lookup uses the new value.
class AGInstanceMultiPlayerNode final : public AGBaseInstancePlayerNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGInstanceMultiPlayerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGBaseInstancePlayerNode(graph, typeId, 1, 2) {
    BindIntInput(0, &number_, Read<int32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason > kActivateInputWritten) return;
    // The input counts from 1 and slots count from 0, so number 1 looks up slot 0. A number of 0
    // asks for slot -1.
    const Player* player = identity::PlayerInSlot(number_ - 1);
    if (player == nullptr) {
      StartUpdates();
      return;
    }
    SendUnsigned(*this, 0, player->instance->uniqueId);
    SendBool(*this, 1, player->controlKind == Player::kControlLocal);
    StopUpdates();
  }

 private:
  int32_t number_ = 1;
};

// Finds the player behind the graph's owner. Candidate proposes one instance, and Activate accepts
// it only if it carries the player flag; otherwise the node polls until a candidate qualifies.
class AGInstanceOwnerPlayerNode final : public AGBaseInstancePlayerNode {
 public:
  static constexpr uint32_t kDataBytes = 1;

  AGInstanceOwnerPlayerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : AGBaseInstancePlayerNode(graph, typeId, 0, 2), keepWatching_(Flag(data, 0)) {}
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason > kActivateInputWritten) return;
    const Instance* candidate = Candidate();
    if (candidate == nullptr || (candidate->flags & Instance::kPlayerFlag) == 0) {
      // waiting_ keeps StartUpdates from being called again on each failed update while the node
      // is already polling.
      if (!waiting_) StartUpdates();
      waiting_ = true;
      return;
    }
    const Player* player = Player::Of(candidate);
    SendUnsigned(*this, 0, candidate->uniqueId);
    // The id was already sent on the strength of the flag alone, so an instance without a Player
    // record still gets its id out and simply reports not local.
    SendBool(*this, 1, player != nullptr && player->controlKind == Player::kControlLocal);
    // With the data flag set, updates that are running go on after a success. The owner is then
    // examined again and the outputs are sent on each update, which follows a weapon or item that
    // changes hands.
    if (!keepWatching_) StopUpdates();
    waiting_ = false;
  }

 private:
  // The owner itself when it is a player character, else the instance it is attached to;
  // unattached, the holder its first component of these names: a weapon's holder, a
  // projectile's shooter, an inventory item's holder.
  const Instance* Candidate() const {
    const Instance* owner = GetOwnerInstance();
    if (owner == nullptr || (owner->flags & Instance::kPlayerFlag) != 0) return owner;
    const HierarchyComponent* links = HierarchyComponent::Of(owner);
    // A parent ends the search even when it is not a player. A weapon attached to a crate proposes
    // the crate, which Activate rejects, and the weapon's holder is not asked.
    if (links != nullptr && links->parent != nullptr) return links->parent;
    if (const WeaponComponent* weapon = FindWeaponComponent(owner)) return weapon->GetHolder();
    // The shooter is stored as a handle and looked up on each call, so the result can be null,
    // which Activate treats as no player yet.
    if (const ProjectileComponent* projectile = FindProjectileComponent(owner)) return GetInstance(projectile->shooter);
    if (const InventoryMemberComponent* member = FindInventoryMemberComponent(owner)) return member->GetHolderInstance();
    return nullptr;
  }

  bool keepWatching_;
  // True from the first failed lookup until the next successful one.
  bool waiting_ = false;
};

/// Sends the data word (an intro id or a unit id) at start and on any input.
class AGDataWordNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGDataWordNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 1), word_(Read<uint32_t>(data, 0)) {}
  void Activate(uint32_t reason, uintptr_t) override {
    // The word goes out as it stands; whether an instance with that id exists is not checked here.
    if (reason == kActivateStart || reason == kActivateInputWritten) SendUnsigned(*this, 0, word_);
  }

 private:
  uint32_t word_;
};

// Names an instance by intro id, or one section of a composite when a section index is given. The
// plain case answers at once from the data, while the section case needs the composite to be live
// and so works through listeners.
class AGInstanceIDNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 6;

  AGInstanceIDNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 1), introId_(Read<uint32_t>(data, 0)), section_(Read<int16_t>(data, 4)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    // Section -1 means no section is wanted. The intro id is then sent without looking the
    // instance up, and an intro id of 0 stands for the graph's owner.
    if (section_ == -1) {
      SendUnsigned(*this, 0, introId_ != 0 ? introId_ : GetOwnerInstanceId());
      return;
    }
    Look();
  }

 private:
  using Listener = NodeEventListener<AGInstanceIDNode>;

  // The composite by intro id: while it is not live, wait for its introduction; once it is,
  // send the section's id and wait for the composite's removal to start again.
  void Look() {
    Instance* composite = FindInstanceByIntroID(introId_);
    if (composite == nullptr) {
      Replace(introduced_, std::make_unique<Listener>("evInstanceIntroduced", introId_, *this, &AGInstanceIDNode::OnIntroduced));
      return;
    }
    Instance* section = identity::SectionOf(*composite, section_);
    if (section == nullptr) return;
    SendUnsigned(*this, 0, section->uniqueId);
    // The removal listener is keyed by the unique id of the instance just found, while the
    // introduction listener is keyed by the intro id. That way the wait ends with this very
    // instance, and a later one with the same intro id can be picked up.
    Replace(removed_, std::make_unique<Listener>("evControlRemove", composite->uniqueId, *this, &AGInstanceIDNode::OnRemoved));
  }
  void OnIntroduced() {
    const Instance* composite = FindInstanceByIntroID(introId_);
    // The event alone is not enough: the instance must be findable and be a composite. Otherwise
    // the introduction listener stays in place and waits for a later event.
    if (composite == nullptr || !IsInstanceOfObject(composite, kUberObjectId)) return;
    Replace(introduced_, nullptr);
    Look();
  }
  void OnRemoved() {
    Replace(removed_, nullptr);
    Replace(introduced_, std::make_unique<Listener>("evInstanceIntroduced", introId_, *this, &AGInstanceIDNode::OnIntroduced));
  }
  // A listener may be replaced from inside its own handler: the old one is kept until the
  // next replacement, so it is never freed while it runs.
  void Replace(std::unique_ptr<Listener>& slot, std::unique_ptr<Listener> next) {
    retired_ = std::move(slot);
    slot = std::move(next);
  }

  uint32_t introId_;
  int16_t section_;
  std::unique_ptr<Listener> introduced_;
  std::unique_ptr<Listener> removed_;
  std::unique_ptr<Listener> retired_;
};

// Both the composite and the section index are inputs here, and a composite that is not live yet
// is polled for through updates instead of events.
class AGInstanceGetSectionNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGInstanceGetSectionNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindUnsignedInput(0, &compositeId_, Read<uint32_t>(data, 0));
    BindIntInput(1, &section_, Read<int32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // A section of -1 means none has been chosen, so nothing is looked up and no polling starts.
    if (reason > kActivateInputWritten || section_ == -1) return;
    const Instance* composite = FindInstanceByIntroID(compositeId_ != 0 ? compositeId_ : GetOwnerInstanceId());
    if (composite == nullptr) {
      // An update that fails leaves polling as it is, since the activation itself shows that
      // updates are running.
      if (reason != kActivateUpdate) StartUpdates();
      return;
    }
    const Instance* section = identity::SectionOf(*composite, section_);
    if (section != nullptr) SendUnsigned(*this, 0, section->uniqueId);
    // Polling ends once the section itself was sent. If the composite has appeared but the section
    // has not, the updates go on.
    if (reason == kActivateUpdate && section != nullptr) StopUpdates();
  }

 private:
  uint32_t compositeId_ = 0;
  int32_t section_ = -1;
};

class AGInstanceGetCompositeNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGInstanceGetCompositeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason > kActivateInputWritten) return;
    // Clearing the cached handle makes Resolve look up the newly written id. Without this the node
    // could go on answering for the instance it resolved before.
    if (Written(*this, 0)) ref_.cached = {0, 0};
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) {
      if (reason != kActivateUpdate) StartUpdates();
      return;
    }
    // Composites and their sections are instances of the same object, so the object test cannot
    // tell them apart. The composite is the one with the uber-driven flag; one without it is a
    // section, and its parent is the composite to send.
    const bool section = IsInstanceOfObject(instance, kUberObjectId) && (instance->flags & Instance::kUberDriven) == 0;
    if (section && instance->parent != nullptr) SendUnsigned(*this, 0, instance->parent->uniqueId);
    else if (!section && reason != kActivateUpdate) SendUnsigned(*this, 0, instance->uniqueId);
    if (reason == kActivateUpdate) StopUpdates();
  }

 private:
  AGInstanceRef ref_;
};

/// The sections of a composite one per activation: all of them (97) or a listed few (165).
class AGInstanceSectionWalkNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;

  // The two type ids lay out their data differently. Id 97 has its instance id at offset 4; id 165
  // has the list length at 0, the list address at 4 and the instance id at 12.
  static ActionGraphNode* Make(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
    if (memory == nullptr) return nullptr;
    const int32_t* list = nullptr;
    uint32_t count = 0;
    if (typeId == kListed) {
      count = Read<uint32_t>(data, 0);
      list = Ptr32<const int32_t>::FromWord(Read<uint32_t>(data, 4)).Get();
      // The size is worked out in 64 bits because a large count would wrap in 32: 0x40000001
      // entries of 4 bytes would come out as 4 bytes and pass the test. A list that does not lie
      // within the graph block makes creation fail; an empty list needs no address.
      if (count != 0 && !graph.blockUnderConstruction.HoldsRecord(list, uint64_t{4} * count)) return nullptr;
    }
    return new (memory) AGInstanceSectionWalkNode(graph, typeId, Read<uint32_t>(data, typeId == kListed ? 12 : 4), list, count);
  }

  AGInstanceSectionWalkNode(ActionGraphInstance& graph, int32_t typeId, uint32_t instanceId, const int32_t* list,
                            uint32_t count)
      : ActionGraphNode(graph, typeId, 2, 1), listed_(typeId == kListed), list_(list), listCount_(count) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, instanceId);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // Writing the instance alone changes the target without starting a walk. During a walk, the
    // remaining steps continue from the current counter on the new instance.
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason == kActivateInputWritten && Written(*this, 0)) Begin();
    else if (reason == kActivateDeferred) Next();
  }

 private:
  static constexpr int32_t kListed = 165;

  const UberObjectComposite* CompositeOf(const Instance& instance) const {
    return IsInstanceOfObject(&instance, kUberObjectId) ? UberObjectComposite::FromInstance(&instance) : nullptr;
  }
  // Read afresh at each step, so a full walk follows the composite's current number of sections,
  // while a listed walk keeps the length from its data.
  uint32_t Length(const UberObjectComposite& composite) const {
    return listed_ ? listCount_ : static_cast<uint32_t>(composite.sections.size());
  }
  int32_t SectionAt(uint32_t i) const { return listed_ ? list_[i] : static_cast<int32_t>(i); }

  // Starts the walk or restarts it from the beginning, sending the first section in this same
  // activation. Next sends the rest, one for each deferred activation.
  void Begin() {
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    const UberObjectComposite* composite = CompositeOf(*instance);
    // When there is nothing to walk, the instance itself is sent as the single value. This covers
    // an instance that is no composite, an empty list or composite, and, for the full walk, a
    // composite whose section 0 is not live.
    if (composite == nullptr || Length(*composite) == 0 || (!listed_ && composite->GetSectionInstance(0) == nullptr)) {
      SendUnsigned(*this, 0, instance->uniqueId);
      return;
    }
    counter_ = 0;
    if (const Instance* section = composite->GetSectionInstance(SectionAt(0))) SendUnsigned(*this, 0, section->uniqueId);
    // The counter means different things in the two walks. A listed walk stores the next entry to
    // send; a full walk stores the section just handled and advances it at the top of Next.
    // Changing one of the increments without its partner would skip or repeat a section.
    if (listed_) counter_ = 1;
    if (!listed_ || counter_ < Length(*composite)) RequestDeferred();
  }
  void Next() {
    const Instance* instance = Resolve(*this, ref_);
    const UberObjectComposite* composite = instance != nullptr ? CompositeOf(*instance) : nullptr;
    // The instance is resolved again at each step, so a composite that goes away between
    // activations ends the walk without a further value.
    if (composite == nullptr) return;
    // For a composite with 3 sections, Begin handles 0 and Next handles 1 and then 2. The third
    // call to Next raises the counter to 3, sends nothing and asks for no further activation.
    if (!listed_) ++counter_;
    if (counter_ < Length(*composite)) {
      // A section that is not live is left out, but its step still takes an activation.
      if (const Instance* section = composite->GetSectionInstance(SectionAt(counter_))) SendUnsigned(*this, 0, section->uniqueId);
    }
    if (listed_) ++counter_;
    if (counter_ < Length(*composite)) RequestDeferred();
  }

  bool listed_;
  // Points into the graph block and is not copied, so the block must outlive the node.
  const int32_t* list_;
  uint32_t listCount_;
  uint32_t counter_ = 0;
  AGInstanceRef ref_;
};

/// The name of an instance's object (106 and 108 behave alike).
class AGInstanceObjectNameNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 5;
  AGInstanceObjectNameNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), atStart_(Flag(data, 4)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    // An input write is answered whichever input it was. At start the node answers only if the
    // data flag asks for it or the instance input has already been written.
    const bool answer = reason == kActivateInputWritten || (reason == kActivateStart && (atStart_ || Written(*this, 0)));
    if (!answer) return;
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    // An object without a name is sent as empty text, so the output is still refreshed. An
    // instance that cannot be resolved sends nothing.
    SendText(*this, 0, instance->GetObjectName() != nullptr ? instance->GetObjectName() : "");
  }

 private:
  bool atStart_;
  AGInstanceRef ref_;
};

class AGInstanceIsObjectID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 14;
  AGInstanceIsObjectID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 3),
        objectId_(Read<uint32_t>(data, 4)),
        typeName_(Read<uint32_t>(data, 8)),
        checkType_(Flag(data, 12)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // The target is refreshed before the test for the trigger, so an id written without the
    // trigger still clears the old handle for the next question.
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const Instance* instance = Resolve(*this, ref_);
    // An instance that cannot be resolved counts as a mismatch, so each trigger gets an answer.
    // The result goes out on output 0, and then output 1 signals a match or output 2 a mismatch.
    SendComparison3(instance != nullptr && instance->MatchesObjectID(objectId_, typeName_, checkType_));
  }

 private:
  void SendComparison3(bool result) {
    SendBool(*this, 0, result);
    Signal(*this, result ? 1 : 2);
  }
  uint32_t objectId_;
  uint32_t typeName_;
  bool checkType_;
  AGInstanceRef ref_;
};

class AGInstanceIsPlayerID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGInstanceIsPlayerID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    // Output 0 signals yes and output 1 signals no. Unlike the object and validity tests, this
    // node has no output carrying the result as a value.
    Signal(*this, IsPlayerObject(Resolve(*this, ref_)) ? 0 : 1);
  }

 private:
  AGInstanceRef ref_;
};

class AGInstanceIsValid final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGInstanceIsValid(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 3) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 1)) return;
    const bool valid = Resolve(*this, ref_) != nullptr;
    // Output 1 signals valid and output 2 signals invalid; output 0 carries the same answer as a
    // value.
    Signal(*this, valid ? 1 : 2);
    SendBool(*this, 0, valid);
  }

 private:
  AGInstanceRef ref_;
};

/// Network handles: offline an instance has none (126 sends 0) and no handle names one (128
/// sends 0 on its id output, then "handle was 0" or "not found").
class AGInstanceNetHandleNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGInstanceNetHandleNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, typeId == kFromHandle ? 4 : 2), fromHandle_(typeId == kFromHandle) {
    // The bound word sits at offset 0 for id 128 and at offset 4 for id 126. fromHandle_ is
    // already set here because the initialiser list runs before the constructor body.
    BindUnsignedInput(0, &word_, Read<uint32_t>(data, fromHandle_ ? 0 : 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (!fromHandle_) {
      SendUnsigned(*this, 1, 0);
      return;
    }
    SendUnsigned(*this, 3, 0);
    Signal(*this, word_ == 0 ? 2 : 1);
  }

 private:
  static constexpr int32_t kFromHandle = 128;
  bool fromHandle_;
  uint32_t word_ = 0;
};

// Walks the list of used instances and sends those within the radius of a point, at most one per
// activation. The trigger starts at the head of the list and deferred activations resume from the
// stored cursor.
class AGInstanceAllInRangeNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  AGInstanceAllInRangeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindSignalInput(0);
    BindPositionInput(1, centre_, Read<float>(data, 4), Read<float>(data, 8), Read<float>(data, 12));
    BindFloatInput(2, &radius_, Read<float>(data, 16));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, 0)) {
      // A trigger during a walk moves the cursor back to the head, so instances already sent can
      // be sent again.
      cursor_ = HandleOf(FirstUsedInstance());
    } else if (reason != kActivateDeferred) {
      return;
    }
    // The cursor is a handle: an instance removed between two activations ends the walk.
    for (Instance* at = GetInstance(cursor_); at != nullptr; at = NextUsedInstance(*at)) {
      const Vector3 d = Minus(at->position, VectorOf(centre_));
      // The distance is measured in three dimensions and an instance exactly at the radius is
      // included. Instances out of range are skipped within the same activation, so a single
      // activation may scan the whole list. Centre and radius are bound inputs, so a change during
      // the walk applies to the instances still to come.
      if (std::sqrt(d.LengthSquared()) > radius_) continue;
      Instance* next = NextUsedInstance(*at);
      // The following instance is stored without testing its range; the next activation does that.
      // The cursor is set before the send, so the walk does not depend on the sent instance still
      // existing afterwards.
      cursor_ = HandleOf(next);
      SendUnsigned(*this, 0, at->uniqueId);
      // At the end of the list no further activation is requested. The node sends no signal to say
      // that the walk is over.
      if (next != nullptr) RequestDeferred();
      return;
    }
    cursor_ = {0, 0};
  }

 private:
  float centre_[3] = {};
  float radius_ = 0.0f;
  InstanceHandle cursor_ = {0, 0};
};

// Tests in order whether b is close enough to a, within a's facing angle, and, if asked, in clear
// sight. Passing sends the result, the angle and the distance; failing any test, or being unable
// to resolve either instance, gives just the signal on output 1.
class AGInstanceCheckProximityNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 21;
  /// Distances at or below this skip the angle test.
  static constexpr float kSamePlace = 0.1f;

  AGInstanceCheckProximityNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 4) {
    BindSignalInput(0);
    BindUnsignedInput(1, &a_.introId, Read<uint32_t>(data, 4));
    BindUnsignedInput(2, &b_.introId, Read<uint32_t>(data, 8));
    BindFloatInput(3, &distance_, Read<float>(data, 12));
    BindFloatInput(4, &angle_, Read<float>(data, 16));
    BindBoolInput(5, &needLine_, Flag(data, 20));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    if (Written(*this, 1)) a_.cached = {0, 0};
    if (Written(*this, 2)) b_.cached = {0, 0};
    Instance* a = Resolve(*this, a_);
    Instance* b = Resolve(*this, b_);
    if (a == nullptr || b == nullptr) {
      Signal(*this, 1);
      return;
    }
    // Both ends are swapped for their first section before anything is measured, so position,
    // facing and sight line all belong to the same instance.
    a = FirstSectionOf(a);
    b = FirstSectionOf(b);
    const float distance = std::sqrt(Minus(b->position, a->position).LengthSquared());
    float turn = 0.0f;
    bool passed = distance <= distance_;
    // Direction means little when the two nearly coincide, so within 0.1 the angle counts as met
    // and is sent as 0.
    if (passed && distance > kSamePlace) {
      // An instance faces along the negative of row 1 of its frame, hence the factor of -1.
      // Dropping it would test the direction behind the instance.
      turn = YawDifferenceToPoint(a->position, Times(Row(FrameOf(*a), 1), -1.0f), b->position);
      // The limit is given in degrees and applies to each side: 30 accepts turns from -30 to 30, a
      // wedge 60 degrees wide. The turn is in radians, so the limit is converted here and the turn
      // is converted back when it is sent.
      passed = std::fabs(turn) <= angle_ * kDegreesToRadians;
    }
    // Reached only by pairs that passed distance and angle, so the sight query is not made for the
    // others.
    if (passed && needLine_ != 0) passed = GetNpcSightQueries().IsLineClear(*a, *b);
    if (!passed) {
      Signal(*this, 1);
      return;
    }
    SendBool(*this, 0, true);
    SendFloat(*this, 3, std::fabs(turn) * kRadiansToDegrees);
    SendFloat(*this, 2, distance);
  }

 private:
  // An uber-driven instance whose composite has a live section 0 stands for that section.
  static Instance* FirstSectionOf(Instance* instance) {
    // Without the uber-driven flag the instance is used as it is, which includes a single section
    // named directly.
    if ((instance->flags & Instance::kUberDriven) == 0) return instance;
    const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
    Instance* section = composite != nullptr && !composite->sections.empty() ? composite->GetSectionInstance(0) : nullptr;
    return section != nullptr ? section : instance;
  }

  AGInstanceRef a_;
  AGInstanceRef b_;
  float distance_ = 0.0f;
  float angle_ = 0.0f;
  uint8_t needLine_ = 0;
};

class AGInstanceIsFacing final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  AGInstanceIsFacing(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2), useSegment_(Flag(data, 8)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &a_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &b_.introId, Read<uint32_t>(data, 4));
  }
  // Any input write is answered, not only the trigger. If either instance cannot be resolved, both
  // outputs are left alone.
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    Instance* a = Resolve(*this, a_);
    const Instance* b = Resolve(*this, b_);
    if (a == nullptr || b == nullptr) return;
    Vector3 facing = Times(Row(FacingMatrix(*a), 1), -1.0f);
    Vector3 toward = Minus(b->position, a->position);
    // Both vectors must have unit length for the dot product to be a cosine. If the two instances
    // share a position, toward becomes zero, the cosine is 0 and the answer is false.
    facing.NormalizeOrZero();
    toward.NormalizeOrZero();
    const float cosine = Dot3(facing, toward);
    SendFloat(*this, 1, cosine);
    // True for the whole half space in front of a: b at 60 degrees off gives 0.5 and true, b at
    // exactly 90 degrees gives 0 and false. Height counts here, unlike the yaw test of the
    // proximity node.
    SendBool(*this, 0, cosine > 0.0f);
  }

 private:
  // The root matrix, or with the data byte the facing segment (2 for the player, else 1).
  Matrix FacingMatrix(Instance& instance) const {
    const TransformComponent* transform = TransformComponent::Of(&instance);
    if (useSegment_ && transform != nullptr && transform->current != nullptr) {
      const uint32_t segment = transform->GetFacingBone();
      // The segment number is checked against the number of matrices before indexing; a skeleton
      // without that segment falls back to the instance frame.
      if (segment < transform->matrixCount) return transform->current[segment];
    }
    return FrameOf(instance);
  }

  bool useSegment_;
  AGInstanceRef a_;
  AGInstanceRef b_;
};

/// Which of the six character models an instance is: one signal output per model.
class AGInstanceGetCharacter final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  static constexpr uint32_t kModels = 6;

  AGInstanceGetCharacter(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, kModels) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
    static constexpr const char* kNames[kModels] = {"veskathandry", "fenni_mp",   "vorsk_mp",
                                                     "damaro_mp",    "olvek_mp",   "scavenger_den_mp"};
    // The ids are looked up once per node. An id of 0 is left out of the comparison in Activate,
    // so that name cannot match. The position in the list is also the output number, so reordering
    // the names would rewire existing graphs.
    for (uint32_t i = 0; i < kModels; ++i) objectIds_[i] = FindObjectIDByName(kNames[i]);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    // The cached handle is dropped on every trigger, so the id is resolved again each time.
    ref_.cached = {0, 0};
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr || instance->objectData == nullptr) return;
    // Names that share an object id answer with the last of them.
    int32_t output = -1;
    for (uint32_t i = 0; i < kModels; ++i)
      if (objectIds_[i] != 0 && objectIds_[i] == instance->objectData->objectId) output = static_cast<int32_t>(i);
    // An instance that is none of the six sends no signal at all.
    if (output >= 0) Signal(*this, static_cast<uint32_t>(output));
  }

 private:
  AGInstanceRef ref_;
  uint32_t objectIds_[kModels] = {};
};

/// A set of instances kept by the graph: add, remove, iterate one per activation, count,
/// look up and read by index; instances that no longer exist are pruned when it is read.
class InstanceContainerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;

  static ActionGraphNode* Make(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
    if (memory == nullptr) return nullptr;
    const uint32_t initial = Read<uint32_t>(data, 16);
    // The initial ids follow the fixed 20 bytes, one 4-byte word each. Their size is computed in
    // 64 bits so that a large count cannot wrap to a small one, and a tail that does not fit makes
    // creation fail.
    if (!TailFits(graph, data + kDataBytes, uint64_t{4} * initial)) return nullptr;
    return new (memory) InstanceContainerNode(graph, typeId, data, initial);
  }

  InstanceContainerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, uint32_t initial)
      : ActionGraphNode(graph, typeId, 6, 5), initial_(data + kDataBytes), initialCount_(initial) {
    BindUnsignedInput(0, &add_, Read<uint32_t>(data, 0));
    BindUnsignedInput(1, &remove_, Read<uint32_t>(data, 4));
    BindSignalInput(2);
    BindSignalInput(3);
    BindUnsignedInput(4, &lookFor_, Read<uint32_t>(data, 8));
    BindUnsignedInput(5, &index_, Read<uint32_t>(data, 12));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      // Duplicates in the initial ids are dropped by Add, so the set can start with fewer members
      // than the data lists.
      for (uint32_t i = 0; i < initialCount_; ++i) Add(Read<uint32_t>(initial_, 4 * i));
      return;
    }
    if (reason == kActivateDeferred) {
      Iterate();
      return;
    }
    if (reason != kActivateInputWritten) return;
    // Inputs written in the same activation are handled in this order, so a count, lookup or read
    // sees the additions and removals made with it. An id that is both added and removed ends up
    // outside the set.
    if (Written(*this, 0)) Add(add_);
    if (Written(*this, 1)) Remove(remove_);
    if (Written(*this, 2)) {
      Prune();
      if (!members_.empty()) {
        // The walk runs over a copy, so later additions and removals do not disturb it: a member
        // removed halfway is still sent if its instance is live. Triggering again restarts with a
        // fresh copy. An empty set starts no walk and therefore gives no end signal.
        snapshot_ = members_;
        counter_ = 0;
        RequestDeferred();
      }
    }
    if (Written(*this, 3)) {
      Prune();
      SendUnsigned(*this, 1, static_cast<uint32_t>(members_.size()));
    }
    if (Written(*this, 4)) {
      Prune();
      bool found = false;
      for (const AGInstanceRef& member : members_) found = found || member.introId == lookFor_;
      Signal(*this, found ? 2 : 3);
    }
    if (Written(*this, 5)) {
      Prune();
      // An index past the end sends nothing. An index is not a lasting name for a member, because
      // removal and pruning move the last member into the gap.
      if (index_ < members_.size()) SendUnsigned(*this, 0, members_[index_].introId);
    }
  }

 private:
  void Add(uint32_t id) {
    for (const AGInstanceRef& member : members_)
      if (member.introId == id) return;
    // The zero handle means not resolved yet; the id is accepted without checking that its
    // instance exists, and the next Prune drops it if it does not.
    members_.push_back({id, {0, 0}});
  }
  // The first member with the id goes; the last takes its place.
  void Remove(uint32_t id) {
    for (size_t i = 0; i < members_.size(); ++i) {
      if (members_[i].introId != id) continue;
      // This keeps removal cheap but changes the order: removing B from [A, B, C, D] leaves [A, D,
      // C]. If the member is itself the last, it is assigned to itself and then popped.
      members_[i] = members_.back();
      members_.pop_back();
      return;
    }
  }
  // After a removal i stays where it is, because the member moved into the gap has not been
  // tested. With [A, B, C] where A and C are gone, C moves to the front, is tested and dropped in
  // turn, and B remains.
  void Prune() {
    for (size_t i = 0; i < members_.size();) {
      if (Resolve(*this, members_[i]) != nullptr) {
        ++i;
        continue;
      }
      members_[i] = members_.back();
      members_.pop_back();
    }
  }
  void Iterate() {
    // The copy was pruned when the walk began, but instances can go away between activations, so
    // each is resolved again. One that has gone is skipped and its step still takes an activation.
    if (counter_ < snapshot_.size() && Resolve(*this, snapshot_[counter_]) != nullptr)
      SendUnsigned(*this, 0, snapshot_[counter_].introId);
    ++counter_;
    if (counter_ < snapshot_.size()) {
      RequestDeferred();
      return;
    }
    // After the last member the copy is dropped and output 4 signals the end, in the same
    // activation as the last value.
    snapshot_.clear();
    Signal(*this, 4);
  }

  // Points at the tail of the node's data, which is not copied and so must stay in place until the
  // start activation has read it.
  const uint8_t* initial_;
  uint32_t initialCount_;
  uint32_t add_ = 0;
  uint32_t remove_ = 0;
  uint32_t lookFor_ = 0;
  uint32_t index_ = 0;
  std::vector<AGInstanceRef> members_;
  std::vector<AGInstanceRef> snapshot_;
  size_t counter_ = 0;
};

namespace {

// Filling this array during static initialisation registers the node types. Classes whose data
// needs checking or varies in length register their own Make, which can refuse by returning null.
// The section walk passes 8 bytes for id 97 and 16 for id 165 instead of its kDataBytes, matching
// what Make reads for each.
const int32_t kIdentityRegistered[] = {
    Add<AGInstanceGetCharacter>(124),
    RegisterActionGraphNodeType(103, InstanceContainerNode::Make, sizeof(InstanceContainerNode),
                                InstanceContainerNode::kDataBytes),
    Add<AGInstanceIDNode>(136),
    Add<AGInstanceGetSectionNode>(129),
    Add<AGInstanceGetCompositeNode>(125),
    RegisterActionGraphNodeType(97, AGInstanceSectionWalkNode::Make, sizeof(AGInstanceSectionWalkNode), 8),
    RegisterActionGraphNodeType(165, AGInstanceSectionWalkNode::Make, sizeof(AGInstanceSectionWalkNode), 16),
    Add<AGInstanceObjectNameNode>(106),
    Add<AGInstanceObjectNameNode>(108),
    Add<AGDataWordNode>(175),
    Add<AGDataWordNode>(422),
    Add<AGInstanceIsObjectID>(137),
    Add<AGInstanceIsPlayerID>(138),
    Add<AGInstanceIsValid>(139),
    Add<AGInstancePlayerNode>(153),
    Add<AGInstancePlayerNode>(154),
    Add<AGInstancePlayerNode>(155),
    Add<AGInstanceOwnerPlayerNode>(159),
    Add<AGInstanceMultiPlayerNode>(160),
    Add<AGInstanceNetHandleNode>(126),
    Add<AGInstanceNetHandleNode>(128),
    Add<AGInstanceAllInRangeNode>(96),
    Add<AGInstanceCheckProximityNode>(100),
    Add<AGInstanceIsFacing>(142),
};

}  // namespace

}  // namespace zyn::nodes

// The vocal group event node: while listening, names each instance that starts a bark of
// its bark group.
//
//   396 AGSoundVocalGroupEventNode

#include <memory>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/sound/BarkGroups.h"

namespace zyn::nodes {

/// Output 0: the intro id of a speaker whose bark of the node's group started.
class AGSoundVocalGroupEventNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  // Of the 4 data bytes, byte 0 gives the initial listening flag and bytes 2 and 3 the group; byte
  // 1 is not read.
  AGSoundVocalGroupEventNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1),
        group_(Read<uint16_t>(data, 2)),
        listener_(std::make_unique<Listener>(*this)) {
    BindBoolInput(0, &listening_, Flag(data, 0));
  }

  // Nothing to do on a write: input 0 is bound to listening_, which OnBark reads when a bark
  // arrives.
  void Activate(uint32_t, uintptr_t) override {}

 private:
  class Listener final : public EventListener {
   public:
    // The listener stays registered for the node's whole life; switching listening off only makes
    // OnBark drop what it hears.
    explicit Listener(AGSoundVocalGroupEventNode& node)
        : EventListener(kBarkGroupPlayBarkEvent, nullptr, nullptr, kUnsetUserWord, kUnsetUserWord,
                        kRegistered | kImmediate),
          node_(node) {}
    void HandleEvent(EventId, Msg* msg) override {
      const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
      if (payload != nullptr) node_.OnBark(*static_cast<const BarkGroupPlayPayload*>(payload));
    }

   private:
    AGSoundVocalGroupEventNode& node_;
  };

  void OnBark(const BarkGroupPlayPayload& bark) {
    // The event carries barks of other groups too, so each one is filtered here.
    if (listening_ == 0 || bark.group != group_) return;
    // The payload holds a handle, so a speaker that no longer resolves sends nothing.
    const Instance* speaker = GetInstance(bark.speaker);
    if (speaker != nullptr) SendInt(*this, 0, static_cast<int32_t>(speaker->uniqueId));
  }

  uint16_t group_;
  uint8_t listening_ = 0;
  // Declared last, so it is destroyed before the fields OnBark reads through its node reference.
  std::unique_ptr<Listener> listener_;
};

namespace {

const int32_t kVocalGroupEventRegistered = Add<AGSoundVocalGroupEventNode>(396);

}  // namespace

}  // namespace zyn::nodes

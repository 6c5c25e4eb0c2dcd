// Nodes that hide and show instances: the instance itself, or everything attached below it.
//
//   135 AGInstanceHideUnhide

#include "engine/collision/components/InstanceVisibility.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/script/ScriptComponent.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

/// Hides (in2 true) or shows an instance, or its attached descendants: wholly when both part
/// flags are set, else through the hide call of its script (drawable, updates, collision).
class AGInstanceHideUnhide final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 11;

  AGInstanceHideUnhide(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1),
        drawablePart_(Flag(data, 8)),
        collisionPart_(Flag(data, 9)),
        descendantsOnly_(Flag(data, 10)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
    BindBoolInput(2, &hide_, Flag(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr || reason != kActivateInputWritten || !Written(*this, 0)) return;
    if (descendantsOnly_) TreatDescendants(*instance);
    else Treat(*instance);
    Signal(*this, 0);
  }

 private:
  // Depth first: each child's own descendants, then the child, then the next sibling.
  void TreatDescendants(Instance& parent) const {
    for (Instance* child = HierarchyFirstChildOf(&parent); child != nullptr;) {
      TreatDescendants(*child);
      // Read before the child is treated: a handler may detach it.
      Instance* next = HierarchyNextSiblingOf(child);
      Treat(*child);
      child = next;
    }
  }
  void Treat(Instance& instance) const {
    const bool hide = hide_ != 0;
    if (drawablePart_ && collisionPart_) {
      SetInstanceHidden(instance, hide);
      return;
    }
    // The hide call belongs to the instance's script: without one, nothing is hidden.
    const ScriptComponent* script = GetScriptComponent(instance);
    if (script == nullptr || script->Object() == nullptr) return;
    HideInstanceParts(instance, hide, drawablePart_ ? hide : true, collisionPart_ ? hide : true);
  }

  bool drawablePart_;
  bool collisionPart_;
  bool descendantsOnly_;
  AGInstanceRef ref_;
  uint8_t hide_ = 0;
};

namespace {

const int32_t kVisibilityRegistered[] = {
    Add<AGInstanceHideUnhide>(135),
};

}  // namespace

}  // namespace zyn::nodes

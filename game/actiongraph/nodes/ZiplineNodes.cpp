// The unit markup node: switches a markup that belongs to no instance and reports who
// touches it.
//
//   293 UnitMarkupNode

#include <memory>

#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/actiongraph/nodes/MarkupTouchListener.h"

namespace zyn::nodes {

/// Enables or disables a unit's markup by id and reports touches of it (or of any unit
/// markup, for an id of 0 or less).
class UnitMarkupNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  // Unit markups' touches are sent to no instance in particular.
  static constexpr uint32_t kAnyInstance = 0;

  UnitMarkupNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 7), markupId_(Read<int32_t>(data, 4)) {
    BindSignalInput(0);
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      touched_ = std::make_unique<TouchListener>("MarkupTouched_unit", kAnyInstance, *this, true);
      touchedByOther_ = std::make_unique<TouchListener>("MarkupTouchedByOther_unit", kAnyInstance, *this, false);
      return;
    }
    if (reason != kActivateInputWritten || !(Written(*this, 0) || Written(*this, 1))) return;
    const MarkupManager* manager = GetMarkupManager();
    Markup* markup = manager != nullptr ? manager->FindMarkup(static_cast<int16_t>(markupId_), 0) : nullptr;
    if (markup == nullptr) return;
    // Only offline or on the host is the markup switched; the outputs fire everywhere.
    const bool on = Written(*this, 0);
    markup->SetEnabledMirrored(on);
    Signal(*this, on ? 0 : 1);
  }

 private:
  friend class MarkupTouchListener<UnitMarkupNode>;
  using TouchListener = MarkupTouchListener<UnitMarkupNode>;

  void OnTouch(const MarkupTouchPayload& touch, bool player) { SendMarkupTouch(*this, markupId_, touch, player); }

  int32_t markupId_;
  std::unique_ptr<TouchListener> touched_;
  std::unique_ptr<TouchListener> touchedByOther_;
};

namespace {

const int32_t kZiplineRegistered[] = {
    Add<UnitMarkupNode>(293),
};

}  // namespace

}  // namespace zyn::nodes

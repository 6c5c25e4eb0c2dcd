// The unit markup node: switches a markup that belongs to no instance and reports who
// touches it; the unit zipline node: holds a zipline markup off for a while, or frees it.
//
//   293 UnitMarkupNode   294 UnitZiplineNode

#include <memory>

#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/actiongraph/nodes/instance/MarkupTouchListener.h"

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

/// Input 0 frees the zipline of its id, input 1 holds it off for the data's seconds from now
/// (the game clock offline, the session's shared time in a network game); then output 0.
class UnitZiplineNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  static constexpr int8_t kZiplineType = 7;
  static constexpr float kMsPerSecond = 1000.0f;
  static constexpr double kClockRange = 18446744073709551616.0;  // 2^64 ms

  UnitZiplineNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), markupId_(Read<int32_t>(data, 4)), seconds_(Read<float>(data, 8)) {
    BindSignalInput(0);
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !(Written(*this, 0) || Written(*this, 1))) return;
    const MarkupManager* manager = GetMarkupManager();
    Markup* zipline = manager != nullptr ? manager->FindMarkup(static_cast<int16_t>(markupId_), 0) : nullptr;
    if (zipline == nullptr || !zipline->HasType(kZiplineType)) return;
    if (Written(*this, 0)) {
      zipline->disabledUntilMs = 0;
    } else {
      const uint64_t now = NetManagerBase::IsOffline() ? GetShellNeighbour().GameClockMs() : GetSessionTime();
      // A time before the clock's start frees it; one past the clock's range holds it for good.
      const double until = static_cast<double>(now) + static_cast<double>(seconds_) * kMsPerSecond;
      zipline->disabledUntilMs = !(until > 0.0) ? 0 : until >= kClockRange ? UINT64_MAX : static_cast<uint64_t>(until);
    }
    Signal(*this, 0);
  }

 private:
  int32_t markupId_;
  float seconds_;
};

namespace {

const int32_t kZiplineRegistered[] = {
    Add<UnitMarkupNode>(293),
    Add<UnitZiplineNode>(294),
};

}  // namespace

}  // namespace zyn::nodes

#pragma once
// Where subtitle lines are shown: the menu manager's subtitle movie. Until the menu manager
// installs its own, lines go nowhere.
//
//   zyn::GetSubtitleDisplay().SetLine(0, "Hello", false, 0, 20);
//   zyn::GetSubtitleDisplay().HideLine(0);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class SubtitleDisplay {
 public:
  virtual ~SubtitleDisplay() = default;
  /// Shows `text` on line slot `slot` with its style.
  virtual void SetLine(int32_t slot, const char* text, bool italic, int32_t colour, int32_t size) = 0;
  /// Hides one line slot.
  virtual void HideLine(int32_t slot) = 0;
  /// Hides the subtitle movie (the argument is the menu manager's own word).
  virtual void HideAll(int32_t word) = 0;
};

class LeastSubtitleDisplay final : public SubtitleDisplay {
 public:
  void SetLine(int32_t, const char*, bool, int32_t, int32_t) override {}
  void HideLine(int32_t) override {}
  void HideAll(int32_t) override {}
};

ServiceSlot<SubtitleDisplay>& SubtitleDisplaySlot();
inline SubtitleDisplay& GetSubtitleDisplay() { return SubtitleDisplaySlot().Get(); }

}  // namespace zyn

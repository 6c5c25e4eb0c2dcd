#pragma once
// The publisher's videos: a list of the trailers shipped with the game (the enabled entries of
// the video table whose movie file exists), each played full screen by the extras video
// player. The main menu never offers it; only a direct request for its state opens it.

#include <cstdint>
#include <vector>

#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateMorvaneVideos final : public UiMenuStateGeneric {
 public:
  static constexpr float kTransitionSeconds = 0.5f;

  using UiMenuStateGeneric::UiMenuStateGeneric;

  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;

  /// The table index of each row shown, in order.
  std::vector<uint32_t> rows;

 private:
  void Accept();
};

}  // namespace zyn

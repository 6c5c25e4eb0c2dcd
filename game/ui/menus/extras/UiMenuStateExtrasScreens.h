#pragma once
// The extras area's small screens, each a generic panel with a timer or a few transitions:
// the cinematics page, the extras credits page that turns into the credits roll after a
// second, the credits roll that closes itself, the stream-layer demo (no panel), the content
// store and its offer list.

#include <cstdint>

#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

/// The cinematics page: its neighbours are the character gallery and the credits.
class UiMenuStateExtrasCinematics final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
};

/// The extras credits page: shown for a second (Accept skips it), then replaced by the roll.
/// The local player's HUD stays hidden while it shows.
class UiMenuStateExtrasCredits final : public UiMenuStateGeneric {
 public:
  static constexpr float kRollDelaySeconds = 1.0f;
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void Update(float seconds) override;

  float timer = kRollDelaySeconds;  ///< time left before the roll starts
};

/// The credits roll: the panel plays it, and the screen closes itself after its length.
class UiMenuStateCredits final : public UiMenuStateGeneric {
 public:
  static constexpr float kRollSeconds = 666.0f;
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void Update(float seconds) override;

  float timer = kRollSeconds;  ///< time left before the screen closes
};

/// The stream-layer demo: tells the UI event handlers, and Back leaves.
class UiMenuStateStreamLayerDemo final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
};

/// The content store: Back leaves; leaving saves the profile.
class UiMenuStateDLCStore final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
};

/// The content store's offer list: a two-second timer and the generic screen.
class UiMenuStateDLCEnumerateOffers final : public UiMenuStateGeneric {
 public:
  static constexpr float kEnumerateSeconds = 2.0f;
  using UiMenuStateGeneric::UiMenuStateGeneric;
  bool OnEnter(int32_t from, int32_t to) override;
  void Update(float seconds) override;

  float timer = 0.0f;
};

}  // namespace zyn

#pragma once
// The two mode screens of the match set-up: find a match (then the ranking, 28) and host a
// custom match (then the map, 26). Each lists the four modes, first shows the profile's saved
// mode, hands the chosen mode to its next step, and on exit gives its highlighted mode to its
// twin so that the tab buttons, which switch between the two, keep the mode.

#include <cstdint>

#include "game/ui/menus/multiplayer/UiMenuStateBasicMatchSetup.h"

namespace zyn {

class UiMenuStateMatchMode : public UiMenuStateBasicMatchSetup {
 public:
  /// The next step and the twin of one mode screen.
  struct Targets {
    int32_t next;
    int32_t twin;
    bool lockOnAccept;  ///< the find path holds input after its accept
  };

  UiMenuStateMatchMode(int32_t id, int32_t movieNumber, const char* panelClip, Targets targets)
      : UiMenuStateBasicMatchSetup(id, movieNumber, panelClip), targets_(targets) {}

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnAccept(int32_t value) override;
  void OnButtonDown(int32_t code, int32_t value) override;

  const Targets& GetTargets() const { return targets_; }

 private:
  UiMenuStateBasicMatchSetup* SetupScreen(int32_t id) const;

  Targets targets_;
};

class UiMenuStateFindMatchMode final : public UiMenuStateMatchMode {
 public:
  UiMenuStateFindMatchMode(int32_t id, int32_t movieNumber, const char* panelClip);
};

class UiMenuStateCustomMatchMode final : public UiMenuStateMatchMode {
 public:
  UiMenuStateCustomMatchMode(int32_t id, int32_t movieNumber, const char* panelClip);
};

}  // namespace zyn

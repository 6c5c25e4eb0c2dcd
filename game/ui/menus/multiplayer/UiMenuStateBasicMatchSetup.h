#pragma once
// The match set-up screens' shared base (and, alone, the co-op state): a mode index chosen on
// the mode screens, the ranking chosen last, the session parameters the screens fill, and a
// first-entry mark under which the next entry shows the profile's saved choice. Back pops with
// a short input lock; the close button of the panel's button grid pops too.
//
//   setup.SetModeIndex(1);            // deathmatch for the next step
//   setup.params.linkType = ...;      // what the discovery or creation is asked with

#include <cstdint>

#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"

namespace zyn {

class UiMenuStateBasicMatchSetup : public UiMenuStateGeneric {
 public:
  static constexpr int32_t kGridSourceId = 3000;
  static constexpr int32_t kGridSourceIdWithMaps = 3001;
  /// The ranking list's entries.
  enum Ranking : int32_t { kRanked, kUnranked, kSystemLink };

  using UiMenuStateGeneric::UiMenuStateGeneric;

  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;
  /// The ranking list and the four listed modes' names.
  void PopulatePanel() override;
  void MarkFirstEntry() override { firstEntry = true; }
  virtual void SetModeIndex(int32_t index) { modeIndex = static_cast<uint8_t>(index); }
  virtual int32_t GetButtonGridSourceId() const { return kGridSourceId; }

  /// The caption's localised text.
  const char* Text(const char* key) const;
  /// The session's game mode of the stored mode index.
  int32_t ChosenGameMode() const;

  int32_t rankingIndex = kUnranked;
  uint8_t modeIndex = 0;
  MatchSetupParams params;
  bool firstEntry = true;
};

}  // namespace zyn

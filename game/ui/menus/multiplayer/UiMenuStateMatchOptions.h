#pragma once
// The match options over the lobby: the current game mode's options with the values the
// session's replicated root object holds. The host edits them until the start countdown locks
// them; everyone else sees them read-only with a warning. Only changed values are written back,
// when the screen is left. The lobby keeps counting down underneath.
//
//   kinds: 0 on/off (toggles), 1 a number (steps, held between its bounds), 2 a choice (wraps)

#include <cstdint>
#include <vector>

#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"

namespace zyn {

class UiMenuStateMatchOptions final : public UiMenuStateGeneric {
 public:
  struct Row {
    MatchOptionDefinition definition;
    uint32_t optionNumber = 0;
    int32_t value = 0;
  };

  using UiMenuStateGeneric::UiMenuStateGeneric;

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void Update(float seconds) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void OnSessionEvent(uint32_t event, void* data) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;

  /// True when the local player hosts and the start countdown has not locked the options.
  bool IsEditable() const;
  /// Takes the root object's values that differ from the rows' (the options changed
  /// elsewhere).
  void RefreshFromSession();
  /// Moves the row's value one step left (-1) or right (+1); true when it changed.
  bool ChangeValue(int32_t row, int32_t direction);

  std::vector<Row> rows;

 private:
  void SendWarning();
  void SendArrows(int32_t row);
  void SendRowValue(int32_t row);
  /// The left or right press on the selected row.
  void StepSelected(int32_t direction, float lockSeconds);
  /// The state beneath when it is the lobby, else null.
  UiMenuStateBase* LobbyBeneath() const;
};

}  // namespace zyn

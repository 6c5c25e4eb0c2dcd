#pragma once
// The level's markup mirror, over the generated NetMarkupManager: the session host records
// every markup that is switched on or off or given new values, keyed by the markup's id and
// its owner's replicated object; the other stations apply the states to their own markups,
// again each frame while some markup (of an instance not streamed in yet) is missing.
//
//   manager->RecordMarkup(NetMarkupManager::StateOf(*markup));   // the host
//   manager->PostUpdate();                                     // sends what changed
//   (a duplica applies in the array's update hook and its PreUpdate)

#include <cstdint>

#include "game/net/generated/NetMarkupManager_DO.h"

namespace zyn {

class Markup;

class NetMarkupManager : public Corvane::_DO_NetMarkupManager {
 public:
  /// The markup kind that carries two values.
  static constexpr int8_t kValuedKind = 7;
  /// The id of a markup without a type record.
  static constexpr int16_t kNoMarkupId = -1;

  /// One markup's replicated state.
  struct MarkupState {
    uint32_t instanceHandle = 0;  ///< the owner's replicated object; 0 for a markup of the level
    int16_t markupId = kNoMarkupId;
    bool enabled = false;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
  };
  /// The state of a game markup: its id, owner, enabled state and two values.
  static MarkupState StateOf(const Markup& markup);

  /// Replaces the element of the same id and owner, else appends one; marks a change.
  void RecordMarkup(const MarkupState& state);
  /// Erases the first element of the id; marks a change.
  void RemoveMarkup(int16_t markupId);
  /// Empties the array; marks a change.
  void ClearMarkups();
  /// Applies every element to the game's markups; false when the game has no markup manager
  /// or some markup (or its owner) was not found (the others are applied).
  bool ApplyMarkups();
  /// After an update arrived: applies, and keeps trying each frame while that fails.
  void ApplyReceived() { pendingApply_ = !ApplyMarkups(); }

  void OnOperationEnd(Corvane::DOOperation& operation) override;
  /// Master frame: sends the array when it changed.
  void PostUpdate() override;
  /// Duplica frame: applies again while an earlier apply failed.
  void PreUpdate() override;
  bool IsApplyPending() const { return pendingApply_; }

 private:
  bool changed_ = false;
  bool pendingApply_ = false;
};

}  // namespace zyn

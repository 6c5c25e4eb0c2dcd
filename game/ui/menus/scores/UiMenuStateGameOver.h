#pragma once
// The screens at a match's end: the results base with the objectives and the drawn team and
// round results, the results music of the local outcome, the background faded in once the
// countdown nears the flow's end time, and the flow's next state pushed when it is reached.
// The individual form lists one objective per row instead of per team.
//
//   enter:   clock, game info, tables, "DrawTeamResults", "DrawTeamRoundResults", music, texts

#include <cstdint>

#include "game/ui/menus/scores/UiMenuStateResultsBase.h"

namespace zyn {

class UiMenuStateGameOver : public UiMenuStateResultsBase {
 public:
  /// The fade-in's delay while none waits.
  static constexpr float kNoFadeIn = -1.0f;
  /// The background fades in this long before the flow's end time.
  static constexpr float kFadeInLead = 1.0f;

  using UiMenuStateResultsBase::UiMenuStateResultsBase;

  bool OnEnter(int32_t from, int32_t to) override;
  void Update(float seconds) override;
  void BuildTables() override;

  float fadeInDelay = kNoFadeIn;
  bool nextStatePushed = false;
};

class UiMenuStateIndividualGameOver final : public UiMenuStateGameOver {
 public:
  using UiMenuStateGameOver::UiMenuStateGameOver;
  void BuildTables() override;

 protected:
  /// One objective per row: its index and slot, the first team's texts, its score and the
  /// first team's target.
  void SendGameObjectives() override;
};

}  // namespace zyn

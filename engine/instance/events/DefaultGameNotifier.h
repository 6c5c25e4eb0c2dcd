#pragma once
// The notifier in force until the game installs its own (and after it installs null): it
// ignores every event and answers false to every question.

#include "engine/instance/events/GameNotifier.h"

namespace zyn {

class DefaultGameNotifier final : public IGameNotifier {
 public:
  void OnUnitLoaded(StreamUnit&) override {}
  void OnUnitPrepared(StreamUnit&) override {}
  void OnUnitUnloaded(StreamUnit&) override {}
  void OnWorldRecentred(StreamUnit&) override {}
  void OnUnitMoved(StreamUnit&, const Vector3&) override {}
  void OnWorldShifted(const Vector3&) override {}
  void OnPortalCrossed(Instance&, const UnitData&, const void*, int32_t) override {}
  void OnInstanceUnitChanged(Instance&, int32_t, int32_t) override {}
  bool ShowIntroInstance(Instance&) override { return false; }
  void OnInstanceBirth(Instance&) override {}
  void OnInstanceRemoved(Instance&) override {}
  bool IsPlayerHeldInstanceValid(Instance&, bool) override { return false; }
};

/// The one default notifier.
DefaultGameNotifier& GetDefaultGameNotifier();

}  // namespace zyn

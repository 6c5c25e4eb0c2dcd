#pragma once
// A game notifier that hears every event and does nothing, for fakes that record a few
// slots: it implements the interface itself, so a fake never runs the default's code.

#include "engine/instance/events/GameNotifier.h"

namespace test {

class QuietGameNotifier : public zyn::IGameNotifier {
 public:
  void OnUnitLoaded(zyn::StreamUnit&) override {}
  void OnUnitPrepared(zyn::StreamUnit&) override {}
  void OnUnitUnloaded(zyn::StreamUnit&) override {}
  void OnWorldRecentred(zyn::StreamUnit&) override {}
  void OnUnitMoved(zyn::StreamUnit&, const zyn::Vector3&) override {}
  void OnWorldShifted(const zyn::Vector3&) override {}
  void OnPortalCrossed(zyn::Instance&, const zyn::UnitData&, const void*, int32_t) override {}
  void OnInstanceUnitChanged(zyn::Instance&, int32_t, int32_t) override {}
  bool ShowIntroInstance(zyn::Instance&) override { return false; }
  void OnInstanceBirth(zyn::Instance&) override {}
  void OnInstanceRemoved(zyn::Instance&) override {}
  bool IsPlayerHeldInstanceValid(zyn::Instance&, bool) override { return false; }
};

}  // namespace test

#pragma once
// The least part services: no unit names parts, nothing is requested, released or shown,
// every object counts as resident and a wait pass only sleeps.

#include "engine/world/UnitPartServices.h"

namespace zyn {

class LeastUnitPartServices final : public UnitPartServices {
 public:
  int32_t GetPartCount(const StreamUnit&) override { return 0; }
  bool IsPartInitiallyActive(const StreamUnit&, int32_t) override { return false; }
  bool IsPartInitiallyRequested(const StreamUnit&, int32_t) override { return false; }
  void RequestPartFile(StreamUnit&, int32_t) override {}
  void RequestPartObjects(StreamUnit&, int32_t) override {}
  bool ReleasePartData(StreamUnit&, int32_t, bool) override { return false; }
  void ReleasePartObjects(StreamUnit&, int32_t) override {}
  bool ArePartObjectsLoaded(int32_t, int32_t) override { return true; }
  void ShowPart(StreamUnit&, int32_t, bool, bool) override {}
  void StartPart(StreamUnit&, int32_t) override {}
  void StopPart(StreamUnit&, int32_t) override {}
  void CancelPartUnload(int32_t, int32_t) override {}
  void BeginPartUnload(int32_t, int32_t) override {}
  void RemovePartSpawns(int32_t, int32_t) override {}
  void OnPartsChanged(StreamUnit&) override {}
  void ReleaseUnit(StreamUnit&) override {}
  void WaitStep() override;
  void PauseWaitSound() override {}
  void EndPartWaits(bool) override {}
};

}  // namespace zyn

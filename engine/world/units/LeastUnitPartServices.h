#pragma once
// The least part services: the parts and their first-registration flags come from the
// unit's settings (none without unit data), and a part shows or hides its cells and sets its
// part flags (PartCells.h) and, when asked, switches its lights (PartLights.h); nothing is
// requested or released, every object counts as resident and a wait pass only sleeps.

#include "engine/world/units/UnitPartServices.h"

namespace zyn {

class LeastUnitPartServices final : public UnitPartServices {
 public:
  int32_t GetPartCount(const StreamUnit& unit) override;
  bool IsPartInitiallyActive(const StreamUnit& unit, int32_t part) override;
  bool IsPartInitiallyRequested(const StreamUnit& unit, int32_t part) override;
  void RequestPartFile(StreamUnit&, int32_t) override {}
  void RequestPartObjects(StreamUnit&, int32_t) override {}
  bool ReleasePartData(StreamUnit&, int32_t, bool) override { return false; }
  void ReleasePartObjects(StreamUnit&, int32_t) override {}
  bool ArePartObjectsLoaded(int32_t, int32_t) override { return true; }
  void ShowPart(StreamUnit& unit, int32_t part, bool shown, bool withLights) override;
  void StartPart(StreamUnit&, int32_t) override {}
  void StopPart(StreamUnit&, int32_t) override {}
  void CancelPartUnload(int32_t, int32_t) override {}
  void BeginPartUnload(int32_t, int32_t) override {}
  void OnSpawnRemoved(Instance&) override {}
  void RefreshImfModel(UnitImfRecord&, StreamUnit&) override {}
  void SetUpImfRenderModel(UnitImfRecord&, StreamUnit&) override {}
  void OnPartsChanged(StreamUnit&) override {}
  void ReleaseUnit(StreamUnit&) override {}
  void WaitStep() override;
  void PauseWaitSound() override {}
  void EndPartWaits(bool) override {}
};

}  // namespace zyn

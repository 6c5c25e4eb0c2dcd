/*
 * Answers the handler interface with fixed values and keeps no state: it is ready at once, does
 * not finish, and applies no camera, pose or time scale.
 */
#pragma once
// A cinematic handler that does nothing of its own: tests override what they count or script.

#include "engine/cinematic/CinematicHandler.h"

namespace zyn::test {

class FakeCinematicHandler : public CinematicHandler {
 public:
  void OnPlay() override {}
  bool OnStop() override { return true; }
  bool IsReady() override { return true; }
  bool IsFinished() override { return false; }
  void Attach(MediaStream*, const CinematicSettings&, uint32_t) override {}
  void SetStartEndFrames(int32_t, int32_t) override {}
  void ResetTimeFilter() override {}
  void Update() override {}
  // Reports the whole chunk as taken without reading it, so a feeder that advances by the result
  // moves on.
  uint32_t TakeData(const uint8_t*, uint32_t n) override { return n; }
  // A constant 65536 bytes; it does not shrink as data is taken.
  uint32_t FreeSpace() override { return 1u << 16; }
  void SetEndFlags(int32_t, int32_t, int32_t, float, float) override {}
  void SetIdTable(const CinematicIdTable*) override {}
  bool IsActive(bool) const override { return false; }
  bool KeepsWorldRunning() const override { return true; }
  bool ApplyTimeScale() override { return false; }
  void ApplyDepthOfField() override {}
  bool ApplyCamera() override { return false; }
  bool ApplyActorPose(Instance&) override { return false; }
  // Frame, length and time stay at 0 while IsFinished stays false, so a test that needs playback
  // to progress should override them together.
  int32_t GetCurrentFrame() const override { return 0; }
  int32_t GetLength() const override { return 0; }
  float Time() const override { return 0.0f; }
  void ReleaseCamera() override {}
  void SetCameraBlendIn(float, int32_t) override {}
  void SetCameraBlendOut(float, int32_t, int32_t, float, int32_t, float) override {}
  void SetEndPlacement(const float*, const float*) override {}
};

}  // namespace zyn::test

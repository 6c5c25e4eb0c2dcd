#pragma once
// The spline component of an instance as the script spline values drive it: frames, the
// flag word (playing, target, clip, play mode, direction), clip range, repeat count, frame
// zones, playing to a frame, and the registered script value that its events carry. The
// spline component installs its own; the least one answers that no instance has one.
//
//   zyn::SplinePlayback& splines = zyn::GetSplinePlayback();
//   if (splines.HasComponent(*door)) splines.SetFlags(*door, zyn::kSplinePlaying, 0);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// Bits of the component's flag word.
inline constexpr uint32_t kSplineToTarget = 0x01;
inline constexpr uint32_t kSplineClipActive = 0x02;
inline constexpr uint32_t kSplineModeOnce = 0x10;
inline constexpr uint32_t kSplineModeLoop = 0x20;
inline constexpr uint32_t kSplineModeCounted = 0x40;
inline constexpr uint32_t kSplineModeBackAndForth = 0x80;
inline constexpr uint32_t kSplineModeBits = 0xF0;
inline constexpr uint32_t kSplineBackwards = 0x100;
inline constexpr uint32_t kSplinePlaying = 0x200;

class SplinePlayback {
 public:
  virtual ~SplinePlayback() = default;
  virtual bool HasComponent(const Instance& instance) = 0;
  /// Whether the component has a path (a playback track record).
  virtual bool HasTrack(const Instance& instance) = 0;
  virtual int32_t EndFrame(const Instance& instance) = 0;
  virtual int32_t CurrentFrame(const Instance& instance) = 0;
  /// Moves the path (and the instance with it) to the frame.
  virtual void SetFrame(Instance& instance, int32_t frame) = 0;
  virtual uint32_t Flags(const Instance& instance) = 0;
  virtual void ChangeFlags(Instance& instance, uint32_t set, uint32_t clear) = 0;
  /// Replaces the play mode (1-4, 0 none); a change raises the play-mode event.
  virtual void SetPlayMode(Instance& instance, int32_t mode) = 0;
  /// Plays to the frame (direction 0: towards it; else in that direction, wrapping).
  virtual void PlayToFrame(Instance& instance, int32_t frame, int32_t direction) = 0;
  /// Negative: backwards, else forwards; a change raises the direction event.
  virtual void SetDirection(Instance& instance, int32_t direction) = 0;
  virtual uint16_t RepeatCount(const Instance& instance) = 0;
  virtual void SetRepeatCount(Instance& instance, uint16_t count) = 0;
  virtual void SetClipRange(Instance& instance, int32_t start, int32_t end) = 0;
  /// Adds the zone, or moves it when the key exists.
  virtual void SetZone(Instance& instance, uint32_t key, int32_t first, int32_t last) = 0;
  virtual bool HasZone(const Instance& instance, uint32_t key) = 0;
  virtual void RemoveZone(Instance& instance, uint32_t key) = 0;
  /// The script value its events carry (null: none registered yet), and its registration.
  virtual const void* RegisteredValue(const Instance& instance) = 0;
  virtual void RegisterValue(Instance& instance, const void* value) = 0;
};

class LeastSplinePlayback final : public SplinePlayback {
 public:
  bool HasComponent(const Instance&) override { return false; }
  bool HasTrack(const Instance&) override { return false; }
  int32_t EndFrame(const Instance&) override { return 0; }
  int32_t CurrentFrame(const Instance&) override { return 0; }
  void SetFrame(Instance&, int32_t) override {}
  uint32_t Flags(const Instance&) override { return 0; }
  void ChangeFlags(Instance&, uint32_t, uint32_t) override {}
  void SetPlayMode(Instance&, int32_t) override {}
  void PlayToFrame(Instance&, int32_t, int32_t) override {}
  void SetDirection(Instance&, int32_t) override {}
  uint16_t RepeatCount(const Instance&) override { return 0; }
  void SetRepeatCount(Instance&, uint16_t) override {}
  void SetClipRange(Instance&, int32_t, int32_t) override {}
  void SetZone(Instance&, uint32_t, int32_t, int32_t) override {}
  bool HasZone(const Instance&, uint32_t) override { return false; }
  void RemoveZone(Instance&, uint32_t) override {}
  const void* RegisteredValue(const Instance&) override { return nullptr; }
  void RegisterValue(Instance&, const void*) override {}
};

ServiceSlot<SplinePlayback>& SplinePlaybackSlot();
inline SplinePlayback& GetSplinePlayback() { return SplinePlaybackSlot().Get(); }

}  // namespace zyn

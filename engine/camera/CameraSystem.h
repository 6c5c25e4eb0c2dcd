#pragma once
// The camera system as far as the shell and loaded resources reach it: the cursor-visible
// flag, and the resource types of camera data (41) and camera shakes (42). When such a
// resource is released, every camera that still uses it lets go of it: components pop the
// layers whose cameras were built from released camera data, and stop the shakes (theirs and
// the render views') that play a released shake.
//
//   zyn::InstallCameraResourceTypes();            // start-up
//   zyn::GetCameraSystem().SetCursorVisible(true);

#include <cstdint>

#include "engine/resource/ResolveSection.h"

namespace zyn {

class CameraSystem {
 public:
  /// The camera's cursor-visible flag: in the free cursor mode the game window shows the
  /// cursor only while it is set.
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool IsCursorVisible() const { return cursorVisible_; }

 private:
  bool cursorVisible_ = false;
};

/// The camera system, created on first use.
CameraSystem& GetCameraSystem();

/// Design-data resource type 41: released camera data leaves every camera component.
class CameraResourceType final : public ResourceTypeHandler {
 public:
  void OnLoaded(uint32_t) override {}
  void OnConstruct(uint32_t) override {}
  void OnRelease(uint32_t id) override;
};

/// Design-data resource type 42: a released shake stops wherever it plays.
class CameraShakeResourceType final : public ResourceTypeHandler {
 public:
  void OnLoaded(uint32_t) override {}
  void OnConstruct(uint32_t) override {}
  void OnRelease(uint32_t id) override;
};

/// Registers resource types 41 and 42 (flag 1).
void InstallCameraResourceTypes();

}  // namespace zyn

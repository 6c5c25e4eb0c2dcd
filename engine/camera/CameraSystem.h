#pragma once
// The camera system as far as loaded resources reach it: camera and camera-shake settings
// come from design-data resources, and the system keeps the ones in use by resource id. When
// such a resource is released its resource type tells the system, which drops the entry so
// that nothing reads the freed data.
//
//   zyn::GetCameraSystem().UseCameraResource(id, zyn::FindDTPData(id));
//   const void* settings = zyn::GetCameraSystem().FindCameraResource(id);   // null once released

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/resource/ResolveSection.h"

namespace zyn {

class CameraSystem {
 public:
  /// Keeps the settings data of a camera resource (null forgets it).
  void UseCameraResource(uint32_t id, const void* data);
  /// The kept settings of a camera resource, null when none.
  const void* FindCameraResource(uint32_t id) const;
  /// Drops a camera resource that is being released.
  void ForgetCameraResource(uint32_t id) { cameras_.Remove(id); }

  /// The same for camera-shake resources.
  void UseShakeResource(uint32_t id, const void* data);
  const void* FindShakeResource(uint32_t id) const;
  void ForgetShakeResource(uint32_t id) { shakes_.Remove(id); }

  /// The camera's cursor-visible flag: in the free cursor mode the game window shows the
  /// cursor only while it is set.
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool IsCursorVisible() const { return cursorVisible_; }

 private:
  bool cursorVisible_ = false;
  HashMap<uint32_t, const void*> cameras_;
  HashMap<uint32_t, const void*> shakes_;
};

/// The camera system, created on first use.
CameraSystem& GetCameraSystem();

/// Design-data resource type 41: tells the camera system when a camera resource goes.
class CameraResourceType final : public ResourceTypeHandler {
 public:
  void OnLoaded(uint32_t) override {}
  void OnConstruct(uint32_t) override {}
  void OnRelease(uint32_t id) override { GetCameraSystem().ForgetCameraResource(id); }
};

/// Design-data resource type 42: the same for camera-shake resources.
class CameraShakeResourceType final : public ResourceTypeHandler {
 public:
  void OnLoaded(uint32_t) override {}
  void OnConstruct(uint32_t) override {}
  void OnRelease(uint32_t id) override { GetCameraSystem().ForgetShakeResource(id); }
};

/// Registers resource types 41 and 42 (flag 1).
void InstallCameraResourceTypes();

}  // namespace zyn

#pragma once
// A camera view: what one screen shows (a render view; its key is the view index). A view
// owns no camera: it shows the camera components of one or more instances, cross-fading from
// the one it showed before to the one it is told to show (live sources), or holding a frozen
// state. UpdateCameras blends its sources into currentState and shakenState every frame.
//
//   zyn::CameraComponentArray::Get().SetViewSource(0, player->handle, &options);
//   const zyn::CameraView* view = zyn::CameraComponentArray::Get().FindView(0);

#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/BlendedFloat.h"

namespace zyn {

class LookObject;

struct CameraViewSource {
  BlendedFloat weight = BlendedFloat::At(1.0f);  ///< blends 0 -> 1 when added
  InstanceHandle instance = {0, 0};
  uint8_t live = 1;       ///< 1: the instance's component is read; 0: the frozen state is used
  CameraState frozen;     ///< default for live sources
};

class CameraViewSourceList {
 public:
  /// Appends a live source blending in over `time` (0: at once); nothing when the handle is
  /// the one added last.
  void Add(InstanceHandle instance, float time, int32_t curve);
  /// Removes the source of the handle (its component leaves the view); false when absent.
  bool Remove(InstanceHandle instance);
  /// Advances the weights by realDt, drops faded and covered sources, and sets isViewSource
  /// and viewWeight on the components of those that remain.
  void Update(float realDt);

  uint32_t Count() const { return sources_.Count(); }
  CameraViewSource& operator[](uint32_t index) { return sources_[index]; }
  const CameraViewSource& operator[](uint32_t index) const { return sources_[index]; }
  InstanceHandle LastAdded() const { return lastAdded_; }

 private:
  /// Removes the source at index; its component stops being a view source.
  void RemoveAt(uint32_t index);

  Array<CameraViewSource> sources_;
  InstanceHandle lastAdded_ = {0, 0};
};

struct CameraView {
  explicit CameraView(uint32_t viewKey) : key(viewKey) {}
  ~CameraView();
  CameraView(const CameraView&) = delete;
  CameraView& operator=(const CameraView&) = delete;

  uint32_t key;
  CameraState currentState;   ///< the last blend without shakes
  CameraState shakenState;    ///< with shakes and the look object: what the renderer shows
  CameraState previousState;  ///< currentState of the frame before
  void* listener = nullptr;   ///< sound listener (CameraViewListeners), null for none
  CameraViewSourceList sources;
  LookObject* lookObject = nullptr;
};

}  // namespace zyn

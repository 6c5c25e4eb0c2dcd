#pragma once
// The script values that refer to one camera controller, kept in an intrusive list whose
// head lies inside the controller. A value is three 32-bit words in script memory: the
// controller, the next value and the previous node. The controller's own node (its
// `valueList`) has the first value as its next word, so the first value's previous word
// points at that node and unlinking never asks whether a value comes first. Controllers
// and script memory both live on the game heap, so every link fits a 32-bit word.
//
//   auto* link = reinterpret_cast<zyn::CameraValueLink*>(value);   // a script value's words
//   zyn::LinkCameraValue(link, controller);   // refers to it from now on
//   zyn::LinkCameraValue(link, nullptr);      // lets go
//   when the controller dies, every link in its list reads as none.
//
// Game thread only.

#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class ICameraController;

struct CameraValueLink {
  Ptr32<ICameraController> controller;
  Ptr32<CameraValueLink> next;
  Ptr32<CameraValueLink> previous;
};
static_assert(sizeof(CameraValueLink) == 12, "a script camera value is three words");

/// Unlinks the value from the controller it refers to (if any), clearing its three words;
/// then, with a controller, links it at the head of that controller's list.
void LinkCameraValue(CameraValueLink* value, ICameraController* controller);
/// Clears the three words of every value in the controller's list and empties it.
void ClearCameraValues(ICameraController& controller);

}  // namespace zyn

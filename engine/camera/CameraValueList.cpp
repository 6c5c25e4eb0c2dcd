/*
 * Links script values to a controller and releases them singly or all at once. LinkCameraValue
 * unlinks before it links, so a value is never in two lists.
 */
#include "engine/camera/CameraValueList.h"

#include "engine/camera/controllers/ICameraController.h"

namespace zyn {

namespace {

void Unlink(CameraValueLink* value) {
  if (value->controller.Get() == nullptr) return;
  if (CameraValueLink* next = value->next.Get()) next->previous = value->previous;
  if (CameraValueLink* previous = value->previous.Get()) previous->next = value->next;
  *value = {nullptr, nullptr, nullptr};
}

}  // namespace

void LinkCameraValue(CameraValueLink* value, ICameraController* controller) {
  if (value == nullptr) return;
  // Reads the value's old words, so they must be null or a real link; relinking to the same
  // controller moves the value to the head.
  Unlink(value);
  if (controller == nullptr) return;
  CameraValueLink& head = controller->valueList;
  value->next = head.next;
  value->previous = &head;
  if (CameraValueLink* first = head.next.Get()) first->previous = value;
  head.next = value;
  value->controller = controller;
}

void ClearCameraValues(ICameraController& controller) {
  CameraValueLink* value = controller.valueList.next.Get();
  while (value != nullptr) {
    // Read before the words are cleared, or the walk would lose the rest.
    CameraValueLink* next = value->next.Get();
    *value = {nullptr, nullptr, nullptr};
    value = next;
  }
  controller.valueList.next = nullptr;
}

}  // namespace zyn

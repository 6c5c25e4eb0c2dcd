#pragma once
// The process-wide switch the instance drawables read: while it is on, instances whose object
// data asks for it are also drawn into the render core's object-motion pass. The lens effect
// sets it every frame.
//
//   zyn::SetObjectMotionBlurActive(wanted);
//   if (zyn::IsObjectMotionBlurActive() && ...) ...

namespace zyn {

void SetObjectMotionBlurActive(bool active);
bool IsObjectMotionBlurActive();

}  // namespace zyn

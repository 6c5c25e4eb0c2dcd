#include "engine/instance/drawing/ObjectMotionBlur.h"

namespace zyn {
namespace {

bool g_objectMotionBlur = false;  // main thread only

}  // namespace

void SetObjectMotionBlurActive(bool active) { g_objectMotionBlur = active; }
bool IsObjectMotionBlurActive() { return g_objectMotionBlur; }

}  // namespace zyn

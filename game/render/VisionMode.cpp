#include "game/render/VisionMode.h"

namespace zyn {

namespace {
VisionMode g_leastMode;
VisionMode* g_mode = &g_leastMode;
}  // namespace

VisionMode& VisionMode::Get() { return *g_mode; }
void VisionMode::Set(VisionMode* mode) { g_mode = mode != nullptr ? mode : &g_leastMode; }

}  // namespace zyn

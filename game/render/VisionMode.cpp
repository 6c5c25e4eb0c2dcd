/*
 * Holds the replaceable vision-mode state that Get reads and Set swaps or restores.
 */
#include "game/render/VisionMode.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<VisionMode> g_mode;
}  // namespace

VisionMode& VisionMode::Get() { return g_mode.Get(); }
void VisionMode::Set(VisionMode* mode) { g_mode.Set(mode); }

}  // namespace zyn

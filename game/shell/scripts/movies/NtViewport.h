#pragma once
// Scripts' render views ("viewport"): a value is the index of one of the nine views of the
// game render object. Every native first finds the view's record; for an index outside 0-8,
// or a render object that keeps no records, it does nothing (the shake start gives -1).
// Values are table values: zeroed words copied as words, so a new value names view 0.
//
//   { "NtViewport", &zyn::ViewportNatives }   // in the game's native table

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

/// The slot a shake start gives when nothing started.
inline constexpr int32_t kNoShakeSlot = -1;
/// Native 11's fixed trailing motion-blur values.
inline constexpr float kViewportMotionBlurFixed[3] = {4.0f, 30.0f, 0.5f};

/// The natives of "viewport", by position.
std::span<const BuiltNative> ViewportNatives();

}  // namespace zyn

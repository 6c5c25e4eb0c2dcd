#pragma once
// Where the Direct3D 11 render device builds and draws its frames, chosen once from the
// "MultiCoreFlushMode" setting and the machine's logical processor count.
//
//   const int32_t mode = zyn::ChooseThreadMode(settings.multiCoreFlushMode, logicalProcessors);
//   if (mode == zyn::kThreadModeBuildThread) ...   // build and draw threads both busy

#include <cstdint>

namespace zyn {

/// Scenes built and the frame drawn inline on the main thread.
constexpr int32_t kThreadModeInline = 0;
/// Scenes built on the main thread, the frame drawn on the draw thread.
constexpr int32_t kThreadModeDrawThread = 1;
/// Scenes built on the build thread, the frame drawn on the draw thread.
constexpr int32_t kThreadModeBuildThread = 2;
/// Scenes built and the frame drawn on the build thread; EndFrame waits for the previous frame.
constexpr int32_t kThreadModeBuildThreadInline = 3;

/// Below this many logical processors the automatic setting leaves building on the main thread.
constexpr uint32_t kProcessorsForBuildThread = 6;

/// The mode of a "MultiCoreFlushMode" value: 0 and 1 automatic by processor count, 2 → 1,
/// 3 → 2, 5 → 0, anything else → 3.
int32_t ChooseThreadMode(int32_t multiCoreFlushMode, uint32_t logicalProcessors);

}  // namespace zyn

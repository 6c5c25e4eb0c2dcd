#pragma once
// The game window's placement as the settings keep it: its show state and the rectangle
// of the restored window. Stored whole as one 44-byte binary value, so its layout is fixed.

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Show commands of a placement.
constexpr uint32_t kShowHide = 0;
constexpr uint32_t kShowNormal = 1;
constexpr uint32_t kShowMinimized = 2;
constexpr uint32_t kShowMaximized = 3;
constexpr uint32_t kShow = 5;
constexpr uint32_t kShowMinimize = 6;
constexpr uint32_t kShowMinNoActive = 7;
constexpr uint32_t kShowForceMinimize = 11;

struct PlacementRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  bool operator==(const PlacementRect&) const = default;
};

struct WindowPlacement {
  uint32_t length;       // 44
  uint32_t flags;
  uint32_t showCommand;  // kShowNormal, kShowMaximized ...
  int32_t minPosition[2];
  int32_t maxPosition[2];
  PlacementRect normal;  // the restored window, frame included
  bool operator==(const WindowPlacement&) const = default;
};
static_assert(sizeof(WindowPlacement) == 44);
static_assert(offsetof(WindowPlacement, showCommand) == 8);
static_assert(offsetof(WindowPlacement, normal) == 28);

/// True for the show commands that minimize.
inline bool IsMinimizedShowCommand(uint32_t command) {
  return command == kShowMinimized || command == kShowMinimize || command == kShowMinNoActive ||
         command == kShowForceMinimize;
}

}  // namespace zyn

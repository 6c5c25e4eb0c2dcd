#pragma once
// A position on a path of areas: the path and the index of one of its areas.
//
//   bfx::PathCursor at{path, 0};
//   if (at == goal) ...

#include <cstdint>

namespace bfx {

class Path;

struct PathCursor {
  Path* path = nullptr;
  int32_t index = 0;

  bool operator==(const PathCursor& other) const { return path == other.path && index == other.index; }
  bool operator!=(const PathCursor& other) const { return !(*this == other); }
};

}  // namespace bfx

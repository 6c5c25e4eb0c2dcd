#pragma once
// Everything the renderer draws in a frame: a render drawable placed in frame memory and
// added to the pass lists of a render scene under a pass mask. Its type picks the column of
// the pass table's function tables, so one type can draw or sort differently per function
// set; the fields below are what the pass sorts read.
//
//   auto* drawable = new (device->AllocFrame(sizeof(MyDrawable), 0)) MyDrawable(...);
//   drawable->type = myType;  drawable->sortValue = distance;
//   device->AddDrawable(drawable, passMask);
//
// Drawables live in frame memory and are never deleted, only forgotten.

#include <cstdint>

namespace zyn {

class IRenderDrawable {
 public:
  /// Words Describe writes.
  static constexpr uint32_t kDescriptionWords = 4;

  /// Draws with the function set's meaning; `previous` is the drawable drawn just before
  /// when it has the same type and class, else null.
  virtual void Draw(uint32_t functionSet, IRenderDrawable* previous) = 0;
  /// True when this drawable may stay before `other` in a sorted pass (default: keep the order).
  virtual bool Compare(uint32_t /*functionSet*/, IRenderDrawable* /*other*/) { return true; }
  /// Writes the drawable and three zero words.
  virtual void Describe(uintptr_t out[kDescriptionWords]) {
    out[0] = reinterpret_cast<uintptr_t>(this);
    out[1] = out[2] = out[3] = 0;
  }

  uint16_t type = 0;       ///< drawable type 0..15
  uint16_t order = 0;      ///< tie-break, ascending
  float sortValue = 0.0f;  ///< larger first in depth-sorted order (a distance)
  /// Per function set f, bit f marks first (A) or last (B) placement in f's sort; both mean
  /// depth-sorted placement.
  uint16_t maskA = 0;
  uint16_t maskB = 0;

 protected:
  ~IRenderDrawable() = default;
};

}  // namespace zyn

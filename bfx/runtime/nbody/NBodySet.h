#pragma once
// Overlap tracking for boxes that move a little each step, by incremental sweep and prune:
// the endpoints of every box are kept sorted along x, y and z, and each body keeps the
// bodies whose boxes overlap its own. Moving a box re-sorts only its own six endpoints by
// swapping them with their neighbours; a minimum passing a maximum is the moment two boxes
// start or stop overlapping on that axis, and the pair lists change then. Boxes that touch
// overlap: on equal values a minimum sorts before a maximum.
//
//   bfx::NBodySet set;
//   set.Init();
//   bfx::NBody* body = set.Add(box, repulsor);
//   set.Move(body, movedBox);
//   for (bfx::NBody* other : body->pairs) ...
//   set.Remove(body);
//   set.Destroy();

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class NBody;

/// Endpoint slots: 0 x min, 1 x max, 2 y min, 3 y max, 4 z min, 5 z max.
inline constexpr int32_t kNBodySlotCount = 6;
inline constexpr int32_t kNBodyAxisCount = 3;

/// One end of one body's box on one axis.
struct NBodyEndpoint {
  float value;
  /// Bit 0 set: a maximum; slot >> 1 is the axis.
  int32_t slot;
  NBody* body;

  bool IsMax() const { return (slot & 1) != 0; }
};

class NBody : public MemoryObject {
 public:
  explicit NBody(void* userWord);

  /// The body's entries in the sorted arrays, in slot order.
  NBodyEndpoint* endpoints[kNBodySlotCount] = {};
  /// The bodies whose boxes overlap this one.
  Array<NBody*> pairs;
  /// The repulsor or mover that owns the body.
  void* user;

  const NBodyEndpoint* Min(int32_t axis) const { return endpoints[2 * axis]; }
  const NBodyEndpoint* Max(int32_t axis) const { return endpoints[2 * axis + 1]; }
};

class NBodySet {
 public:
  NBodySet();
  ~NBodySet() { Destroy(); }
  NBodySet(const NBodySet&) = delete;
  NBodySet& operator=(const NBodySet&) = delete;

  /// Three empty arrays.
  void Init();
  /// A new body at the box, with every overlap recorded once. An inverted box is taken as
  /// the box between its ends.
  NBody* Add(const Box& box, void* userWord);
  /// Moves the body's box; the pair lists follow.
  void Move(NBody* body, const Box& box);
  /// Takes the body out of its partners' lists and the arrays, and frees it. Partners keep
  /// their other pairs, though not in their order.
  void Remove(NBody* body);
  /// Frees the arrays' storage; the owner removes its bodies first.
  void Destroy();

  /// The entries of one axis, sorted by value (minimum first on equal values).
  const Array<NBodyEndpoint>& GetAxis(int32_t axis) const { return axes_[axis]; }
  int32_t GetBodyCount() const { return axes_[0].Count() / 2; }

 private:
  void MoveAxis(NBody* body, int32_t axis, float newMin, float newMax);
  /// Points every body's endpoint pointers at its entries again.
  void RepointAll();

  Array<NBodyEndpoint> axes_[kNBodyAxisCount];
};

}  // namespace bfx

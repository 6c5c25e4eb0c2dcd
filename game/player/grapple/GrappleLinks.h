#pragma once
// The grapple as the player's handlers reach it: her grapple item (her query 385), its weapon
// state, its rope record (the item's query 386) and the instance the rope is attached to (its
// query 392). Every grapple handler does nothing, or reads false, without the item.
//
//   const zyn::GrappleLinks g = zyn::FindGrapple(ctx);
//   if (g.item != nullptr && g.rope != nullptr && g.rope->userBody != nullptr) ...

#include <cstdint>

namespace zyn {

class Instance;
class StateControl;
struct GrappleItemState;
struct GrappleRope;
struct StateControlCondition;

/// The motion source of the turns the grapple handlers give her.
inline constexpr uint32_t kGrappleTurnSource = 1;

struct GrappleLinks {
  Instance* item = nullptr;         ///< the grapple item; null: she holds none
  GrappleItemState* state = nullptr;  ///< its weapon state (flags, state number), or null
  GrappleRope* rope = nullptr;      ///< its rope record, or null
  Instance* attached = nullptr;     ///< what the rope is attached to, or null

  /// The grapple's state number (0 without a state record).
  uint32_t StateNumber() const;
};

/// The grapple of the state control's owner; all null when the owner holds none.
GrappleLinks FindGrapple(const StateControl* ctx);
/// The grapple an instance holds; all null for null or when it holds none.
GrappleLinks FindGrappleOf(Instance* owner);
/// The grapple conditions' boolean test: test 0 holds when b is false, 1 when it is true, any
/// other test never; then the negate bit inverts (so a negated other test holds).
bool GrappleBoolTest(const StateControlCondition* cond, bool b);

}  // namespace zyn

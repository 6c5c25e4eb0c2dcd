#pragma once
// A replicated projectile: a world instance of a class of its own, so that projectiles are
// created, found and told apart by class id.

#include "game/net/generated/NetProjectile_DO.h"

namespace zyn {

class NetProjectile : public Corvane::_DO_NetProjectile {};

}  // namespace zyn

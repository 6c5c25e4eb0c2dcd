#pragma once
// The mark the player code sets while its own collision query runs: probes that run inside it
// (the ledge-top probe) use the traversal mask then, so they see what her query sees. One
// main-thread byte; a scope sets it and puts back what it found.
//
//   { zyn::ScopedPlayerCollisionQuery inQuery;  ... her query ... }
//   if (zyn::PlayerCollisionQueryFlag() != 0) ...

#include <cstdint>

namespace zyn {

/// The byte (1 while her own collision query runs).
inline uint8_t& PlayerCollisionQueryFlag() {
  static uint8_t flag = 0;
  return flag;
}

class ScopedPlayerCollisionQuery {
 public:
  ScopedPlayerCollisionQuery() : saved_(PlayerCollisionQueryFlag()) { PlayerCollisionQueryFlag() = 1; }
  ~ScopedPlayerCollisionQuery() { PlayerCollisionQueryFlag() = saved_; }
  ScopedPlayerCollisionQuery(const ScopedPlayerCollisionQuery&) = delete;
  ScopedPlayerCollisionQuery& operator=(const ScopedPlayerCollisionQuery&) = delete;

 private:
  uint8_t saved_;
};

}  // namespace zyn

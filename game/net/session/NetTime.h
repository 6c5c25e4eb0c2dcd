#pragma once
// The millisecond clock the network manager and the communication layer measure their pumps
// and ticks on: the game clock, which tests replace through a scoped time source so that the
// 33 ms and 250 ms thresholds can be met exactly.
//
//   uint64_t now = zyn::NetTimeMs();
//   zyn::ScopedNetTimeSource use(&FakeNow);   // a test's clock, the previous one back after

#include <cstdint>

namespace zyn {

using NetTimeSource = uint64_t (*)();

/// The network layer's time in milliseconds (zyn::GetTimeMs unless a test replaced it).
uint64_t NetTimeMs();

/// Replaces the network layer's clock for its scope; the previous one comes back after.
class ScopedNetTimeSource {
 public:
  explicit ScopedNetTimeSource(NetTimeSource source);
  ~ScopedNetTimeSource();
  ScopedNetTimeSource(const ScopedNetTimeSource&) = delete;
  ScopedNetTimeSource& operator=(const ScopedNetTimeSource&) = delete;

 private:
  NetTimeSource previous_;
};

}  // namespace zyn

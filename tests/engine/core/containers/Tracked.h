#pragma once
// An element type that counts its live instances and detects use after destruction.

#include <cstdint>

namespace zyn::test {

class Tracked {
 public:
  static inline int sLive = 0;

  Tracked(int value = 0) : mValue(value), mAlive(kAlive) { ++sLive; }  // NOLINT: implicit on purpose
  Tracked(const Tracked& other) : mValue(other.Value()), mAlive(kAlive) { ++sLive; }
  Tracked(Tracked&& other) noexcept : mValue(other.Value()), mAlive(kAlive) {
    ++sLive;
    other.mValue = -1;  // moved-from
  }
  Tracked& operator=(const Tracked& other) {
    Check();
    mValue = other.Value();
    return *this;
  }
  Tracked& operator=(Tracked&& other) noexcept {
    Check();
    mValue = other.Value();
    other.mValue = -1;
    return *this;
  }
  ~Tracked() {
    Check();
    mAlive = kDead;
    --sLive;
  }

  int Value() const {
    Check();
    return mValue;
  }
  friend bool operator==(const Tracked& a, const Tracked& b) { return a.Value() == b.Value(); }

 private:
  static constexpr uint32_t kAlive = 0xA11FE;
  static constexpr uint32_t kDead = 0xDEAD;

  void Check() const {
    if (mAlive != kAlive) __builtin_trap();  // used without being constructed, or after death
  }

  int mValue;
  uint32_t mAlive;
};

}  // namespace zyn::test

#pragma once
// A pointer kept in one 32-bit word: the form of every address that stored or loaded
// data holds (section relocations, resource records, links the game writes back into
// data). Engine blocks, code and static data all sit below 2 GiB, so their addresses
// read as non-negative 32-bit values; stack and shared-library addresses do not and
// must never be stored here.
//
//   struct UnitLink { zyn::Ptr32<Unit> target; uint32_t flags; };   // 8 bytes on every build
//   link.target = unit;              // checked in debug and sanitizer builds
//   link.target->Update();
//
// Trivially copyable with no padding, so it can sit in records read straight from files.

#include "engine/core/FatalError.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#if !defined(NDEBUG) || defined(VALLORN_ASAN)
#define VALLORN_PTR32_CHECKS 1
#else
#define VALLORN_PTR32_CHECKS 0
#endif

namespace zyn {

/// Highest address a 32-bit data word may carry.
inline constexpr uintptr_t kPtr32Limit = 0x7FFFFFFF;

template <class T>
class Ptr32 {
 public:
  /// Uninitialised, like a raw pointer field (keeps the type trivial for loaded records).
  Ptr32() = default;
  /// The null word.
  constexpr Ptr32(std::nullptr_t) : word_(0) {}
  /// Keeps `pointer`; a debug build stops when the address does not fit.
  Ptr32(T* pointer) : word_(ToWord(pointer)) {}

  /// Reinterprets a word read from data as an address.
  static Ptr32 FromWord(uint32_t word) {
    Ptr32 result;
    result.word_ = word;
    return result;
  }

  /// The address as a 32-bit word, as it is written into data.
  uint32_t Word() const { return word_; }
  /// The address.
  T* Get() const { return reinterpret_cast<T*>(static_cast<uintptr_t>(word_)); }

  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }
  template <class U = T>
    requires(!std::is_void_v<U>)
  U& operator*() const {
    return *Get();
  }

 private:
  static uint32_t ToWord(T* pointer) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
#if VALLORN_PTR32_CHECKS
    if (address > kPtr32Limit) {
      FatalError("Address %p does not fit a 32-bit data word\n", static_cast<const void*>(pointer));
    }
#endif
    return static_cast<uint32_t>(address);
  }

  uint32_t word_;
};

static_assert(sizeof(Ptr32<void>) == 4);
static_assert(std::is_trivially_copyable_v<Ptr32<int>>);

}  // namespace zyn

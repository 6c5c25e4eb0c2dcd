#pragma once
// A hint to the processor that the thread spins on a value another thread will change.

namespace platform {

inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace platform

#pragma once
// A texture whose first level the program writes from the CPU (a look-up table, say): lock,
// write rows `rowPitch` bytes apart, unlock. What was written shows from the next draw on.
//
//   auto* lut = dynamic_cast<zyn::IWritableTexture*>(device->CreateProceduralTexture(256, 2, 1, 0, 0));
//   uint8_t* bits;  uint32_t pitch;
//   if (lut != nullptr && lut->LockForWriting(&bits, &pitch)) { ...rows pitch apart...; lut->UnlockWritten(); }

#include <cstdint>

namespace zyn {

class IWritableTexture {
 public:
  /// Level 0's texels and the bytes from one row to the next; false (nothing locked, the
  /// texture keeps its contents) when it cannot be written now.
  virtual bool LockForWriting(uint8_t** bits, uint32_t* rowPitch) = 0;
  /// Ends a successful LockForWriting.
  virtual void UnlockWritten() = 0;

 protected:
  ~IWritableTexture() = default;
};

}  // namespace zyn

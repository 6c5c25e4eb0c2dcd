#pragma once
// An additional Direct3D 9 swap chain of the recording device: the present parameters it was
// made with, one back-buffer surface of their size and format, and a log of its presents with
// the rectangles and window each was given. Presents fail while the machine says the device
// is lost. The chain and its back buffer live in the default pool, so they hold a reset back.
//
//   chain->Present(nullptr, nullptr, 0);
//   chain->GetPresents().back().hasSource;   // false

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/d3d/DefaultPoolTally9.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/d3d/RecordedObject.h"
#include "platform/d3d/RecordingSurface9.h"
#include "platform/d3d/ResultCodes.h"

namespace platform::d3d {

/// A rectangle as Direct3D 9 takes it.
struct Rect9 {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  bool operator==(const Rect9&) const = default;
};

/// One logged present.
struct PresentRecord9 {
  bool hasSource;
  bool hasDestination;
  Rect9 source;
  Rect9 destination;
  uint64_t window;
};

class SwapChain9 final : public RecordedObject {
 public:
  /// Counts in the tally until the last release.
  SwapChain9(const PresentParameters9& parameters, const DefaultPoolTally9& tally);
  const PresentParameters9& GetPresentParameters() const { return parameters_; }
  /// Index 0 only: the back buffer with a reference added.
  Result GetBackBuffer(uint32_t index, Surface9** surface);
  /// Logs the call; kError9DeviceLost while lost (an injected Present failure applies first).
  /// Any thread may present.
  Result Present(const Rect9* source, const Rect9* destination, uint64_t window);
  /// The presents so far, oldest first (read once the presenting thread is done).
  std::vector<PresentRecord9> GetPresents() const;

 protected:
  void OnLastRelease() override;

 private:
  PresentParameters9 parameters_;
  DefaultPoolTally9 tally_;
  Surface9* backBuffer_;
  mutable std::mutex presentsLock_;
  std::vector<PresentRecord9> presents_;
};

}  // namespace platform::d3d

#pragma once
// A replicated portable object, over the generated NetPortableComponent: the calls that throw
// it and hang it on a zipline. The portable code joins it with the instance's portable
// component; until then a call of a component whose owner instance resolves is kept.

#include <array>
#include <cstdint>

#include "game/net/generated/NetPortableComponent_DO.h"
#include "game/net/objects/NetVector3.h"

namespace zyn {

class NetPortableComponent : public Corvane::_DO_NetPortableComponent {
 public:
  using Point = std::array<float, 3>;
  /// The last throw or zipline hang: for a throw the position, side and throw vectors; for a
  /// hang the start and end and the start time.
  struct Move {
    const char* method = nullptr;
    Point first{};
    Point second{};
    Point third{};
    uint32_t initialTime = 0;
  };

  using Corvane::_DO_NetPortableComponent::RMC_HangToZipline;
  using Corvane::_DO_NetPortableComponent::RMC_Throw;

  void RMC_HangToZipline(const NetVector3& vStartPosition, const NetVector3& vEndPosition, uint32_t initialTime);
  void RMC_Throw(const NetVector3& vPosition, const NetVector3& vRightVec, const NetVector3& vThrowVec);

  const Move& GetLastMove() const { return lastMove_; }

 private:
  Move lastMove_;
};

}  // namespace zyn

#pragma once
// Her family elements as a test scripts them; an index not in the map is no element.
//
//   test_activities::FakeElements probes;
//   zyn::ScopedService<zyn::PlayerGroundProbes> use(zyn::PlayerGroundProbesSlot(), probes);
//   probes.elements[3].hitInstance = zyn::HandleOf(&floor);

#include <cstdint>
#include <map>

#include "game/player/services/world/PlayerGroundProbes.h"

namespace test_activities {

class FakeElements final : public zyn::PlayerGroundProbes {
 public:
  bool RefreshElement(zyn::Instance&, int32_t index, bool, zyn::PlayerProbeResult* out) override {
    const auto found = elements.find(index);
    if (found == elements.end()) return false;
    *out = found->second;
    return true;
  }
  void SetProbeOrigin(zyn::Instance&, const zyn::Vector3&) override {}
  void SetProbeDirection(zyn::Instance&, const zyn::Vector3&) override {}
  std::map<int32_t, zyn::PlayerProbeResult> elements;
};

}  // namespace test_activities

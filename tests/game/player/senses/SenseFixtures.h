#pragma once
// Sense definitions and a small world of candidates for the senses' tests: definitions built
// band by band (as the record's stored blocks), an owner at the origin facing -y, and
// candidates placed by position.
//
//   test_senses::DefinitionBuilder build;
//   build.Band({{1, 1, 100.0f}});                       // distance at most 100
//   zyn::SenseDefinition near = build.Definition();

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/player/senses/SenseDefinition.h"

namespace test_senses {

/// A stored definition block: its head, then bands of conditions.
class DefinitionBuilder {
 public:
  explicit DefinitionBuilder(uint32_t flags = 0, uint32_t secondFlags = 0) : flags_(flags), secondFlags_(secondFlags) {}
  DefinitionBuilder& Band(std::initializer_list<zyn::SenseCondition> conditions, bool eyeFrame = false) {
    const zyn::SenseBandHead head = {static_cast<uint16_t>(conditions.size()), static_cast<uint8_t>(eyeFrame ? 1 : 0), 0};
    Put(head);
    for (const zyn::SenseCondition& c : conditions) Put(c);
    ++bands_;
    return *this;
  }
  /// The block as stored.
  std::vector<uint8_t> Bytes() const {
    const zyn::SenseDefinitionHead head = {flags_, secondFlags_, bands_,
                                           static_cast<uint32_t>(sizeof(zyn::SenseDefinitionHead) + body_.size())};
    std::vector<uint8_t> out(sizeof head);
    std::memcpy(out.data(), &head, sizeof head);
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
  }
  /// The block read as the player reads it (an unsound block gives an empty definition).
  zyn::SenseDefinition Definition() const {
    const std::vector<uint8_t> bytes = Bytes();
    zyn::SenseDefinition out;
    zyn::ParseSenseDefinition(bytes.data(), bytes.size(), &out);
    return out;
  }

 private:
  template <class T>
  void Put(const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    body_.insert(body_.end(), p, p + sizeof value);
  }
  uint32_t flags_;
  uint32_t secondFlags_;
  uint32_t bands_ = 0;
  std::vector<uint8_t> body_;
};

/// A condition with no extra floats.
inline zyn::SenseCondition Condition(int16_t kind, int16_t direction, float limit) {
  return {kind, direction, limit, {0.0f, 0.0f, 0.0f}};
}
/// A condition with a direction (kinds 4 to 6).
inline zyn::SenseCondition Angle(int16_t kind, int16_t direction, float limit, float x, float y, float z) {
  return {kind, direction, limit, {x, y, z}};
}

}  // namespace test_senses

#pragma once
// Numbers remote methods by name, from 1, in the order they are registered; every station
// registers the same names in the same order, so the ids are never exchanged.
//
//   uint16_t id = Corvane::MethodIDGenerator::Register(u"RMC_Detach");
//   ...
//   uint16_t same = Corvane::MethodIDGenerator::GetID(u"RMC_Detach");

#include <cstdint>

namespace Corvane {

class MethodIDGenerator {
 public:
  /// The name's id, given the next one when the name is new.
  static uint16_t Register(const char16_t* name);
  /// The id of a registered name; 0 (warning 0xA0030003 recorded, an Error traced) for
  /// an unknown one.
  static uint16_t GetID(const char16_t* name);
  /// Forgets every name; ids start at 1 again.
  static void Reset();
};

}  // namespace Corvane

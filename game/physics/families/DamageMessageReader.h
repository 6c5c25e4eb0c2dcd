#pragma once
// The damage message (event 0x18E6DEC4) is built by the shared game utilities above this
// layer; families that remember their last hit read three of its fields through this
// reader. The least reader finds nothing in a message (no value, no struck instance).
//
//   zyn::DamageMessageFields fields;
//   if (zyn::DamageMessageReaderSlot().Get().Read(data, &fields) && fields.struck) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

struct DamageMessageFields {
  uint32_t value = 0;       ///< the message's third word
  int16_t extraByte = -1;   ///< its extra byte
  Instance* struck = nullptr;  ///< the instance struck, or null
};

class DamageMessageReader {
 public:
  virtual ~DamageMessageReader() = default;
  /// The fields of the message; false for a null message.
  virtual bool Read(const void* message, DamageMessageFields* out) = 0;
};

class LeastDamageMessageReader final : public DamageMessageReader {
 public:
  bool Read(const void*, DamageMessageFields*) override { return false; }
};

ServiceSlot<DamageMessageReader>& DamageMessageReaderSlot();

}  // namespace zyn

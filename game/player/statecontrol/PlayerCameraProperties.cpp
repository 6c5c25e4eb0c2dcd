// The camera entries of a player state's properties (504-533): each writes one field of the
// state camera record of the player's instance and this controller.

#include "engine/instance/Instance.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"
#include "game/player/statecontrol/StateCameraTable.h"

namespace zyn::player_properties {

namespace {

namespace pv = player_values;

// A value of this type packs two signed distances in hundredths into one payload, the first in the
// low 16 bits and the second in the high 16.
constexpr uint16_t kPairType = 24;
constexpr float kPairScale = 0.01f;

// Entries 508-515 and the option bit each sets.
uint8_t OptionBit(int16_t entry) {
  // The bits do not follow entry order: 513 and 514 take bits 3 and 4, while 511 and 512 take 5
  // and 6, so entry - 508 would set the wrong ones. 0 means the entry is no option.
  switch (entry) {
    case 508: return 1u << 0;
    case 509: return 1u << 1;
    case 510: return 1u << 2;
    case 513: return 1u << 3;
    case 514: return 1u << 4;
    case 511: return 1u << 5;
    case 512: return 1u << 6;
    case 515: return 1u << 7;
    default: return 0;
  }
}

bool IsSingleDistance(uint16_t type) {
  return StateControlValue::IsNumberType(type) || type == StateControlValue::kScriptValue;
}

// Sets the mode with the distances it covers. A single distance leaves distanceB as it was, and an
// unsupported type leaves both, so a reader must check distanceMode first.
void SetDistance(StateCameraRecord& r, const StateControl* ctx, Value v) {
  if (v->type == kPairType) {
    r.distanceMode = StateCameraRecord::kDistancePair;
    // The int16_t cast keeps the sign: payload 0x00C8FFCE gives -50 and 200, so distances of -0.5
    // and 2.0.
    r.distanceA = static_cast<float>(static_cast<int16_t>(v->payload & 0xFFFF)) * kPairScale;
    r.distanceB = static_cast<float>(static_cast<int16_t>(v->payload >> 16)) * kPairScale;
  } else if (IsSingleDistance(v->type)) {
    r.distanceMode = StateCameraRecord::kDistanceSingle;
    r.distanceA = StateControlValue::ToFloat(v, ctx);
  } else {
    r.distanceMode = StateCameraRecord::kDistanceNone;
  }
}

}  // namespace

void CameraRecordProperty(StateControl* ctx, Value value) {
  if (ctx->owner == nullptr) return;
  StateCameraRecord& r = GetStateCameraTable().Record(ctx->owner->handle, ctx);
  // The owner id and the unlinked bit are refreshed on every call, whichever entry is being
  // written.
  r.ownerId = ctx->uniqueId;
  r.stateBits = static_cast<uint8_t>(ctx->leader == nullptr ? r.stateBits | StateCameraRecord::kUnlinkedBit
                                                            : r.stateBits & ~StateCameraRecord::kUnlinkedBit);
  const bool none = pv::IsNoValue(value);
  // Entries 504 and 505 copy payload bits unconverted, so an absent or linked value leaves their
  // fields alone.
  const bool raw = !none && !pv::IsLinked(value);
  const int16_t entry = value->entryId;
  const bool truth = pv::IsTrue(value);
  switch (entry) {
    case 526: SetDistance(r, ctx, value); break;
    case 505: if (raw) r.rawA = value->payload; break;
    case 504: if (raw) r.rawB = value->payload; break;
    case 507: r.floatC = StateControlValue::ToFloat(value, ctx); break;
    case 506: r.integerD = StateControlValue::ToInt(value, ctx); break;
    case 524: r.floatE = StateControlValue::ToFloat(value, ctx); break;
    case 525: r.floatF = StateControlValue::ToFloat(value, ctx); break;
    case 528: r.byteG = truth ? 1 : 0; break;
    case 529: r.byteH = truth ? 1 : 0; break;
    case 530: case 531: case 532: case 533: r.raw[entry - 530] = value->payload; break;
    case 517: r.floatM = none ? -1.0f : StateControlValue::ToFloat(value, ctx); break;
    case 516: r.integerN = none ? -1 : StateControlValue::ToInt(value, ctx); break;
    // These bytes have three states: 0, 1, and kNoByte when the entry has no value. Entries 516
    // and 517 use -1 in the same way.
    case 518: case 519: case 520: case 521: case 522:
      r.bytesO[entry - 518] = none ? StateCameraRecord::kNoByte : (truth ? 1 : 0);
      break;
    case 523:
      r.stateBits = static_cast<uint8_t>(truth ? r.stateBits | StateCameraRecord::kStateBit
                                               : r.stateBits & ~StateCameraRecord::kStateBit);
      break;
    default:
      // An entry with no option bit changes nothing here.
      if (const uint8_t bit = OptionBit(entry)) r.optionBits = static_cast<uint8_t>(truth ? r.optionBits | bit : r.optionBits & ~bit);
      break;
  }
}

}  // namespace zyn::player_properties

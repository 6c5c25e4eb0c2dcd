#pragma once
// Object family 24: instances steered by the game controller. Each frame the instance turns
// toward the left stick's direction relative to camera 0 (when its family record says so),
// and stick movements and newly pressed buttons become animation events named in the record.
// Its animation graph may ask for a target placement 100 units ahead.
//
//   zyn::RegisterInputObjectFamily();   // instance system set-up, before the game's families

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

class Instance;

inline constexpr uint32_t kInputObjectFamily = 24;

/// The family record of an input-driven object (tag 0xB00B), as loaded.
struct InputObjectRecord {
  ObjectFamilyTag head;
  uint16_t reserved06;
  uint32_t steers;         ///< non-zero: the left stick turns the instance
  uint32_t events[18];     ///< animation event ids at +12 .. +80 (0: none)
};
static_assert(sizeof(InputObjectRecord) == 84, "loaded input object record");

/// The event of the record at a byte offset (12 .. 80), 0 for none or another offset.
uint32_t InputObjectEventAt(const InputObjectRecord& record, uint32_t offset);

namespace InputObject {
/// Birth makes the instance's user data and installs the request callback; removal (object
/// state flag 0x10) frees the user data.
void OnBirthOrRemove(Instance* instance, void* frameTiming);
/// The per-frame step: turn, stick and button events, the animation's advance.
void Update(Instance* instance, void* frameTiming);
/// Queries: 1 → 32; 11 → the transform matrix in the query scratch buffer; the enable and
/// disable event ids switch user-data flag 0x2000 and object state flag 0x80 (answer 0).
uintptr_t Query(Instance* instance, uint32_t queryId);
/// The animated component's requests: 6 sets the anim target 100 units ahead; 1001 pairs two
/// components' hosted graphs; others null.
void* AnimRequest(Instance& instance, void* component, uint32_t request, const void* data);
/// Forgets the two stick flags and the remembered component (tests; level starts).
void ResetShared();
}  // namespace InputObject

/// Registers family 24 with the handlers above.
void RegisterInputObjectFamily();

}  // namespace zyn

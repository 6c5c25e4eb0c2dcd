/*
 * Fills a damage message in place on the query scratch buffer, giving its fields beyond instance
 * and impulse fixed values.
 */
#include "engine/instance/components/DamageMessage.h"

#include <new>

#include "engine/instance/QueryScratchBuffer.h"

namespace zyn {

DamageMessage* PushDamageMessage(Instance* instance, float impulse) {
  void* block = QueryScratchBuffer::Alloc(sizeof(DamageMessage));
  // Placement new: the scratch buffer owns the memory, so the message must not be deleted.
  return new (block) DamageMessage{instance,
                                   impulse,
                                   {0.0f, 0.0f},
                                   {-1, 0, 0, 0, 0},
                                   {0.125f, 400.0f, 400.0f, 0.25f, 32000.0f, -32000.0f, 32000.0f},
                                   {0, 0}};
}

}  // namespace zyn

#include "game/player/respawn/PendingPlayer.h"

#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

bool PendingPlayer::Add(uint32_t objectId) {
  if (objectId == 0) return true;
  for (uint32_t i = 0; i < count_; ++i)
    if (objectIds_[i] == objectId) return true;
  if (count_ == kMaxObjects) return false;
  objectIds_[count_++] = objectId;
  return true;
}

bool PendingPlayer::AreObjectsLoaded() const {
  for (uint32_t i = 0; i < count_; ++i)
    if (GetLoadedObjectData(objectIds_[i]) == nullptr) return false;
  return true;
}

void PendingPlayer::RequestObjects() const {
  // An object already loading has its request: asking again would count a second use.
  for (uint32_t i = 0; i < count_; ++i)
    if (IsObjectResident(objectIds_[i]) == nullptr) RequestObjectLoadDefault(objectIds_[i], kLoadMode);
}

}  // namespace zyn

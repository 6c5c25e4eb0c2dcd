// The markups that instances and players carry, the players' holds on markups, and the
// markup volume query.
#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceComponents.h"
#include "engine/instance/StreamUnit.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/player/PlayerLayer.h"
#include "game/shell/markup/VNMarkupManager.h"

namespace zyn {
namespace {

constexpr uint32_t kPlayerBoundsKind = 2;

Vector4 ToVector4(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }

// The carrier's position plus the record's offsets: x and z from the first, y from the second.
Vector3 CarriedPosition(const Instance& carrier, const DynamicMarkupRecord& record) {
  return {carrier.position.x + record.offsets[0].x, carrier.position.y + record.offsets[1].y,
          carrier.position.z + record.offsets[0].z, 0.0f};
}

// The half extents along the world axes of the box the carrier's rotation turns.
Vector3 WorldAlignedExtents(const Instance& carrier, const Vector3& halfExtents) {
  Matrix rotation;
  rotation.FromQuaternion(carrier.GetRotationQuaternion());
  float extents[3];
  for (int axis = 0; axis < 3; ++axis) {
    extents[axis] = std::fabs(rotation.m[0][axis]) * halfExtents.x + std::fabs(rotation.m[1][axis]) * halfExtents.y +
                    std::fabs(rotation.m[2][axis]) * halfExtents.z;
  }
  return {extents[0], extents[1], extents[2], 0.0f};
}

// Writes the data block, the bounds block when the data block points to the record's,
// and the markup's spatial entry.
void PlaceCarriedMarkup(Markup* markup, const Instance& carrier, DynamicMarkupRecord& record) {
  const Vector3 centre = CarriedPosition(carrier, record);
  const Vector3& half = record.halfExtents;
  CarriedMarkupData& data = record.data;
  const float centreLanes[3] = {centre.x, centre.y, centre.z};
  const float halfLanes[3] = {half.x, half.y, half.z};
  for (int i = 0; i < 3; ++i) {
    data.position[i] = centreLanes[i];
    data.negHalfExtents[i] = -halfLanes[i];
    data.halfExtents[i] = halfLanes[i];
  }
  if (data.bounds == &record.bounds) {
    Vector3 min = centre, max = centre;
    min.SubAssign(half);
    max += half;
    record.bounds.kind = kPlayerBoundsKind;
    record.bounds.min = ToVector4(min);
    record.bounds.max = ToVector4(max);
  }
  MarkupManager::UpdateSpatialEntry(markup, centre, WorldAlignedExtents(carrier, half));
}

// The record whose data block the markup reads: the carrier's dynamic-markup record or
// that of the carrier's player.
DynamicMarkupRecord* CarrierRecordOf(const Markup& markup, const Instance& carrier) {
  DynamicMarkupRecord* record = FindDynamicMarkupRecord(carrier);
  if (record != nullptr && &record->data == markup.data) return record;
  Player* player = GetPlayerLayer().FindPlayerOf(carrier);
  if (player != nullptr && &player->markupRecord.data == markup.data) return &player->markupRecord;
  return nullptr;
}

}  // namespace

int VNMarkupManager::ReleasePlayerMarkupHolds() {
  PlayerLayer& players = GetPlayerLayer();
  for (uint32_t i = 0; i < players.PlayerCount(); ++i) {
    if (players.GetPlayer(i).markup != nullptr) players.GetPlayer(i).ReleaseMarkupHold();
  }
  return 0;
}

Markup* VNMarkupManager::GetPlayerMarkup(Instance* instance) {
  if (instance == nullptr) return nullptr;
  const Player* player = GetPlayerLayer().FindPlayerOf(*instance);
  if (player == nullptr) return nullptr;
  const InstanceHandle owner = player->markupOwner;
  if (owner.IsSet() && GetInstance(owner) == nullptr) return nullptr;
  return player->markup;
}

int VNMarkupManager::UpdateInstanceMarkup(Instance* instance) {
  if (instance == nullptr) return 0;
  Markup* markup = FindMarkupOf(instance);
  if (markup == nullptr) return 0;
  if (DynamicMarkupRecord* record = CarrierRecordOf(*markup, *instance)) PlaceCarriedMarkup(markup, *instance, *record);
  return 0;
}

uint32_t VNMarkupManager::QueryMarkupVolume(const MarkupBounds& volume, const IntroPlacement& placement,
                                            CollisionBoxHits* out, bool withOffset, bool withRotation) {
  Vector3 centre = {(volume.min.x + volume.max.x) * 0.5f, (volume.min.y + volume.max.y) * 0.5f,
                    (volume.min.z + volume.max.z) * 0.5f, 0.0f};
  // A volume whose corners come swapped still names the same box.
  const Vector3 halfExtents = {std::fabs(volume.max.x - volume.min.x) * 0.5f,
                               std::fabs(volume.max.y - volume.min.y) * 0.5f,
                               std::fabs(volume.max.z - volume.min.z) * 0.5f, 0.0f};
  Quaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  if (withRotation) {
    rotation.FromEuler(placement.rotation);
    // The centre lies in the placement's frame, so it turns with the box.
    centre = QuaternionRotate(rotation, centre);
  }
  if (withOffset) centre += placement.position;
  return CollisionBoxQuery(centre, halfExtents, rotation, out);
}

void VNMarkupManager::BuildCarriedMarkup(Instance& carrier, DynamicMarkupRecord& record, Markup** outLink,
                                         uint32_t flags) {
  // A second build over the same link replaces the first: both would read one data block.
  if (outLink != nullptr && *outLink != nullptr) Remove(*outLink);
  Markup* markup = NewMarkup();
  if (markup == nullptr) return;  // every pool markup in use: the carrier goes without
  record.data.creationFlags = flags;
  record.data.introId = static_cast<uint16_t>(carrier.uniqueId);
  markup->data = &record.data;
  markup->owner = &carrier;
  markup->typeWord = flags;
  if (const StreamComponent* stream = GetStreamComponent(&carrier)) markup->streamUnit = FindStreamUnit(stream->currentUnitId);
  PlaceCarriedMarkup(markup, carrier, record);
  Add(markup);
  markup->link = outLink;
  if (outLink != nullptr) *outLink = markup;
}

void VNMarkupManager::CreateInstanceMarkup(Instance* instance, Markup** outLink, uint32_t flags) {
  if (instance == nullptr) return;
  if (DynamicMarkupRecord* record = FindDynamicMarkupRecord(*instance)) BuildCarriedMarkup(*instance, *record, outLink, flags);
}

void VNMarkupManager::CreatePlayerMarkup(Instance* instance, Markup** outLink, uint32_t flags) {
  if (instance == nullptr) return;
  const IntroComponent* intro = GetIntroComponent(instance);
  if (intro == nullptr || intro->introRecord == nullptr) return;
  if ((intro->introRecord->flags & IntroPlacement::kCarriesPlayerMarkup) == 0) return;
  Player* player = GetPlayerLayer().FindPlayerOf(*instance);
  if (player == nullptr) return;
  player->markupRecord.data.bounds = &player->markupRecord.bounds;
  BuildCarriedMarkup(*instance, player->markupRecord, outLink, flags);
}

}  // namespace zyn

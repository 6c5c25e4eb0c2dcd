// The markups that instances and players carry, the players' holds on markups, and the
// markup volume query.
#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/markup/MarkupVolumeIndex.h"
#include "game/components/CarriedMarkupRecord.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/markup/VNMarkupManager.h"

namespace zyn {
namespace {

constexpr uint32_t kPlayerBoundsKind = 2;

Vector4 ToVector4(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }

// The carrier's position plus the record's offsets: x and z from the first, y from the second.
Vector3 CarriedPosition(const Instance& carrier, const CarriedMarkupRecord& record) {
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

// Writes the data block, the bounds block when the record keeps one, and the markup's
// volume: the world-aligned box of the turned half extents.
void PlaceCarriedMarkup(MarkupManager& manager, Markup* markup, const Instance& carrier, CarriedMarkupRecord& record) {
  const Vector3 centre = CarriedPosition(carrier, record);
  const Vector3& half = record.halfExtents;
  MarkupData& data = record.data;
  const float centreLanes[3] = {centre.x, centre.y, centre.z};
  const float halfLanes[3] = {half.x, half.y, half.z};
  for (int i = 0; i < 3; ++i) {
    data.centre[i] = centreLanes[i];
    data.boxMinimum[i] = -halfLanes[i];
    data.boxMaximum[i] = halfLanes[i];
  }
  if (record.keepsBounds) {
    Vector3 min = centre, max = centre;
    min.SubAssign(half);
    max += half;
    record.bounds.kind = kPlayerBoundsKind;
    record.bounds.min = ToVector4(min);
    record.bounds.max = ToVector4(max);
  }
  manager.SetBoxVolume(markup, centre, WorldAlignedExtents(carrier, half));
}

// The record whose data block the markup reads: the carrier's carried-markup record or
// that of the carrier's player.
CarriedMarkupRecord* CarrierRecordOf(const Markup& markup, const Instance& carrier) {
  CarriedMarkupRecord* record = FindCarriedMarkupRecord(carrier);
  if (record != nullptr && &record->data == markup.data) return record;
  Player* player = GetPlayerList().FindPlayerOf(carrier);
  if (player != nullptr && &player->markupRecord.data == markup.data) return &player->markupRecord;
  return nullptr;
}

}  // namespace

void VNMarkupManager::ResetPlayerMarkupState(StreamUnit* /*unit*/) {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    if (players.At(i).markup != nullptr) players.At(i).ReleaseMarkupHold();
  }
}

Markup* VNMarkupManager::GetHeldMarkupOwner(Instance* instance) {
  if (instance == nullptr) return nullptr;
  const Player* player = GetPlayerList().FindPlayerOf(*instance);
  if (player == nullptr) return nullptr;
  const InstanceHandle owner = player->markupOwner;
  if (owner.IsSet() && GetInstance(owner) == nullptr) return nullptr;
  return player->markup;
}

void VNMarkupManager::UpdateInstanceBox(Instance* instance) {
  if (instance == nullptr) return;
  Markup* markup = FindMarkupByOwner(instance);
  if (markup == nullptr) return;
  if (CarriedMarkupRecord* record = CarrierRecordOf(*markup, *instance)) {
    PlaceCarriedMarkup(*this, markup, *instance, *record);
  }
}

uint32_t VNMarkupManager::TestBox(const MarkupBounds& volume, const IntroPlacement& placement,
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

void VNMarkupManager::BuildCarriedMarkup(Instance& carrier, CarriedMarkupRecord& record, Markup** outHolder,
                                         uint32_t flags) {
  // A second build over the same holder replaces the first: both would read one data block.
  if (outHolder != nullptr && *outHolder != nullptr) ReleaseHeldMarkup(*outHolder);
  Markup* markup = AllocMarkup(1);
  if (markup == nullptr) return;  // every pool markup in use: the carrier goes without
  record.data = MarkupData{};
  record.data.flags = flags;
  record.data.introId = static_cast<int16_t>(carrier.uniqueId & 0xFFFF);
  markup->data = &record.data;
  markup->owner = &carrier;
  markup->flags = flags;
  if (const StreamComponent* stream = GetStreamComponent(&carrier)) markup->unit = FindStreamUnit(stream->currentUnitId);
  const MarkupBox empty{};
  markup->volumes = MarkupVolumeIndexSlot().Get().AddVolume((kWholeMarkup << 16) | GetPoolIndex(markup), empty, false);
  PlaceCarriedMarkup(*this, markup, carrier, record);
  markup->stamp = GetFrameNumber();
  markup->holder = outHolder;
  if (outHolder != nullptr) *outHolder = markup;
  OnMarkupAdded(markup);
}

void VNMarkupManager::CreateInstanceBoxMarkup(Instance* instance, Markup** outHolder, uint32_t flags) {
  if (instance == nullptr) return;
  if (CarriedMarkupRecord* record = FindCarriedMarkupRecord(*instance))
    BuildCarriedMarkup(*instance, *record, outHolder, flags);
}

void VNMarkupManager::CreateOwnerSegmentMarkup(Instance* instance, Markup** outHolder, uint32_t flags) {
  if (instance == nullptr) return;
  const IntroComponent* intro = GetIntroComponent(instance);
  if (intro == nullptr || intro->introRecord == nullptr) return;
  if ((intro->introRecord->flags & IntroPlacement::kCarriesPlayerMarkup) == 0) return;
  Player* player = GetPlayerList().FindPlayerOf(*instance);
  if (player == nullptr) return;
  player->markupRecord.keepsBounds = true;
  BuildCarriedMarkup(*instance, player->markupRecord, outHolder, flags);
}

}  // namespace zyn

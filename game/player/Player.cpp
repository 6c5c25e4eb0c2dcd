#include "game/player/Player.h"

#include <cmath>
#include <cstdio>

#include "engine/core/events/EventId.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/player/InjuryState.h"
#include "game/player/PlayerAlarms.h"
#include "game/player/records/PlayerList.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/combat/PlayerEvents.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/input/PlayerControlInput.h"
#include "game/player/services/PlayerRepulsor.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/services/PlayerSpawnService.h"
#include "game/player/stick/PlayerStickInput.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/views/PlayerViewRender.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {
constexpr float kSlideDegreesToRadians = 0.017453292f;
uint8_t g_constructedPlayers = 0;  // counted in a byte; main thread only
PlayerMessageCounts g_messageCounts;
}  // namespace

namespace player_dispatch {
constexpr EventId kControlEndOfPhysics = MakeEventId("evControlEOTProcess");
/// How hard she presses on her markup's object after each end-of-physics message.
constexpr float kEndOfPhysicsPress = 1.0f;
}  // namespace player_dispatch

PlayerMessageCounts& GetPlayerMessageCounts() { return g_messageCounts; }

// The level state's carry record when it keeps one; else the name of her stream unit (cut
// to fit, always terminated) and no intro id.
void InitCarryRecord(PlayerCarryRecord& carry, const Instance& owner) {
  if (const PlayerCarryRecord* kept = GetPlayerSpawnService().LevelStateCarryRecord()) {
    carry = *kept;
    carry.unitName[PlayerCarryRecord::kNameBytes - 1] = '\0';
    return;
  }
  carry = {};
  const StreamComponent* stream = GetStreamComponent(&owner);
  const StreamUnit* unit = stream != nullptr ? FindStreamUnit(stream->currentUnitId) : nullptr;
  if (unit != nullptr) std::snprintf(carry.unitName, sizeof(carry.unitName), "%s", unit->name);
}

void Player::ResetConstructionCount() { g_constructedPlayers = 0; }

Player::Player(Instance* owner) : instance(owner), data(owner), forceTable(owner) {
  updateSlot = g_constructedPlayers % kUpdateSlotCount;
  ++g_constructedPlayers;
  if (data.Valid()) record = data.Head();
  alliance = data.I32(PlayerRecordField::kAlliance);
  slideSlopeCos = Cos(static_cast<float>(data.U16(PlayerRecordField::kSlideAngle)) * kSlideDegreesToRadians);
  speedFactor = data.F32(PlayerRecordField::kSpeedFactor);
  LoadLinkRequests();
  LoadLimbLockDefinitions();
  if (owner != nullptr) {
    startPosition = owner->position;
    fallHeights[0] = owner->position.z;
    fallHeights[1] = owner->position.z;
    history.Fill(owner->position);
    InitCarryRecord(carry, *owner);
    motion.positionAtFrameStart = owner->position;
    motion.lastWrittenPosition = owner->position;
    // A network replica is driven by its replicated object, not by this machine.
    if (!owner->IsNetMaster()) controlKind = kControlRemote;
  }
  turnDriver.SetOwner(owner);
  progression.instance = owner;
  instanceCell_ = new PlayerInstanceCell(owner);
  instanceCell_->AddRef();
  if (owner != nullptr) {
    controlInput = GetControlInputMaker().Make(*owner);
    CreateStickInput(*this);
    stateControl = new PlayerStateControl(*owner);
    combat = std::make_unique<PlayerCombat>(*this, owner);
    cover.instance = owner;
    adrenaline.Bind(owner, LoadAdrenalineMeter() ? &adrenalineData : nullptr, 0.0f);
    senses = std::make_unique<PlayerSenses>(owner);
    if (controlKind == kControlLocal) injury = std::make_unique<InjuryState>(owner);
    // Her cloth takes its wind from her (the override wind the callback writes).
    if (ClothComponent* cloth = FindClothComponent(owner)) {
      cloth->preUpdate = &Player::OnClothWind;
      cloth->SetFlag(true, 0);
    }
  }
}

Player::~Player() {
  RemovePlayerAlarms(*this);
  SetAnimTarget(nullptr);
  ReleasePlayerMarkupVolumes(markupVolumes);
  stickInput.reset();
  controlInput.reset();
  senses.reset();
  if (stateControl != nullptr) {
    stateControl->Stop();
    delete stateControl;
    stateControl = nullptr;
  }
  if (repulsor != nullptr) {
    repulsor->Release();
    repulsor = nullptr;
  }
  // Holders of the cell see null from now on; the cell goes once the last of them lets go.
  instanceCell_->instance = nullptr;
  instanceCell_->Release();
  // The participant outlives her: its record no longer names her.
  for (PlayerInfo* info = GetPlayerInfoList().FindByPlayer(this); info != nullptr; info = GetPlayerInfoList().FindByPlayer(this))
    info->player = nullptr;
  GetPlayerList().Forget(this);
}

Instance* Player::GetCarriedPortable() const {
  return inventory != nullptr ? inventory->GetCarriedPortable() : nullptr;
}

Instance* Player::GetSecondCarriedPortable() const {
  return inventory != nullptr ? inventory->GetSecondCarriedPortable() : nullptr;
}

bool Player::IsTraversalLocked() const {
  return traversalLock != 0 && GetInstance(traversalLockInstance) != nullptr;
}

bool Player::AssignCineActor(int32_t key) {
  CineActor actor{};
  if (!zyn::AssignCineActor(data.U8(PlayerRecordField::kVariant), key, &actor)) return false;
  cineActor = actor;
  return true;
}

Player* Player::Of(const Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  for (InstanceUserData* record = instance->userData->head; record != nullptr; record = record->next) {
    if (auto* player = dynamic_cast<Player*>(record)) return player;
  }
  return nullptr;
}

Instance* Player::ResolveInstanceCell(WeakRefProxy*& reference) {
  auto* cell = static_cast<PlayerInstanceCell*>(WeakRef::Resolve(reference));
  return cell != nullptr ? cell->instance : nullptr;
}

void Player::SetView(int32_t view) {
  const int32_t old = viewIndex;
  // Stored first: the camera's view, when it is made, listens for the players drawn in it.
  viewIndex = view;
  if (instance != nullptr) GetPlayerCameraService().BindView(*instance, old, view);
  // The render draws the views its players are in: her old view stops, her new one draws
  // (view 0, the full screen, draws already).
  PlayerViewRender& render = GetPlayerViewRender();
  if (old != kNoView && old != view) render.DropView(old);
  if (view != kNoView) render.EnableView(view);
}

void Player::SetCameraLockTarget(InstanceHandle target) {
  cameraLockTarget = target;
  cameraLockOn = target.IsSet();
}

void Player::QueueDeferred(uint32_t id, uintptr_t value) {
  deferredMessages.PushBack({id, value});
  ++g_messageCounts.queued;
}

void Player::Dispatch(uint32_t id, uintptr_t value) {
  // Her animation events first; what they leave, her state control sees; what it passes back,
  // her event handler acts on.
  ++g_messageCounts.dispatched;
  DeferredPlayerMessage message{id, value};
  DeferredPlayerMessage* left = HandleAnimEvent(&message);
  if (left != nullptr && stateControl != nullptr) {
    if (DeferredPlayerMessage* back = stateControl->HandleMessage(*this, left)) HandlePlayerEvent(*this, back);
  }
  if (id == player_dispatch::kControlEndOfPhysics && instance != nullptr)
    PressOnCurrentMarkupObject(player_dispatch::kEndOfPhysicsPress);
}

void Player::SetCarriedVelocity(const Vector3& velocity) {
  carriedVelocity = controlKind == kControlRemote ? Vector3{} : velocity;
}

Markup* Player::GetCurrentMarkup() const {
  const InstanceHandle owner = markupAttachment.owner;
  if (owner.IsSet() && GetInstance(owner) == nullptr) return nullptr;
  return markupAttachment.current;
}

}  // namespace zyn

/*
 * Builds an object out of separate piece instances: set-up reads the family data, spawns the
 * pieces, gives them bodies and joins them. Each update syncs the pieces, moves the object to the
 * first one present and kills the object once the last piece has fallen too low. Birth and removal
 * share one entry point, which picks set-up or teardown by the being-removed flag. Pieces and
 * definitions are matched by index, so piece i has to come from definition i throughout.
 */
#include "game/components/families/jointed/JointedObjectFamily.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/lifecycle/InstancePartBirth.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/streaming/LevelKillHeight.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/families/PlacedFamilyParts.h"
#include "game/components/families/partobject/PartObjectBody.h"
#include "game/components/parts/AtomPieceList.h"
#include "game/components/parts/PartList.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/rigidbodies/RigidBodyAtomParts.h"
#include "game/physics/families/rigidbodies/RigidBodyObject.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectData.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {
namespace jointed_object_family {

/// Object-component flag of an object whose pieces are set up (cleared by the teardown).
constexpr uint32_t kPiecesSetUp = 0x2000;
/// The mode the pieces are launched in: held by the object until a joint lets them go.
constexpr uint32_t kHeldMode = 1;

bool g_spawningPieces = false;  // main thread only: births during it are the owner's pieces

std::span<const PieceDefinition> DefaultDefinitions(const RigidBodyObjectState& state) {
  const auto* table = static_cast<const PieceDefinition*>(state.data.PieceTable());
  return table != nullptr ? std::span<const PieceDefinition>(table, state.data.PieceCount())
                          : std::span<const PieceDefinition>{};
}

/// The object stands where its first present piece is.
void FollowFirstPiece(Instance& instance, const RigidBodyObjectState& state) {
  // Empty slots are skipped, so the next piece takes over when the first is gone. With no piece
  // left the object keeps its last position.
  for (int32_t i = 0; i < state.atomCount; ++i) {
    if (const Instance* piece = state.atoms[i]) {
      instance.position = piece->position;
      instance.rotation = piece->rotation;
      return;
    }
  }
}

/// Pieces that fell below the level's kill height are lost; true when none is left.
bool LosePiecesBelowKillHeight(Instance& instance, RigidBodyObjectState& state) {
  float killHeight;
  // In a level that gives no kill height nothing is removed, and the object is not reported as
  // empty.
  if (!LevelKillHeight(instance, &killHeight)) return false;
  AtomPieces pieces(state);
  return RemovePiecesBelowKillHeight(pieces.list, killHeight);
}

}  // namespace jointed_object_family

void SpawnPieces(Instance& instance, RigidBodyObjectState& state, std::span<const PieceDefinition> definitions) {
  const ObjectComponent* owner = GetObjectComponent(&instance);
  PartInstanceRequest request = PieceRequestOf(instance);
  Instance* pieces[kRigidBodyMaxAtoms] = {};
  int32_t count = 0;
  // Raised around the whole loop so that JointedObjectInit returns at once for births during it;
  // otherwise a piece of this family would be set up as an object of its own. The loop has no
  // early return, so the flag is lowered again below.
  jointed_object_family::g_spawningPieces = true;
  // Capped at the size of the local array; definitions past kRigidBodyMaxAtoms get no piece.
  for (const PieceDefinition& definition : definitions.first(std::min<size_t>(definitions.size(), kRigidBodyMaxAtoms))) {
    request.modelIndex = definition.pieceId;
    Instance* piece = CreatePartInstance(request);
    // Stopping here, and not skipping ahead, keeps the indexes in step: if the third of five
    // pieces fails, the object has pieces 0 and 1, which still match definitions 0 and 1.
    if (piece == nullptr) break;  // no slot free: the object keeps the pieces it got
    piece->parent = &instance;
    // The owner's kept bit is handed to the piece; its other state flags are not.
    if (ObjectComponent* object = GetObjectComponent(piece); object != nullptr && owner != nullptr) {
      object->stateFlags |= owner->stateFlags & ObjectComponent::kKept;
    }
    GivePartPhysics(instance, *piece);
    pieces[count++] = piece;
  }
  jointed_object_family::g_spawningPieces = false;
  state.AdoptAtoms(pieces, count);
}

void LaunchPieces(RigidBodyObjectState& state, std::span<const PieceDefinition> definitions, uint32_t mode) {
  // Ends at the shorter of the two lists, since there may be fewer pieces than definitions.
  for (int32_t i = 0; i < state.atomCount && static_cast<size_t>(i) < definitions.size(); ++i) {
    Instance* piece = state.atoms[i];
    if (piece == nullptr) continue;
    const PieceDefinition& definition = definitions[static_cast<size_t>(i)];
    // A piece without a body is logged and stays in the list, but its mode is not set.
    if (CreatePartBody(*piece, definition.pieceId) == nullptr) {
      Log("jointed object: piece %d (segment %u) has no body", static_cast<int>(i), definition.pieceId);
      continue;
    }
    state.atomModes[i] = RigidBodyAtomMode{mode, {0, static_cast<uint32_t>(definition.hitPoints)}};
  }
}

void DestroyChildInstances(Instance&, RigidBodyObjectState& state) {
  MultibodySystem& physics = GetMultibodyClient();
  // Joints go first, while the bodies they tie together still exist.
  RigidBodyObject::FreeJoints(state);
  for (int32_t i = 0; i < state.atomCount; ++i) {
    Instance* piece = state.atoms[i];
    // The slot is emptied before the piece is removed, so nothing that runs during the removal can
    // reach the piece through this state.
    state.atoms[i] = nullptr;
    if (piece == nullptr) continue;
    piece->parent = nullptr;  // it may outlive its object until the removal runs
    physics.RemoveInstance(*piece);
    KillUnlessQueued(*piece);
  }
  state.atomCount = 0;
}

void TearDownPieces(Instance& instance) {
  RigidBodyObjectState* state = FindRigidBodyObjectState(&instance);
  // Without a state there are no pieces to take down, as when set-up found no readable family
  // data.
  if (state == nullptr) return;
  if (ObjectComponent* object = GetObjectComponent(&instance)) object->stateFlags &= ~jointed_object_family::kPiecesSetUp;
  DestroyChildInstances(instance, *state);
  if (state->data.Head().navigation != 0) RigidBodyAtomPartsSlot().Get().ReleaseNavigation(instance);
}

void JointedObjectSetUp(Instance& instance) {
  RigidBodyFamilyView data;
  if (!ReadRigidBodyFamilyData(GetPlacedFamilyParts().ObjectFamilyRecord(instance), &data)) return;
  auto* state = new RigidBodyObjectState(instance, data);
  // The state has to be attached before the joints are made, because CreateAllJoints is given only
  // the instance.
  GetOrCreateUserDataComponent(instance).Push(state);
  const RigidBodyFamilyData& head = data.Head();
  if ((head.pieceFlags & RigidBodyFamilyData::kSpawnsPieces) != 0 && data.PieceCount() != 0) {
    // The object's own body gives way to its pieces'.
    GetMultibodyClient().RemoveInstance(instance);
    const std::span<const PieceDefinition> definitions = jointed_object_family::DefaultDefinitions(*state);
    SpawnPieces(instance, *state, definitions);
    // Bodies come before joints, since a joint needs bodies to connect, and the mass is spread
    // last over the finished pieces.
    LaunchPieces(*state, definitions, jointed_object_family::kHeldMode);
    RigidBodyObject::CreateAllJoints(instance);
    // A mass of zero or less leaves the pieces with the masses they were created with.
    if (head.pieceMass > 0.0f) {
      AtomPieces pieces(*state);
      SetTotalPieceMass(pieces.list, head.pieceMass);
    }
  }
  // Set for an object that spawns no pieces too, so the flag tells that set-up ran and not that
  // pieces exist.
  if (ObjectComponent* object = GetObjectComponent(&instance)) object->stateFlags |= jointed_object_family::kPiecesSetUp;
  if ((head.idleFlags & RigidBodyFamilyData::kIdleLoops) != 0) {
    RigidBodyObject::StartAnimation(instance, *state, head.idleAnimation);
  }
}

void JointedObjectInit(Instance* instance, void*) {
  if (instance == nullptr || jointed_object_family::g_spawningPieces) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  // An instance without an object component counts as a birth and goes to set-up.
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    TearDownPieces(*instance);
  } else {
    JointedObjectSetUp(*instance);
  }
}

void JointedObjectUpdate(Instance* instance, void*) {
  if (instance == nullptr) return;
  if (RigidBodyObjectState* state = FindRigidBodyObjectState(instance); state != nullptr && state->atomCount > 0) {
    // The sync runs before the object takes its place from the first piece, and both precede the
    // kill height test, which may remove that very piece.
    RigidBodyObject::SyncAtoms(*instance, *state, true);
    jointed_object_family::FollowFirstPiece(*instance, *state);
    if (jointed_object_family::LosePiecesBelowKillHeight(*instance, *state)) {
      // The object goes with its last piece.
      KillUnlessQueued(*instance);
      // An object queued for removal skips the common processing below; one that has no pieces or
      // no state goes straight to it.
      return;
    }
  }
  RigidBodyObject::Process(*instance);
}

void RegisterJointedObjectFamily() {
  ObjectFamilyHandlers handlers;
  // Starts from the handlers already registered for the family, so entries other than the three
  // set here are kept.
  if (const ObjectFamilyHandlers* current = FindObjectFamily(kRigidBodyFamilyId)) handlers = *current;
  handlers.birth = &JointedObjectInit;
  handlers.removal = &JointedObjectInit;
  handlers.update = &JointedObjectUpdate;
  RegisterObjectFamily(kRigidBodyFamilyId, handlers);
}

}  // namespace zyn

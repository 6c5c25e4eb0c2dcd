/*
 * Publishes the player's values to her animation graph as named variables on her instance. A table
 * pairs each name with a kind, and the kind decides whether the name gets a getter, a fixed false
 * or nothing at all. A provider found for a name comes before the getter of its kind. Getters
 * receive a context record holding the instance, the name's symbol and the state control, and they
 * read through it whenever they are called, so the caller's context array must live as long as the
 * bindings. Its first slots belong to the old animation blend names and the rest to the table's
 * getters.
 */
#include "game/player/statecontrol/PlayerAnimationVariables.h"

#include <iterator>

#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/handlers/graph/PlayerGraphCondition.h"
#include "game/player/handlers/graph/PlayerGraphProviders.h"
#include "game/player/handlers/graph/PlayerGraphValues.h"
#include "game/player/handlers/locomotion/SprintStamina.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/CameraVariableGetters.h"
#include "game/player/traversal/InventoryVariableGetters.h"

namespace zyn {

namespace player_animation_variables {

// How a name is published. The getters of the values other parts of the player compute are
// bound to least getters (0, false, zero, identity) until those parts replace them.
enum class Kind : uint8_t {
  // The first two kinds take no getter and use up no context slot; each of the others takes one of
  // both. The last four kinds are bound to getters defined elsewhere, while kFloat to kCamera fall
  // back on the constant ones below.
  kSetFalse, kNameOnly, kFloat, kVector, kRotation, kTruth, kCamera, kCanSprint, kQuickTurn, kCameraFlag,
  kInventoryFlag
};

// One row of the table. Row order matters: the first row is handled by itself when publishing, and
// rows with a getter take their context slots in sequence, so moving a row also moves the slots of
// the rows after it.
struct Published {
  const char* name;
  Kind kind;
};

// In binding order; each movement group as forward, right, up, vector, angle, speed (amount).
constexpr Published kPublished[] = {
    {"player_has_ghost", Kind::kSetFalse},
    {"player_healthpercent", Kind::kNameOnly},
    {"player_advertise_enabled", Kind::kNameOnly},
    {"player_cansprint", Kind::kCanSprint},
    {"player_numberoffoesdetected", Kind::kFloat},
    {"player_actual_pos_worldspace", Kind::kVector},
    {"player_actual_quat_worldspace", Kind::kRotation},
    {"player_camera_worldpitch", Kind::kCamera},
    {"player_camera_yawoffset", Kind::kCamera},
    {"player_camera_inputpitchrotation", Kind::kCamera},
    {"player_camera_inputyawrotation", Kind::kCamera},
    {"player_aim_pitch", Kind::kCamera},
    {"player_camera_iscinecam", Kind::kCameraFlag},
    {"player_camera_left_shoulder", Kind::kCameraFlag},
    {"player_analogl_forward", Kind::kFloat},
    {"player_analogl_right", Kind::kFloat},
    {"player_facinggoal_angle", Kind::kFloat},
    {"player_facinggoal_circular", Kind::kFloat},
    {"player_facinggoal_axis_forward", Kind::kFloat},
    {"player_facinggoal_axis_right", Kind::kFloat},
    {"player_facinggoal_axis_up", Kind::kFloat},
    {"player_facingspeed_angle", Kind::kFloat},
    {"player_facingspeed_circular", Kind::kFloat},
    {"player_facinggoal_lastbigangle", Kind::kFloat},
    {"player_facinggoal_timesincelastbigangle", Kind::kFloat},
    {"player_facinggoal_axis_vector", Kind::kVector},
    {"player_facinggoal_worldspace_quat", Kind::kRotation},
    {"player_movegoal_controlled_forward", Kind::kFloat},
    {"player_movegoal_controlled_right", Kind::kFloat},
    {"player_movegoal_controlled_up", Kind::kFloat},
    {"player_movegoal_controlled_vector", Kind::kVector},
    {"player_movegoal_controlled_angle", Kind::kFloat},
    {"player_movegoal_controlled_speed", Kind::kFloat},
    {"player_movegoal_automatic_forward", Kind::kFloat},
    {"player_movegoal_automatic_right", Kind::kFloat},
    {"player_movegoal_automatic_up", Kind::kFloat},
    {"player_movegoal_automatic_vector", Kind::kVector},
    {"player_movegoal_automatic_angle", Kind::kFloat},
    {"player_movegoal_automatic_speed", Kind::kFloat},
    {"player_movegoal_ride_forward", Kind::kFloat},
    {"player_movegoal_ride_right", Kind::kFloat},
    {"player_movegoal_ride_up", Kind::kFloat},
    {"player_movegoal_ride_vector", Kind::kVector},
    {"player_movegoal_ride_angle", Kind::kFloat},
    {"player_movegoal_ride_speed", Kind::kFloat},
    {"player_movegoal_unexpected_forward", Kind::kFloat},
    {"player_movegoal_unexpected_right", Kind::kFloat},
    {"player_movegoal_unexpected_up", Kind::kFloat},
    {"player_movegoal_unexpected_vector", Kind::kVector},
    {"player_movegoal_unexpected_angle", Kind::kFloat},
    {"player_movegoal_unexpected_speed", Kind::kFloat},
    {"player_moveactual_total_forward", Kind::kFloat},
    {"player_moveactual_total_right", Kind::kFloat},
    {"player_moveactual_total_up", Kind::kFloat},
    {"player_moveactual_total_vector", Kind::kVector},
    {"player_moveactual_total_angle", Kind::kFloat},
    {"player_moveactual_total_speed", Kind::kFloat},
    {"player_movegoal_jumplanding_forward", Kind::kFloat},
    {"player_movegoal_jumplanding_right", Kind::kFloat},
    {"player_movegoal_jumplanding_up", Kind::kFloat},
    {"player_movegoal_jumplanding_vector", Kind::kVector},
    {"player_movegoal_jumplanding_angle", Kind::kFloat},
    {"player_movegoal_jumplanding_speed", Kind::kFloat},
    {"player_moveaccel_controlled_forward", Kind::kFloat},
    {"player_moveaccel_controlled_right", Kind::kFloat},
    {"player_moveaccel_controlled_up", Kind::kFloat},
    {"player_moveaccel_controlled_vector", Kind::kVector},
    {"player_moveaccel_controlled_angle", Kind::kFloat},
    {"player_moveaccel_controlled_speed", Kind::kFloat},
    {"player_moveaccel_automatic_forward", Kind::kFloat},
    {"player_moveaccel_automatic_right", Kind::kFloat},
    {"player_moveaccel_automatic_up", Kind::kFloat},
    {"player_moveaccel_automatic_vector", Kind::kVector},
    {"player_moveaccel_automatic_angle", Kind::kFloat},
    {"player_moveaccel_automatic_amount", Kind::kFloat},
    {"player_moveaccel_ride_forward", Kind::kFloat},
    {"player_moveaccel_ride_right", Kind::kFloat},
    {"player_moveaccel_ride_up", Kind::kFloat},
    {"player_moveaccel_ride_vector", Kind::kVector},
    {"player_moveaccel_ride_angle", Kind::kFloat},
    {"player_moveaccel_ride_amount", Kind::kFloat},
    {"player_moveaccel_unexpected_forward", Kind::kFloat},
    {"player_moveaccel_unexpected_right", Kind::kFloat},
    {"player_moveaccel_unexpected_up", Kind::kFloat},
    {"player_moveaccel_unexpected_vector", Kind::kVector},
    {"player_moveaccel_unexpected_angle", Kind::kFloat},
    {"player_moveaccel_unexpected_amount", Kind::kFloat},
    {"player_moveaccel_total_forward", Kind::kFloat},
    {"player_moveaccel_total_right", Kind::kFloat},
    {"player_moveaccel_total_up", Kind::kFloat},
    {"player_moveaccel_total_vector", Kind::kVector},
    {"player_moveaccel_total_angle", Kind::kFloat},
    {"player_moveaccel_total_amount", Kind::kFloat},
    {"player_ceilingheight", Kind::kFloat},
    {"player_waterdepth", Kind::kFloat},
    {"player_time_inair", Kind::kFloat},
    {"player_fall_height_from_apex", Kind::kFloat},
    {"player_inventory_currentweaponhashostedgraph", Kind::kTruth},
    {"player_inventory_isholdingportable", Kind::kInventoryFlag},
    {"player_inventory_isholdingoffhandportable", Kind::kInventoryFlag},
    {"player_inventory_hasiteminrighthand", Kind::kInventoryFlag},
    {"player_inventory_hasiteminlefthand", Kind::kInventoryFlag},
    {"player_inventory_isholdingtorch", Kind::kInventoryFlag},
    {"player_inventory_isholdinglittorch", Kind::kInventoryFlag},
    {"player_inventory_isholdingdrytorch", Kind::kInventoryFlag},
    {"player_inventory_isholdingrangedweapon", Kind::kInventoryFlag},
    {"player_inventory_currentweaponammocount", Kind::kFloat},
    {"player_inventory_totalammocount", Kind::kFloat},
    {"player_inventory_CurrentWeaponAmmoAmountUntilReloadDone", Kind::kFloat},
    {"player_inventory_currentitemreadyprimarymarkerindex", Kind::kFloat},
    {"player_inventory_currentitemawayprimarymarkerindex", Kind::kFloat},
    {"inventory_currentitemreadysecondarymarkerindex", Kind::kFloat},
    {"inventory_currentitemawaysecondarymarkerindex", Kind::kFloat},
    {"player_markup_attachtargetledge", Kind::kTruth},
    {"player_markup_attachtargetbalancebeam", Kind::kTruth},
    {"player_markup_attachtargetzipline", Kind::kTruth},
    {"markup_jumptarget_pos", Kind::kVector},
    {"markup_jumptarget_rot", Kind::kRotation},
    {"markup_jumptarget_timetoattach", Kind::kFloat},
    {"markup_jumptarget_waittoanimtarget", Kind::kTruth},
    {"markup_attachedmarkup_pos", Kind::kVector},
    {"markup_attachedmarkup_rot", Kind::kRotation},
    {"markup_facing_zrotdiff", Kind::kFloat},
    {"markup_facing_zrotdiff_dynamic", Kind::kFloat},
    {"markup_jumpdir_zrotdiff", Kind::kFloat},
    {"markup_attachedanglefb", Kind::kFloat},
    {"markup_attachedanglelr", Kind::kFloat},
    {"markup_attachedtiltfb", Kind::kFloat},
    {"markup_attachedtiltlr", Kind::kFloat},
    {"markup_attachedelevationangle", Kind::kFloat},
    {"markup_to_markup_deltaz", Kind::kFloat},
    {"markup_to_markup_absdeltaxy", Kind::kFloat},
    {"markup_to_markup_deltaright", Kind::kFloat},
    {"markup_to_markup_deltaforward", Kind::kFloat},
    {"markup_to_tnode_deltaxy", Kind::kFloat},
    {"markup_to_tnode_forward", Kind::kFloat},
    {"markup_to_tnode_right", Kind::kFloat},
    {"player_distancetopushable", Kind::kFloat},
    {"player_meleesensetarget_heightdiff", Kind::kFloat},
    {"player_meleesensetarget_distance", Kind::kFloat},
    {"player_meleesensetarget_elevationangle", Kind::kFloat},
    {"player_rangedsensetarget_heightdiff", Kind::kFloat},
    {"player_rangedsensetarget_distance", Kind::kFloat},
    {"player_rangedsensetarget_elevationangle", Kind::kFloat},
    {"player_quickturn_yawangle", Kind::kQuickTurn},
    {"player_quickturn_pitchangle", Kind::kQuickTurn},
    {"player_facinggoal_anglesincebeginningofturn", Kind::kFloat},
    {"wind_heavy", Kind::kSetFalse},
    {"wind_onclingsurface", Kind::kSetFalse},
    {"player_cover_timesincecrouchcover", Kind::kFloat},
    {"player_cover_timesincewallcover", Kind::kFloat},
    {"player_ropetug_elevationangle", Kind::kFloat},
    {"player_interact_allow_hitreact", Kind::kTruth},
};

// Counts the rows that need a context slot. The test must stay the same as the one in
// PublishPlayerAnimationVariables, which takes a slot by the same rule; if the two differed, the
// loop could use more slots than were counted.
constexpr uint32_t CountGetters() {
  uint32_t n = 0;
  for (const Published& p : kPublished) n += p.kind != Kind::kSetFalse && p.kind != Kind::kNameOnly ? 1 : 0;
  return n;
}
// Ties the table to the constant in the header at compile time. Adding a kFloat row without
// raising the constant stops the build, whereas adding a kNameOnly or kSetFalse row leaves the
// count as it was.
static_assert(CountGetters() == kPublishedGetterNames);

// The position of a name is its meaning: OldAnimationBlendGetter matches positions 1, 2 and 3 to
// the layer's blendX, blendY and blendZ. Position 0 matches none of them and reads 0.
constexpr const char* kOldAnimationNames[kOldAnimationBlendNames] = {
    "player_blendoldtonewsystem", "player_oldanim_blendvalue", "player_oldanim_blendvalue2",
    "player_oldanim_blendvalue3"};

// Names interned once and kept for the program's life.
Symbol& OldAnimationSymbol(uint32_t n) {
  static Symbol symbols[kOldAnimationBlendNames];
  // An id of 0 marks a slot not filled yet, so the name is looked up on first use and later calls
  // return the stored symbol. The index is not checked and must be below kOldAnimationBlendNames.
  if (symbols[n].Id() == 0) Symbol::FromName(symbols[n], kOldAnimationNames[n], true);
  return symbols[n];
}

Symbol& PublishedSymbol(uint32_t n) {
  // One slot per table row, sized from the table itself so that a new row needs no change here.
  static Symbol symbols[std::size(kPublished)];
  if (symbols[n].Id() == 0) Symbol::FromName(symbols[n], kPublished[n].name, true);
  return symbols[n];
}

// The 1 stands last because the quaternion is stored as x, y, z, w.
constexpr float kIdentityRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kZeroVector[4] = {0.0f, 0.0f, 0.0f, 0.0f};

float LeastFloat(void*) { return 0.0f; }
uint32_t LeastTruth(void*) { return 0; }
// This and LeastRotation leave the float pointer they are given untouched and return the address
// of a constant, which stays valid after the call.
const float* LeastVector(float*, void*) { return kZeroVector; }
const float* LeastRotation(float*, void*) { return kIdentityRotation; }
// The camera names read the replicated camera on a player driven by her network object, the
// local camera otherwise; both read 0 until the cameras' getters replace them.
float LeastLocalCamera(void*) { return 0.0f; }
float LeastReplicaCamera(void*) { return 0.0f; }

// A name with a provider gets its getter; the others get the least getter of their kind.
bool BindProvider(const VariableRef& ref, const Published& p, PlayerVariableContext* context, bool replica) {
  // The replica flag is part of the lookup, so one name can resolve differently on a remotely
  // controlled player.
  const PlayerGraphProvider* provider = FindPlayerGraphProvider(p.name, replica);
  if (provider == nullptr) return false;
  if (provider->floatGetter != nullptr) ref.BindFloatGetter(provider->floatGetter, context);
  if (provider->truthGetter != nullptr) ref.BindBoolGetter(provider->truthGetter, context);
  // Vectors and rotations share one getter type in the provider, so only the row's kind can tell
  // which binding is right. The float and bool getters have types of their own and need no such
  // check.
  if (provider->vectorGetter != nullptr && p.kind == Kind::kRotation) ref.BindQuaternionGetter(provider->vectorGetter, context);
  if (provider->vectorGetter != nullptr && p.kind == Kind::kVector) ref.BindVectorGetter(provider->vectorGetter, context);
  return true;
}

void Bind(const VariableRef& ref, const Published& p, PlayerVariableContext* context, bool replica) {
  // A null context marks a row without a getter, so kSetFalse and kNameOnly rows skip the provider
  // lookup. For the others, a provider that is found settles the name and the switch is not
  // reached.
  if (context != nullptr && BindProvider(ref, p, context, replica)) return;
  switch (p.kind) {
    case Kind::kFloat: ref.BindFloatGetter(&LeastFloat, context); break;
    // The choice is made once, at binding time; a later change of who controls the player does not
    // alter it until the names are published again.
    case Kind::kCamera: ref.BindFloatGetter(replica ? &LeastReplicaCamera : &LeastLocalCamera, context); break;
    case Kind::kVector: ref.BindVectorGetter(&LeastVector, context); break;
    case Kind::kRotation: ref.BindQuaternionGetter(&LeastRotation, context); break;
    case Kind::kTruth: ref.BindBoolGetter(&LeastTruth, context); break;
    case Kind::kCanSprint: ref.BindBoolGetter(&CanSprintGetter, context); break;
    // Both quick-turn names get this same getter, and their contexts differ only in the symbol.
    // The camera and inventory flags are likewise bound with one getter per kind.
    case Kind::kQuickTurn: ref.BindFloatGetter(&QuickTurnAngleGetter, context); break;
    case Kind::kCameraFlag: ref.BindBoolGetter(&CameraFlagGetter, context); break;
    case Kind::kInventoryFlag: ref.BindBoolGetter(&InventoryFlagGetter, context); break;
    // Written once as a plain value, with no getter behind it, so it stays false until something
    // else sets it.
    case Kind::kSetFalse: ref.SetBool(0); break;
    case Kind::kNameOnly: break;
  }
}

}  // namespace player_animation_variables

// Answers all the old blend names with one function, using the symbol in its context to tell which
// was asked for. The animation component and layer are found again on every call, so the result
// follows the layer as it is at that moment. A null context, instance or control reads 0.
float OldAnimationBlendGetter(void* data) {
  using namespace player_animation_variables;
  const auto* context = static_cast<const PlayerVariableContext*>(data);
  if (context == nullptr || context->instance == nullptr || context->control == nullptr) return 0.0f;
  AnimComponent* animation = FindLayeredInstance(*context->instance);
  const uint32_t index = context->control->definition->layer;
  // The definition's layer index may lie beyond the layers this instance has, and the instance may
  // have no layered animation at all; either way the layer is null and the value reads 0.
  AnimLayer* layer = animation != nullptr && index < animation->LayerCount() ? animation->GetLayer(index) : nullptr;
  if (layer == nullptr) return 0.0f;
  if (context->symbol == OldAnimationSymbol(1).Id()) return layer->blendX;
  if (context->symbol == OldAnimationSymbol(2).Id()) return layer->blendY;
  if (context->symbol == OldAnimationSymbol(3).Id()) return layer->blendZ;
  return 0.0f;
}

void BindOldAnimationBlendVariables(PlayerVariableContext* contexts, Instance& instance, StateControl* control) {
  using namespace player_animation_variables;
  // Fills the first slots of the context array, the same ones PublishPlayerAnimationVariables
  // steps over. Each getter is handed the address of its slot, so the array must not move or be
  // reused while the names are bound.
  for (uint32_t n = 0; n < kOldAnimationBlendNames; ++n) {
    const Symbol& name = OldAnimationSymbol(n);
    contexts[n] = {&instance, name.Id(), control};
    VariableRef(instance, name).BindFloatGetter(&OldAnimationBlendGetter, &contexts[n]);
  }
}

// Binds the whole table for one player, and returns the number of getters bound. The array needs
// room for kOldAnimationBlendNames plus kPublishedGetterNames contexts, and the player must
// already have an instance.
uint32_t PublishPlayerAnimationVariables(PlayerVariableContext* contexts, Player& player, StateControl* control) {
  using namespace player_animation_variables;
  // Every name is interned before the early return below, so the symbols exist even when the
  // instance has no animated component.
  for (uint32_t n = 0; n < std::size(kPublished); ++n) PublishedSymbol(n);
  Instance& instance = *player.instance;
  // Set ahead of the component check, so this variable is false on an instance without a graph
  // too. The loop starts at 1 because row 0 is done here.
  VariableRef(instance, PublishedSymbol(0)).SetBool(0);  // "player_has_ghost"
  if (FindAnimatedComponent(instance) == nullptr) return 0;
  const bool replica = player.controlKind == Player::kControlRemote;
  PlayerVariableContext* next = contexts + kOldAnimationBlendNames;
  uint32_t bound = 0;
  for (uint32_t n = 1; n < std::size(kPublished); ++n) {
    const Published& p = kPublished[n];
    const Symbol& name = PublishedSymbol(n);
    const bool getter = p.kind != Kind::kSetFalse && p.kind != Kind::kNameOnly;
    // Only rows with a getter advance the slot pointer, which keeps the contexts packed. Rows 1
    // and 2 are name-only, so "player_cansprint" in row 3 takes the first slot after the blend
    // names and "player_numberoffoesdetected" the next.
    PlayerVariableContext* context = getter ? next++ : nullptr;
    // The slot is filled before Bind hands its address out, so a getter never sees an old record.
    if (context != nullptr) *context = {&instance, name.Id(), control};
    Bind(VariableRef(instance, name), p, context, replica);
    bound += getter ? 1 : 0;
  }
  // The graph's condition hook gets the state control itself as its data, not one of the contexts.
  FindAnimatedComponent(instance)->SetConditionHook(&PlayerGraphConditionHook, control);
  // With a component present this equals kPublishedGetterNames, since row 0 has no getter and the
  // loop covers all the others; 0 means that no getter was bound.
  return bound;
}

// Binds a single bool whose symbol comes from CharacterVars instead of the table, so it needs a
// context of its own from the caller and is not part of the count above. Without an animated
// component the context is left unwritten and nothing is bound.
void BindDefenderMeleeCollision(PlayerVariableContext* context, Instance& instance, StateControl* control) {
  const uint16_t defender = CharacterVars::DefenderMeleeCollisionSymbol();
  if (FindAnimatedComponent(instance) == nullptr) return;
  *context = {&instance, defender, control};
  VariableRef(instance, Symbol::FromId(defender)).BindBoolGetter(&CharacterVars::GetAttackerMeleeCollisionOn, context);
}

}  // namespace zyn

/*
 * Keeps the table of variable names and, beside it, one symbol per name that other code fetches by
 * number. Interning walks the names once, turns each into a symbol and stores it in the slot of
 * the same index; the getters then only read that slot, with no search by name. Names, slots and
 * the header's enumerators are tied together by position alone. Interning has to run before the
 * getters give useful symbols, and it may run again, since each slot is overwritten in place.
 */
#include "game/shell/data/VariableSymbols.h"

namespace zyn {

// The position of a name is its id: "gravity_frontback" stands third, at index 2, which is
// VariableSymbolId::kGravityFrontback. A name added, removed or moved here needs the same change
// in the enum. The compiler rejects a name too many, but with one too few the last entry is null,
// and two swapped names go unnoticed. The strings are the lookup keys, so uneven spellings such as
// "projectileCelebrationCooldownEndTime" and "_armor_damage_this_frame" have to stay to find the
// same symbols.
const char* const kVariableSymbolNames[kVariableSymbolCount] = {
    "groundslope_frontback", "groundslope_leftright", "gravity_frontback", "gravity_leftright",
    "melee_move_active_id", "seize_actor_meter_delta", "seize_attack_active_id", "seize_meter_normalized",
    "sync_anim_height_adjusted", "sync_anim_wait", "sync_anim_wait_trans", "sync_anim_wait_rot",
    "sync_anim_time_rot", "sync_anim_time_trans", "sync_anim_rot", "sync_anim_pos", "sync_anim_time",
    "character_as_attacker_is_attacker_melee_collision_on", "angle_to_melee_target", "has_melee_target",
    "attackobject", "angle_to_jump_helper", "angle_to_target", "animtarget_isusertransform", "animtarget_pos",
    "animtarget_rot", "animtarget_time", "combat_target_acquired", "cover_approach", "cover_stepped_out",
    "distance_to_jump_helper", "distance_to_target", "heroic_attack_active", "post_attack_run_active",
    "jump_horiz_dist", "jump_vert_dist", "jump_angle", "jump_launch_dist", "jump_total_time_in_air",
    "npc_acceleration", "npc_aimevadeangle", "npc_aimevadehprim", "npc_aiming", "npc_ally_blocking_me",
    "npc_angle_to_explosive", "npc_angle_to_goal", "npc_angle_to_next_corner", "npc_angle_to_target",
    "npc_angle_target_to_me", "npc_armordestroyed", "npc_at_cover", "npc_attacking",
    "npc_best_target_unreachable", "npc_combat_active", "npc_cover_invalidated", "npc_cover_variation_index",
    "npc_custom_nav_helper_pre_orient_pos", "npc_custom_nav_helper_end_position",
    "npc_custom_nav_helper_orientation", "npc_custom_nav_helper_segment_pos",
    "npc_custom_nav_helper_start_position", "npc_custom_nav_helper_transition_position",
    "npc_custom_nav_helper_speed", "npc_custom_nav_helper_angle", "npc_custom_nav_helper_subtype",
    "npc_custom_nav_helper_dist_to_transition", "npc_desired_move_speed_per_second", "npc_distance_to_goal",
    "npc_fired_upon", "npc_friend_investigating_nearby", "npc_gathering", "npc_atgatherpoint",
    "npcheadtrack_angletotarget", "npcheadtrack_hastarget", "npcheadtrack_timesincemajoryawchange",
    "npcheadtrack_vertangletotarget", "npc_heldobject", "npc_high_alert", "npc_incombat",
    "npc_interaction_enter", "npc_interaction_exit", "npc_interaction_index", "npc_investigating",
    "npc_investigation_anim_index", "npc_jump_from_ledge_to_ground_end_position", "npc_jump_helper_is_hosted",
    "npc_ledge_climb_up_orientation", "npc_ledge_climb_up_position", "npc_ledge_climb_down_orientation",
    "npc_ledge_climb_down_position", "npc_enter_cover_orientation", "npc_using_markup_for_cover_enter",
    "npc_using_markup_right_side", "npc_enter_cover_markup_pos", "npc_markup_is_braced",
    "npc_melee_lunge_enabled", "npc_melee_lunge_pos", "npc_moveblend_right", "npc_moveblend_forward",
    "npc_movespeed", "npc_movespeed_persecond", "npc_nav_mesh_slope", "npc_outofammo", "npc_peek_now",
    "npc_pinned", "npc_ready_for_mobile_ranged_attack", "npc_ready_for_mobile_ranged_reload",
    "npc_ranged_attack_direction", "npc_sideways_velocity", "npc_stay_in_shooting_position", "npc_stop_firing",
    "npc_threataware", "npc_threatcharge", "npc_turnangle_initial", "npc_turnangle", "npc_turnangle_upcoming",
    "npc_turnangle_last", "npc_turnrate", "npc_turnrate_filtered", "npc_turntime", "npc_turntime_upcoming",
    "npc_turntime_sincelast", "npc_denseprobe_turndirection", "npc_using_suppressive_fire",
    "npc_do_immediate_inair_state_change", "npc_usingorientedmovement", "npc_vertical_angle_to_target",
    "npc_vertical_angle_to_melee_target", "npc_markup_segment_pos", "shield_destroyed",
    "npc_client_motion_velocity_cm_per_sec", "npc_client_motion_turn_rate_deg_per_sec",
    "npc_main_slot_is_ranged_weapon", "npc_action_melee_heroic_or_seize", "turret_aiming_limit_max",
    "turret_aiming_limit_min", "turret_aiming_yaw_maxspeed", "projectile_celebration_cooldown",
    "projectileCelebrationCooldownEndTime", "dual_weapon_fire_control", "suppress_inventory_fire_hack",
    "player_combat_status_forced", "player_combat_arm_weapon_forced", "player_cover_forced",
    "player_combat_status_number_aware_enemies", "player_combat_status_enemy_count",
    "player_combat_status_close_enemy_count", "player_combat_status_off_screen_close_enemy_count",
    "player_combat_status_has_off_screen_threats", "player_combat_status_ambush_enemy_count",
    "player_combat_status_bow_destabilize_time_remaining", "player_combat_status_closest_enemy_distance",
    "player_combat_status_combat_run_forced", "player_combat_status_apply_combat_run",
    "player_injury_injured_status_forced_off", "cover_standing", "cover_crouch", "cover_crouch_mp",
    "cover_corner_lean", "force_cover_crouch", "cover_standing_exploration",
    "player_combat_status_is_in_combat", "player_combat_status_is_in_cine",
    "player_do_not_force_away_items_after_iteract", "trapped_in_ropesnare",
    "player_camera_yawoffset_fromfirstaim", "combat_camera_use_customstate", "mpplayer_near_own_base",
    "mpplayer_near_enemy_base", "increased_vulnerability_to_ranged_attacks", "_armor_damage_this_frame",
    "radio_in_progress", "player_activate_ui_chosen_item_on_change"
};

namespace {
// Default-constructed until InternVariableSymbols fills them, so an early reader gets an empty
// symbol just like g_none.
Symbol g_slots[kVariableSymbolCount];  // main thread only
// Returned by reference for an index outside the set, so it has to outlive the call; a local would
// dangle.
const Symbol g_none;
}  // namespace

// GetVariableSymbol hands out references to the slots themselves, so a reference kept across a
// second run shows the new symbol, while a Symbol copied earlier does not follow.
void InternVariableSymbols() {
  for (uint32_t i = 0; i < kVariableSymbolCount; ++i) {
    // A fresh local takes the lookup's result, so the slot keeps its old symbol until the
    // assignment.
    Symbol interned;
    Symbol::FromName(interned, kVariableSymbolNames[i], true);
    g_slots[i] = interned;  // releases the slot's old symbol only when it differs
  }
}

// The cast picks the overload that takes an index; passing the id on unchanged would make this
// function call itself without end. kCount goes through as well and gives the empty symbol.
const Symbol& GetVariableSymbol(VariableSymbolId id) { return GetVariableSymbol(static_cast<uint32_t>(id)); }

// Valid indices run from 0 to kVariableSymbolCount - 1. The index is unsigned, so a -1 converted
// to it becomes 4294967295 and ends at g_none too.
const Symbol& GetVariableSymbol(uint32_t index) { return index < kVariableSymbolCount ? g_slots[index] : g_none; }

}  // namespace zyn

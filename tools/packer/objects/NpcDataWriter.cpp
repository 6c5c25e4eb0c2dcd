/*
 * Reads the npc lines of an object source into an NpcDataContents and later lays that out as an
 * NpcData record with its lists. ReadNpcDataLine hands each line to the reader for its keyword;
 * plain values are gathered as 32-bit words keyed by their byte offset in the record, while
 * repeated things go into vectors. FinishNpcData then parses the collected state-control text, and
 * AppendNpcData writes the record first, the words over it, and the lists behind it. The call
 * order matters: lines, finish, append.
 */
#include "tools/packer/objects/NpcDataWriter.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <span>
#include <string>

#include "game/npc/targeting/NpcTargetingData.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

// The values an NPC record's "npc NAME VALUE" lines may give.
constexpr NpcNamedValue kNpcNamedValues[] = {
    {"flags", offsetof(NpcData, flags), NpcWord::kUint},
    {"high-alert-seconds", offsetof(NpcData, highAlertSeconds), NpcWord::kFloat},
    {"sense-duration", offsetof(NpcData, senseDurationSeconds), NpcWord::kFloat},
    {"target-memory", offsetof(NpcData, targetMemorySeconds), NpcWord::kFloat},
    {"visible-seconds", offsetof(NpcData, visibleSeconds), NpcWord::kFloat},
    {"hidden-seconds", offsetof(NpcData, hiddenSeconds), NpcWord::kFloat},
    {"eye-marker", offsetof(NpcData, eyeMarker), NpcWord::kUint},
    {"range", offsetof(NpcData, rangeSetting), NpcWord::kFloat},
    {"aim-height", offsetof(NpcData, aimHeight), NpcWord::kFloat},
    {"target-flags", offsetof(NpcData, targetFlags), NpcWord::kUint},
    {"damage-decay", offsetof(NpcData, damageDecayRate), NpcWord::kFloat},
    {"target-hysteresis", offsetof(NpcData, targetHysteresis), NpcWord::kFloat},
    {"turn-in-place-threshold", offsetof(NpcData, locomotion) + offsetof(NpcLocomotionTuning, turnInPlaceThreshold),
     NpcWord::kFloat},
    {"jump-gravity", offsetof(NpcData, jumpGravity), NpcWord::kFloat},
    {"fall-threshold", offsetof(NpcData, fallThreshold), NpcWord::kFloat},
    {"in-air-delay", offsetof(NpcData, inAirDelay), NpcWord::kFloat},
    {"landing-height", offsetof(NpcData, landingHeight), NpcWord::kFloat},
    {"launch-min-horizontal", offsetof(NpcData, launchMinHorizontal), NpcWord::kFloat},
    {"launch-max-horizontal", offsetof(NpcData, launchMaxHorizontal), NpcWord::kFloat},
    {"launch-max-vertical", offsetof(NpcData, launchMaxVertical), NpcWord::kFloat},
    {"knock-rise-degrees", offsetof(NpcData, knockRiseDegrees), NpcWord::kFloat},
    {"knock-up-speed", offsetof(NpcData, knockUpSpeed), NpcWord::kFloat},
    {"slope-speed", offsetof(NpcData, slopeSpeedDefault), NpcWord::kFloat},
    {"markup-air-time-steep", offsetof(NpcData, markupAirTimes), NpcWord::kInt},
    {"markup-air-time-shallow", offsetof(NpcData, markupAirTimes) + 4, NpcWord::kInt},
    {"ledge-air-time-steep", offsetof(NpcData, ledgeAirTimes), NpcWord::kInt},
    {"ledge-air-time-shallow", offsetof(NpcData, ledgeAirTimes) + 4, NpcWord::kInt},
    {"helper-air-time-steep", offsetof(NpcData, helperAirTimes), NpcWord::kInt},
    {"helper-air-time-shallow", offsetof(NpcData, helperAirTimes) + 4, NpcWord::kInt},
    {"ground-follow-speed", offsetof(NpcData, groundFollowSpeed), NpcWord::kFloat},
    {"exit-search-limit", offsetof(NpcData, exitSearchLimit), NpcWord::kInt},
    {"waypoint-threat-distance", offsetof(NpcData, waypointTuning.threatDistance), NpcWord::kFloat},
    {"waypoint-near-arrival", offsetof(NpcData, waypointTuning.nearArrival), NpcWord::kFloat},
    {"waypoint-far-arrival", offsetof(NpcData, waypointTuning.farArrival), NpcWord::kFloat},
    {"waypoint-height-tolerance", offsetof(NpcData, waypointTuning.heightTolerance), NpcWord::kFloat},
    {"mover-flags", offsetof(NpcData, moverFlags), NpcWord::kUint},
    {"nav-layer", offsetof(NpcData, navLayer), NpcWord::kInt},
    {"squad-path-penalty", offsetof(NpcData, squadPathPenalty), NpcWord::kFloat},
    {"focus-options", offsetof(NpcData, focusOptions), NpcWord::kUint},
    {"sense-focus-range", offsetof(NpcData, senseFocusRange), NpcWord::kFloat},
    {"focus-range", offsetof(NpcData, focusRange), NpcWord::kFloat},
    {"flee-despawn-distance", offsetof(NpcData, flee.despawnDistance), NpcWord::kFloat},
    {"flee-time-limit", offsetof(NpcData, flee.timeLimit), NpcWord::kFloat},
    {"flee-point-min", offsetof(NpcData, flee.pointMin), NpcWord::kFloat},
    {"flee-point-max", offsetof(NpcData, flee.pointMax), NpcWord::kFloat},
    {"flee-replan-lead", offsetof(NpcData, flee.replanLead), NpcWord::kFloat},
    {"flee-replan-period", offsetof(NpcData, flee.replanPeriod), NpcWord::kFloat},
    {"boost-flee-flags", offsetof(NpcData, boostFleeFlags), NpcWord::kUint},
    {"boost-flee-point-min", offsetof(NpcData, boostFleePointMin), NpcWord::kFloat},
    {"boost-flee-point-max", offsetof(NpcData, boostFleePointMax), NpcWord::kFloat},
    {"override-speed", offsetof(NpcData, speedMode.overrideSpeed), NpcWord::kFloat},
    {"low-health-a", offsetof(NpcData, lowHealthA), NpcWord::kInt},
    {"low-health-b", offsetof(NpcData, lowHealthB), NpcWord::kInt},
    {"spawn-group", offsetof(NpcData, spawnGroupId), NpcWord::kInt},
    {"alliance", offsetof(NpcData, alliance), NpcWord::kInt},
    {"death-flags", offsetof(NpcData, deathFlags), NpcWord::kUint},
    {"death-radius", offsetof(NpcData, deathRadius), NpcWord::kFloat},
    {"death-value", offsetof(NpcData, deathStimulusValue), NpcWord::kFloat},
    {"drop-count", offsetof(NpcData, dropCount), NpcWord::kInt},
    {"drop-value", offsetof(NpcData, dropValue), NpcWord::kFloat},
    {"hit-stimulus-radius", offsetof(NpcData, damageStimulusRadius), NpcWord::kFloat},
    {"hit-flags", offsetof(NpcData, hitFlags), NpcWord::kUint},
    {"traversal-blocker-size", offsetof(NpcData, traversalBlockerSize), NpcWord::kInt},
    {"traversal-blocker-seconds", offsetof(NpcData, traversalBlockerSeconds), NpcWord::kFloat},
    {"traversal-blocker-kind", offsetof(NpcData, traversalBlocker) + offsetof(ThreatObstacleDescription, penalty), NpcWord::kInt},
    {"hit-drop-count", offsetof(NpcData, hitDropCount), NpcWord::kInt},
    {"hit-drop-value", offsetof(NpcData, hitDropValue), NpcWord::kFloat},
    {"hit-reaction-seconds", offsetof(NpcData, hitReactionSeconds), NpcWord::kFloat},
    {"hurry-speed-factor", offsetof(NpcData, hurrySpeedFactor), NpcWord::kFloat},
    {"boost-flags", offsetof(NpcData, boostFlags), NpcWord::kUint},
    {"flyer-max-speed", offsetof(NpcData, flyerTuning.maximumSpeed), NpcWord::kFloat},
    {"flyer-acceleration-time", offsetof(NpcData, flyerTuning.accelerationTime), NpcWord::kFloat},
    {"flyer-turn-radius", offsetof(NpcData, flyerTuning.minimumTurnRadius), NpcWord::kFloat},
    {"flyer-turn-acceleration", offsetof(NpcData, flyerTuning.turnAcceleration), NpcWord::kFloat},
    {"flyer-roll-rate", offsetof(NpcData, flyerTuning.rollRate), NpcWord::kFloat},
    {"flyer-arrival-radius", offsetof(NpcData, flyerTuning.arrivalRadius), NpcWord::kFloat},
    {"flyer-body-radius", offsetof(NpcData, flyerTuning.bodyRadius), NpcWord::kFloat},
    {"flyer-volume-filter", offsetof(NpcData, flyerTuning.volumeFilter), NpcWord::kUint},
    {"flyer-flags", offsetof(NpcData, flyerTuning.flags), NpcWord::kUint},
    {"flyer-hover-speed", offsetof(NpcData, flyerTuning.hoverSpeedFraction), NpcWord::kFloat},
    {"flyer-hover-radius", offsetof(NpcData, flyerTuning.hoverRadius), NpcWord::kFloat},
    {"fly-to-cost-weight", offsetof(NpcData, flyToCostWeight), NpcWord::kFloat},
    {"take-off-command", offsetof(NpcData, takeOffCommand), NpcWord::kInt},
    {"landing-command", offsetof(NpcData, landingCommand), NpcWord::kInt},
    {"level-flight-command", offsetof(NpcData, levelFlightCommand), NpcWord::kInt},
    {"climb-command", offsetof(NpcData, climbCommand), NpcWord::kInt},
    {"dive-command", offsetof(NpcData, diveCommand), NpcWord::kInt},
    {"approach-flags", offsetof(NpcData, approachBand.flags), NpcWord::kUint},
    {"approach-min", offsetof(NpcData, approachBand.minimum), NpcWord::kFloat},
    {"approach-max", offsetof(NpcData, approachBand.maximum), NpcWord::kFloat},
    {"approach-give-up-factor", offsetof(NpcData, approachBand.giveUpFactor), NpcWord::kFloat},
    {"approach-widening", offsetof(NpcData, approachBand.widening), NpcWord::kFloat},
    {"cover-approach-min-distance", offsetof(NpcData, coverApproachMinDistance), NpcWord::kFloat},
    {"flanking-bark", offsetof(NpcData, flankingBark), NpcWord::kInt},
    {"stance-request", offsetof(NpcData, stanceRequestId), NpcWord::kInt},
    {"stance-min-distance", offsetof(NpcData, stanceMinDistance), NpcWord::kFloat},
    {"closed-cover-speed-factor", offsetof(NpcData, closedCoverSpeedFactor), NpcWord::kFloat},
    {"sprint-speed-reference", offsetof(NpcData, sprintSpeedReference), NpcWord::kFloat},
    {"confirm-speed-reference", offsetof(NpcData, confirmSpeedReference), NpcWord::kFloat},
    {"face-while-moving-speed", offsetof(NpcData, faceWhileMovingSpeed), NpcWord::kFloat},
    {"move-stimulus-radius", offsetof(NpcData, moveStimulusRadius), NpcWord::kFloat},
    {"slide-speed", offsetof(NpcData, slideSpeed), NpcWord::kFloat},
    {"run-distance", offsetof(NpcData, runDistance), NpcWord::kFloat},
    {"back-away-distance", offsetof(NpcData, backAwayDistance), NpcWord::kFloat},
    {"goto-cost-weight", offsetof(NpcData, gotoCostWeight), NpcWord::kFloat},
    {"back-away-cost-factor", offsetof(NpcData, backAwayCostFactor), NpcWord::kFloat},
    {"attention-distance", offsetof(NpcData, attentionDistance), NpcWord::kFloat},
    {"attention-degrees", offsetof(NpcData, attentionDegrees), NpcWord::kFloat},
    {"closed-cover-approach-distance", offsetof(NpcData, closedCoverApproachDistance), NpcWord::kFloat},
    {"close-start-distance", offsetof(NpcData, closeStartDistance), NpcWord::kFloat},
    {"squad-slot-tolerance-in-combat", offsetof(NpcData, squadSlotToleranceInCombat), NpcWord::kFloat},
    {"squad-slot-tolerance", offsetof(NpcData, squadSlotTolerance), NpcWord::kFloat},
    // The rank is the word's low byte; the three bytes after it are not read.
    {"squad-rank", offsetof(NpcData, squadRank), NpcWord::kInt},
    {"sprint-factor", offsetof(NpcData, sprintFactor), NpcWord::kFloat},
    {"sprint-pause-min", offsetof(NpcData, sprintPauseMin), NpcWord::kFloat},
    {"sprint-pause-max", offsetof(NpcData, sprintPauseMax), NpcWord::kFloat},
    {"sprint-min", offsetof(NpcData, sprintMin), NpcWord::kFloat},
    {"sprint-max", offsetof(NpcData, sprintMax), NpcWord::kFloat},
    {"sprint-outer-distance", offsetof(NpcData, sprintOuterDistance), NpcWord::kFloat},
    {"sprint-inner-distance", offsetof(NpcData, sprintInnerDistance), NpcWord::kFloat},
    {"approached-speed", offsetof(NpcData, approachedSpeed), NpcWord::kFloat},
    {"approached-angle", offsetof(NpcData, approachedDegrees), NpcWord::kFloat},
    {"attacker-refresh-ratio", offsetof(NpcData, attackerRefreshRatio), NpcWord::kFloat},
    {"flag-word", offsetof(NpcData, flagWord), NpcWord::kUint},
    {"guard-flags", offsetof(NpcData, guardFlags), NpcWord::kUint},
    {"guard-search-radius", offsetof(NpcData, guardSearchRadius), NpcWord::kFloat},
    {"guard-ally-distance", offsetof(NpcData, guardAllyDistance), NpcWord::kFloat},
    {"guard-threat-min", offsetof(NpcData, guardThreatMin), NpcWord::kFloat},
    {"guard-threat-max", offsetof(NpcData, guardThreatMax), NpcWord::kFloat},
    {"guard-request", offsetof(NpcData, guardRequest), NpcWord::kInt},
    {"guard-sound-cue", offsetof(NpcData, guardSoundCue), NpcWord::kInt},
    {"assault-options", offsetof(NpcData, assaultOptions), NpcWord::kUint},  // the byte and its three spare ones
    {"assault-crowd-radius", offsetof(NpcData, assaultCrowdRadius), NpcWord::kFloat},
    {"assault-on-screen-ms", offsetof(NpcData, assaultOnScreenMs), NpcWord::kFloat},
    {"danger-flags", offsetof(NpcData, danger) + offsetof(NpcDangerBlock, flags), NpcWord::kUint},  // with its spare bytes
    {"danger-radius", offsetof(NpcData, danger) + offsetof(NpcDangerBlock, radius), NpcWord::kFloat},
    {"danger-seconds", offsetof(NpcData, danger) + offsetof(NpcDangerBlock, seconds), NpcWord::kInt},
    {"danger-obstacle-kind", offsetof(NpcData, danger) + offsetof(NpcDangerBlock, obstacle) + offsetof(ThreatObstacleDescription, penalty), NpcWord::kInt},
    {"taking-fire-angle", offsetof(NpcData, takingFireDegrees), NpcWord::kFloat},
    {"taking-fire-cover-factor", offsetof(NpcData, takingFireCoverFactor), NpcWord::kFloat},
    {"npc-shot-memory", offsetof(NpcData, npcShotMemorySeconds), NpcWord::kFloat},
    {"shooter-shot-limit", offsetof(NpcData, shooterShotLimit), NpcWord::kInt},
    {"turn-curve-min", offsetof(NpcData, turnCurve) + offsetof(zyn::LinearCurve, xMin), NpcWord::kFloat},
    {"turn-curve-max", offsetof(NpcData, turnCurve) + offsetof(zyn::LinearCurve, xMax), NpcWord::kFloat},
    {"default-turn-speed", offsetof(NpcData, defaultTurnSpeed), NpcWord::kFloat},
    {"path-max-step", offsetof(NpcData, pathMaxStep), NpcWord::kFloat},
    {"path-max-length", offsetof(NpcData, pathMaxLength), NpcWord::kFloat},
    {"battle-class", offsetof(NpcData, battleClassId), NpcWord::kInt},
    {"character-radius", offsetof(NpcData, characterRadius), NpcWord::kFloat},
    {"body-radius", offsetof(NpcData, bodyRadius), NpcWord::kFloat},
    {"min-range", offsetof(NpcData, minRange), NpcWord::kFloat},
    {"max-range", offsetof(NpcData, maxRange), NpcWord::kFloat},
    {"max-range-in-cover", offsetof(NpcData, maxRangeInCover), NpcWord::kFloat},
    {"ranged-approach-range", offsetof(NpcData, approachRange), NpcWord::kFloat},
    {"max-back-off", offsetof(NpcData, maxBackOff), NpcWord::kFloat},
    {"short-move-distance", offsetof(NpcData, shortMoveDistance), NpcWord::kFloat},
    {"ranged-run-range", offsetof(NpcData, runRange), NpcWord::kFloat},
    {"cover-search-side-radius", offsetof(NpcData, coverSearchSideRadius), NpcWord::kFloat},
    {"cover-search-rear-radius", offsetof(NpcData, coverSearchRearRadius), NpcWord::kFloat},
    {"cover-search-side-factor", offsetof(NpcData, coverSearchSideFactor), NpcWord::kFloat},
    {"cover-search-rear-factor", offsetof(NpcData, coverSearchRearFactor), NpcWord::kFloat},
    {"assault-near-distance", offsetof(NpcData, assaultNearDistance), NpcWord::kFloat},
    {"assault-near-speed-scale", offsetof(NpcData, assaultNearSpeedScale), NpcWord::kFloat},
    {"facing-tolerance", offsetof(NpcData, facingTolerance), NpcWord::kFloat},
    {"target-facing-tolerance", offsetof(NpcData, targetFacingTolerance), NpcWord::kFloat},
    {"character-mode-scatter", offsetof(NpcData, characterModeScatter), NpcWord::kFloat},
    {"suppressed-stance-bonus", offsetof(NpcData, suppressedStanceBonus), NpcWord::kFloat},
    {"flank-stance-bonus", offsetof(NpcData, flankStanceBonus), NpcWord::kFloat},
    {"toss-max-range", offsetof(NpcData, tossMaxRange), NpcWord::kFloat},
    {"toss-search-range", offsetof(NpcData, tossSearchRange), NpcWord::kFloat},
    {"toss-near-range", offsetof(NpcData, tossNearRange), NpcWord::kFloat},
    {"toss-object-min-distance", offsetof(NpcData, tossObjectMinDistance), NpcWord::kFloat},
    {"ranged-flags-2", offsetof(NpcData, rangedFlags2), NpcWord::kUint},
    {"bursts-per-attack", offsetof(NpcData, burstsPerAttack), NpcWord::kInt},
    {"burst-interval-min", offsetof(NpcData, burstIntervalMin), NpcWord::kFloat},
    {"burst-interval-max", offsetof(NpcData, burstIntervalMax), NpcWord::kFloat},
    {"cover-interval-scale", offsetof(NpcData, coverIntervalScale), NpcWord::kFloat},
    {"ranged-attack-cooldown", offsetof(NpcData, attackCooldown), NpcWord::kFloat},
    {"max-aim-pitch", offsetof(NpcData, maxAimPitch), NpcWord::kFloat},
    {"ranged-attack-kind", offsetof(NpcData, attackKind), NpcWord::kInt},
    {"ranged-min-health", offsetof(NpcData, rangedMinHealth), NpcWord::kFloat},
    {"idle-request", offsetof(NpcData, idleRequest), NpcWord::kInt},
    {"stop-check-delay-min", offsetof(NpcData, stopCheckDelayMin), NpcWord::kFloat},
    {"stop-check-delay-max", offsetof(NpcData, stopCheckDelayMax), NpcWord::kFloat},
    {"aim-error-min", offsetof(NpcData, aimErrorMin), NpcWord::kFloat},
    {"aim-error-max", offsetof(NpcData, aimErrorMax), NpcWord::kFloat},
    {"first-burst-aim-error", offsetof(NpcData, firstBurstAimError), NpcWord::kFloat},
    {"aim-ramp-bursts", offsetof(NpcData, aimRampBursts), NpcWord::kInt},
    {"pressure-aim-scale", offsetof(NpcData, pressureAimScale), NpcWord::kFloat},
    {"burst-pause", offsetof(NpcData, burstPause), NpcWord::kFloat},
    {"aim-time-min", offsetof(NpcData, aimTimeMin), NpcWord::kFloat},
    {"aim-time-max", offsetof(NpcData, aimTimeMax), NpcWord::kFloat},
    {"blocked-aim-patience", offsetof(NpcData, blockedAimPatience), NpcWord::kFloat},
    {"max-burst-time", offsetof(NpcData, maxBurstTime), NpcWord::kFloat},
    {"los-patience-at-cover", offsetof(NpcData, losPatienceAtCover), NpcWord::kFloat},
    {"los-patience", offsetof(NpcData, losPatience), NpcWord::kFloat},
    {"assault-los-patience", offsetof(NpcData, assaultLosPatience), NpcWord::kFloat},
    {"recent-fire-window", offsetof(NpcData, recentFireWindow), NpcWord::kFloat},
    {"grenade-max-unseen", offsetof(NpcData, grenadeMaxUnseen), NpcWord::kFloat},
    {"grenade-delay-min", offsetof(NpcData, grenadeDelayMin), NpcWord::kFloat},
    {"grenade-delay-max", offsetof(NpcData, grenadeDelayMax), NpcWord::kFloat},
    {"grenade-attack-kind", offsetof(NpcData, grenadeAttackKind), NpcWord::kInt},
    {"grenade-min-range", offsetof(NpcData, grenadeMinRange), NpcWord::kFloat},
    {"grenade-max-range", offsetof(NpcData, grenadeMaxRange), NpcWord::kFloat},
    {"target-move-threshold", offsetof(NpcData, targetMoveThreshold), NpcWord::kFloat},
    {"blind-fire-time", offsetof(NpcData, blindFireTime), NpcWord::kFloat},
    {"plain-burst-count", offsetof(NpcData, plainBurstCount), NpcWord::kInt},
    {"ready-request", offsetof(NpcData, readyRequest), NpcWord::kInt},
    {"aim-request", offsetof(NpcData, aimRequest), NpcWord::kInt},
    {"burst-request", offsetof(NpcData, burstRequest), NpcWord::kInt},
    {"reload-request", offsetof(NpcData, reloadRequest), NpcWord::kInt},
    {"grenade-request", offsetof(NpcData, grenadeRequest), NpcWord::kInt},
    {"burst-request-directional", offsetof(NpcData, burstRequestDirectional), NpcWord::kInt},
    {"reload-request-directional", offsetof(NpcData, reloadRequestDirectional), NpcWord::kInt},
    {"pinned-chance", offsetof(NpcData, pinnedChance), NpcWord::kFloat},
    {"pinned-time-min", offsetof(NpcData, pinnedTimeMin), NpcWord::kFloat},
    {"pinned-time-max", offsetof(NpcData, pinnedTimeMax), NpcWord::kFloat},
    {"peek-interval-min", offsetof(NpcData, peekIntervalMin), NpcWord::kFloat},
    {"peek-interval-max", offsetof(NpcData, peekIntervalMax), NpcWord::kFloat},
    {"cover-stay-min", offsetof(NpcData, coverStayMin), NpcWord::kFloat},
    {"cover-stay-max", offsetof(NpcData, coverStayMax), NpcWord::kFloat},
    {"toss-min-range", offsetof(NpcData, tossMinRange), NpcWord::kFloat},
    {"toss-speed-near", offsetof(NpcData, tossSpeedNear), NpcWord::kFloat},
    {"toss-speed-far", offsetof(NpcData, tossSpeedFar), NpcWord::kFloat},
    {"toss-pickup-angle", offsetof(NpcData, tossPickupAngle), NpcWord::kFloat},
    {"toss-turn-tolerance", offsetof(NpcData, tossTurnTolerance), NpcWord::kFloat},
    {"pickup-request", offsetof(NpcData, pickupRequest), NpcWord::kInt},
    {"throw-request", offsetof(NpcData, throwRequest), NpcWord::kInt},
    {"out-of-ammo-bark", offsetof(NpcData, outOfAmmoBark), NpcWord::kInt},
    {"attack-stimulus-radius", offsetof(NpcData, attackStimulusRadius), NpcWord::kFloat},
    {"reposition-distance", offsetof(NpcData, repositionDistance), NpcWord::kFloat},
    {"threat-flags", offsetof(NpcData, threatFlags), NpcWord::kUint},
    {"threat-angle", offsetof(NpcData, threatAngle), NpcWord::kFloat},
    {"ranged-cover-further", offsetof(NpcData, rangedCoverFurther), NpcWord::kFloat},
    {"ranged-cover-min-stay", offsetof(NpcData, rangedCoverMinStay), NpcWord::kFloat},
    {"ranged-cover-max-stay", offsetof(NpcData, rangedCoverMaxStay), NpcWord::kFloat},
    {"ranged-cover-inner", offsetof(NpcData, rangedCoverInner), NpcWord::kFloat},
    {"ranged-cover-angle", offsetof(NpcData, rangedCoverAngle), NpcWord::kFloat},
    {"ranged-cover-yaw-weight", offsetof(NpcData, rangedCoverYawWeight), NpcWord::kFloat},
    {"ranged-cover-random", offsetof(NpcData, rangedCoverRandom), NpcWord::kFloat},
    {"hit-threat-time", offsetof(NpcData, hitThreatTime), NpcWord::kFloat},
    {"gunshot-threat-time", offsetof(NpcData, gunshotThreatTime), NpcWord::kFloat},
    {"unwatched-threat-chance", offsetof(NpcData, unwatchedThreatChance), NpcWord::kFloat},
    {"threat-roll-min", offsetof(NpcData, threatRollMin), NpcWord::kFloat},
    {"threat-roll-max", offsetof(NpcData, threatRollMax), NpcWord::kFloat},
    {"flank-flags", offsetof(NpcData, flankFlags), NpcWord::kUint},
    {"flank-min-distance", offsetof(NpcData, flankMinDistance), NpcWord::kFloat},
    {"flank-max-distance", offsetof(NpcData, flankMaxDistance), NpcWord::kFloat},
    {"flank-chance-near", offsetof(NpcData, flankChanceNear), NpcWord::kFloat},
    {"flank-chance-far", offsetof(NpcData, flankChanceFar), NpcWord::kFloat},
    {"head-marker", offsetof(NpcData, headMarker), NpcWord::kUint},
    {"muzzle-correction-x", offsetof(NpcData, muzzleCorrection), NpcWord::kFloat},
    {"muzzle-correction-y", offsetof(NpcData, muzzleCorrection) + 4, NpcWord::kFloat},
    {"muzzle-correction-z", offsetof(NpcData, muzzleCorrection) + 8, NpcWord::kFloat},
    {"body-offset-x", offsetof(NpcData, bodyOffset), NpcWord::kFloat},
    {"body-offset-y", offsetof(NpcData, bodyOffset) + 4, NpcWord::kFloat},
    {"body-offset-z", offsetof(NpcData, bodyOffset) + 8, NpcWord::kFloat},
    {"observe-flags", offsetof(NpcData, observeFlags), NpcWord::kUint},
    {"proximity-radius", offsetof(NpcData, proximityRadius), NpcWord::kFloat},
    {"sense-check-distance", offsetof(NpcData, senseCheckDistance), NpcWord::kFloat},
    {"despawn-hidden-seconds", offsetof(NpcData, despawnHiddenSeconds), NpcWord::kFloat},
    {"despawn-long-hidden-seconds", offsetof(NpcData, despawnLongHiddenSeconds), NpcWord::kFloat},
    {"despawn-long-hidden-distance", offsetof(NpcData, despawnLongHiddenDistance), NpcWord::kFloat},
    {"despawn-distance", offsetof(NpcData, despawnDistance), NpcWord::kFloat},
    {"incapacitation-flags", offsetof(NpcData, incapacitation.flags), NpcWord::kUint},
    {"incapacitation-seconds", offsetof(NpcData, incapacitation.baseSeconds), NpcWord::kFloat},
    {"incapacitation-easy-seconds", offsetof(NpcData, incapacitation.easySeconds), NpcWord::kFloat},
    {"incapacitation-hard-seconds", offsetof(NpcData, incapacitation.hardSeconds), NpcWord::kFloat},
    {"squad-bark-0", offsetof(NpcData, squadBarks) + 0 * sizeof(NpcSquadBark), NpcWord::kInt},
    {"squad-bark-1", offsetof(NpcData, squadBarks) + 1 * sizeof(NpcSquadBark), NpcWord::kInt},
    {"squad-bark-2", offsetof(NpcData, squadBarks) + 2 * sizeof(NpcSquadBark), NpcWord::kInt},
    {"squad-bark-3", offsetof(NpcData, squadBarks) + 3 * sizeof(NpcSquadBark), NpcWord::kInt},
    {"squad-bark-4", offsetof(NpcData, squadBarks) + 4 * sizeof(NpcSquadBark), NpcWord::kInt},
    {"squad-bark-5", offsetof(NpcData, squadBarks) + 5 * sizeof(NpcSquadBark), NpcWord::kInt},
    {"squad-bark-6", offsetof(NpcData, squadBarks) + 6 * sizeof(NpcSquadBark), NpcWord::kInt},
    {"squad-bark-7", offsetof(NpcData, squadBarks) + 7 * sizeof(NpcSquadBark), NpcWord::kInt},
    {"squad-bark-8", offsetof(NpcData, squadBarks) + 8 * sizeof(NpcSquadBark), NpcWord::kInt},
    {"squad-bark-9", offsetof(NpcData, squadBarks) + 9 * sizeof(NpcSquadBark), NpcWord::kInt},
    {"cover-leave-distance", offsetof(NpcData, coverLeaveDistance), NpcWord::kFloat},
    {"approach-speed", offsetof(NpcData, approachMotion), NpcWord::kFloat},
    {"approach-range", offsetof(NpcData, approachMotion) + 4, NpcWord::kFloat},
    {"approach-turn", offsetof(NpcData, approachMotion) + 8, NpcWord::kFloat},
    {"approach-speed-mode-1", offsetof(NpcData, approachMotion) + 12, NpcWord::kFloat},
    {"approach-range-mode-1", offsetof(NpcData, approachMotion) + 16, NpcWord::kFloat},
    {"approach-turn-mode-1", offsetof(NpcData, approachMotion) + 20, NpcWord::kFloat},
    {"armour-sound-cue", offsetof(NpcData, armourSoundCue), NpcWord::kInt},
    {"suppression-flags", offsetof(NpcData, suppressionFlags), NpcWord::kUint},
    {"suppression-seconds", offsetof(NpcData, suppressionSeconds), NpcWord::kFloat},
    {"suppression-cover-factor", offsetof(NpcData, suppressionCoverFactor), NpcWord::kFloat},
    {"default-weapon", offsetof(NpcData, defaultWeaponId), NpcWord::kInt},
    {"initial-weapon", offsetof(NpcData, initialWeaponId), NpcWord::kInt},
    {"random-pause-min", offsetof(NpcData, randomPauseMin), NpcWord::kFloat},
    {"random-pause-max", offsetof(NpcData, randomPauseMax), NpcWord::kFloat},
    {"aim-evade-check-1-min", offsetof(NpcData, aimEvadeCheckMin), NpcWord::kFloat},
    {"aim-evade-check-2-min", offsetof(NpcData, aimEvadeCheckMin) + 4, NpcWord::kFloat},
    {"aim-evade-check-1-max", offsetof(NpcData, aimEvadeCheckMax), NpcWord::kFloat},
    {"aim-evade-check-2-max", offsetof(NpcData, aimEvadeCheckMax) + 4, NpcWord::kFloat},
    {"data-interval", offsetof(NpcData, dataInterval), NpcWord::kFloat},
    {"guard-min", offsetof(NpcData, guardMinDistance), NpcWord::kFloat},
    {"guard-max", offsetof(NpcData, guardMaxDistance), NpcWord::kFloat},
    {"guard-offset", offsetof(NpcData, guardOffset), NpcWord::kFloat},
    {"walk-speed", offsetof(NpcData, walkSpeed), NpcWord::kFloat},
    {"walk-speed-easy", offsetof(NpcData, walkSpeedEasy), NpcWord::kFloat},
    {"walk-speed-hard", offsetof(NpcData, walkSpeedHard), NpcWord::kFloat},
    {"run-speed", offsetof(NpcData, runSpeed), NpcWord::kFloat},
    {"run-speed-easy", offsetof(NpcData, runSpeedEasy), NpcWord::kFloat},
    {"run-speed-hard", offsetof(NpcData, runSpeedHard), NpcWord::kFloat},
    {"intensity-factor", offsetof(NpcData, intensityFactor), NpcWord::kFloat},
    {"minimum-speed", offsetof(NpcData, minimumSpeed), NpcWord::kFloat},
    {"default-speed", offsetof(NpcData, defaultSpeed), NpcWord::kFloat},
    {"vertical-limit", offsetof(NpcData, verticalLimit), NpcWord::kFloat},
    {"horizontal-limit", offsetof(NpcData, horizontalLimit), NpcWord::kFloat},
    {"focus-flags", offsetof(NpcData, focusFlags), NpcWord::kUint},
    {"fall-min-height", offsetof(NpcData, fallMinHeight), NpcWord::kFloat},
    {"fall-damage-percent", offsetof(NpcData, fallDamagePercent), NpcWord::kFloat},
    {"sense-cone-calm", offsetof(NpcData, senseConeDefaults), NpcWord::kUint},
    {"sense-cone-alert", offsetof(NpcData, senseConeDefaults) + 4, NpcWord::kUint},
    {"sense-cone-combat", offsetof(NpcData, senseConeDefaults) + 8, NpcWord::kUint},
    {"attack-range", offsetof(NpcData, attackRangeBase), NpcWord::kFloat},
    {"attack-range-alternative", offsetof(NpcData, attackRangeAlternative), NpcWord::kFloat},
    {"attack-range-mode", offsetof(NpcData, attackRangeMode), NpcWord::kFloat},
    {"finisher-distance", offsetof(NpcData, finisherDistance), NpcWord::kFloat},
    {"cooldown-channel", offsetof(NpcData, cooldownChannel), NpcWord::kInt},
    {"proxy-near-distance", offsetof(NpcData, proxyNearDistance), NpcWord::kFloat},
    {"proxy-far-distance", offsetof(NpcData, proxyFarDistance), NpcWord::kFloat},
    {"default-turn-rate", offsetof(NpcData, defaultTurnRate), NpcWord::kFloat},
    {"ground-turn-rate", offsetof(NpcData, groundTurnRate), NpcWord::kFloat},
    {"flying-turn-rate", offsetof(NpcData, flyingTurnRate), NpcWord::kFloat},
    {"flying-default-turn-rate", offsetof(NpcData, flyingDefaultTurnRate), NpcWord::kFloat},
    {"path-sharing-penalty", offsetof(NpcData, defaultPathSharingPenalty), NpcWord::kFloat},
    {"slow-walk-multiplier", offsetof(NpcData, slowWalkMultiplier), NpcWord::kFloat},
    {"maximum-speed-scale", offsetof(NpcData, maximumSpeedScale), NpcWord::kFloat},
    {"speed-limit", offsetof(NpcData, speedLimit), NpcWord::kFloat},
    {"vertical-tolerance", offsetof(NpcData, verticalTolerance), NpcWord::kFloat},
    {"approach-distance", offsetof(NpcData, approachDistance), NpcWord::kFloat},
    {"locomotion-flags", offsetof(NpcData, locomotionFlags), NpcWord::kUint},
    {"move-param-walk", offsetof(NpcData, moveParamWalk), NpcWord::kFloat},
    {"move-param-run", offsetof(NpcData, moveParamRun), NpcWord::kFloat},
    {"speed-turn-rate", offsetof(NpcData, speedMode.turnRate), NpcWord::kFloat},
    {"speed-run-turn-rate", offsetof(NpcData, speedMode.runTurnRate), NpcWord::kFloat},
    {"speed-boost-turn-rate", offsetof(NpcData, speedMode.boostTurnRate), NpcWord::kFloat},
    {"speed-calm-turn-rate", offsetof(NpcData, speedMode.calmTurnRate), NpcWord::kFloat},
    {"speed-alert-turn-rate", offsetof(NpcData, speedMode.alertTurnRate), NpcWord::kFloat},
    {"cover-ally-check-distance", offsetof(NpcData, coverAllyCheckDistance), NpcWord::kFloat},
    {"cover-ally-radius", offsetof(NpcData, coverAllyRadius), NpcWord::kFloat},
    {"cover-reuse-seconds", offsetof(NpcData, coverReuseSeconds), NpcWord::kFloat},
    {"cover-use-distance", offsetof(NpcData, coverUseDistance), NpcWord::kFloat},
    {"cover-stepped-out-distance", offsetof(NpcData, coverSteppedOutDistance), NpcWord::kFloat},
    {"cover-walks", offsetof(NpcData, coverPaths[0].maxWalks), NpcWord::kInt},
    {"cover-links", offsetof(NpcData, coverPaths[0].maxLinks), NpcWord::kInt},
    {"cover-length-factor", offsetof(NpcData, coverPaths[0].lengthFactor), NpcWord::kFloat},
    {"cover-walks-angled", offsetof(NpcData, coverPaths[1].maxWalks), NpcWord::kInt},
    {"cover-links-angled", offsetof(NpcData, coverPaths[1].maxLinks), NpcWord::kInt},
    {"cover-length-factor-angled", offsetof(NpcData, coverPaths[1].lengthFactor), NpcWord::kFloat},
    {"flank-angle", offsetof(NpcData, flankAngle), NpcWord::kFloat},
    {"flank-factor", offsetof(NpcData, flankFactor), NpcWord::kFloat},
    {"heard-reach-distance", offsetof(NpcData, heardReachDistance), NpcWord::kFloat},
    {"investigation-flags", offsetof(NpcData, investigationFlags), NpcWord::kUint},
    {"investigation-radius", offsetof(NpcData, investigationRadius), NpcWord::kFloat},
    {"investigation-bar-seconds", offsetof(NpcData, investigationBarSeconds), NpcWord::kFloat},
    {"look-around-seconds", offsetof(NpcData, lookAroundSeconds), NpcWord::kFloat},
    {"look-around-seconds-high", offsetof(NpcData, lookAroundSeconds) + 4, NpcWord::kFloat},
    {"approach-limit-seconds", offsetof(NpcData, approachLimitSeconds), NpcWord::kFloat},
    {"approach-limit-seconds-high", offsetof(NpcData, approachLimitSeconds) + 4, NpcWord::kFloat},
    {"investigation-arrival", offsetof(NpcData, investigationArrival), NpcWord::kFloat},
    {"investigation-arrival-high", offsetof(NpcData, investigationArrival) + 4, NpcWord::kFloat},
    {"investigation-animation", offsetof(NpcData, investigationAnimation), NpcWord::kInt},
    {"investigation-animation-high", offsetof(NpcData, investigationAnimation) + 4, NpcWord::kInt},
    {"look-around-request", offsetof(NpcData, lookAroundRequest), NpcWord::kInt},
    {"look-around-request-high", offsetof(NpcData, lookAroundRequest) + 4, NpcWord::kInt},
    {"stance-end-distance", offsetof(NpcData, stanceEndDistance), NpcWord::kFloat},
    {"stance-facing-tolerance", offsetof(NpcData, stanceFacingTolerance), NpcWord::kFloat},
    {"use-approach-bark", offsetof(NpcData, useApproachBark), NpcWord::kInt},
    {"use-done-bar-seconds", kNpcUseDoneBarOffset, NpcWord::kFloat},
    {"use-too-far-bar-seconds", kNpcUseTooFarBarOffset, NpcWord::kFloat},
    {"engage-flags", offsetof(NpcData, engageFlags), NpcWord::kUint},
    {"engage-distance", offsetof(NpcData, engageDistance), NpcWord::kFloat},
    {"alarm-radius", offsetof(NpcData, alarmRadius), NpcWord::kFloat},
    {"call-performances", offsetof(NpcData, callPerformances), NpcWord::kInt},
    {"call-bar-seconds", offsetof(NpcData, callBarSeconds), NpcWord::kFloat},
    {"call-request", offsetof(NpcData, callRequest), NpcWord::kInt},
    {"taunt-band-min", offsetof(NpcData, tauntBandMin), NpcWord::kFloat},
    {"taunt-band-max", offsetof(NpcData, tauntBandMax), NpcWord::kFloat},
    {"taunt-performances", offsetof(NpcData, tauntPerformances), NpcWord::kInt},
    {"taunt-bar-seconds", offsetof(NpcData, tauntBarSeconds), NpcWord::kFloat},
    {"taunt-request", offsetof(NpcData, tauntRequest), NpcWord::kInt},
    {"celebration-flags", offsetof(NpcData, celebrationFlags), NpcWord::kUint},
    {"celebration-band-min", offsetof(NpcData, celebrationBandMin), NpcWord::kFloat},
    {"celebration-band-max", offsetof(NpcData, celebrationBandMax), NpcWord::kFloat},
    {"celebration-performances", offsetof(NpcData, celebrationPerformances), NpcWord::kInt},
    {"celebration-bar-seconds", offsetof(NpcData, celebrationBarSeconds), NpcWord::kFloat},
    {"celebration-least-hit", offsetof(NpcData, celebrationLeastHit), NpcWord::kFloat},
    {"celebration-request", offsetof(NpcData, celebrationRequest), NpcWord::kInt},
    {"idle-facing-tolerance", offsetof(NpcData, idleFacingTolerance), NpcWord::kFloat},
    {"probe-frames", offsetof(NpcData, probeFrames), NpcWord::kUint},
    {"probe-turn-rate-limit", offsetof(NpcData, probeTurnRateLimit), NpcWord::kInt},
    {"interaction-count-limit", offsetof(NpcData, interactionCountLimit), NpcWord::kInt},
    {"lead-seconds", kNpcLeadSecondsOffset, NpcWord::kFloat},
    {"damage-window-near", kNpcDamageWindowNearOffset, NpcWord::kFloat},
    {"damage-window-far", kNpcDamageWindowFarOffset, NpcWord::kFloat},
    {"damage-threshold", kNpcDamageThresholdOffset, NpcWord::kInt},
    {"attack-flags", kNpcAttackFlagsOffset, NpcWord::kUint},
    {"health-floor", kNpcHealthFloorOffset, NpcWord::kFloat},
    {"attack-range-value", kNpcAttackRangeValueOffset, NpcWord::kFloat},
    {"attack-extra-range", kNpcAttackExtraRangeOffset, NpcWord::kFloat},
    {"player-score-factor", kNpcPlayerScoreFactorOffset, NpcWord::kFloat},
    {"use-range-engaged", kNpcUseRangeEngagedOffset, NpcWord::kFloat},
    {"use-range", kNpcUseRangeOffset, NpcWord::kFloat},
    {"attack-kind-flags", kNpcAttackKindFlagsOffset, NpcWord::kUint},
    {"weakened-share", kNpcWeakenedShareOffset, NpcWord::kFloat},
    {"mount-minimum-range", kNpcMountMinimumRangeOffset, NpcWord::kFloat},
    {"long-minimum-range", kNpcLongMinimumRangeOffset, NpcWord::kFloat},
    {"mount-alternative-range", kNpcMountAlternativeRangeOffset, NpcWord::kFloat},
    {"mount-pitch-limit", kNpcMountPitchLimitOffset, NpcWord::kFloat},
    {"sighting-stimulus-radius", offsetof(NpcData, sightingStimulusRadius), NpcWord::kFloat},
    {"detection-sound-cue", offsetof(NpcData, detectionSoundCue), NpcWord::kInt},
    {"sighting-sound-cue", offsetof(NpcData, sightingSoundCue), NpcWord::kInt},
    {"target-state-sound-cue-1", offsetof(NpcData, firstTargetStateSoundCue), NpcWord::kInt},
    {"target-state-sound-cue-2", offsetof(NpcData, secondTargetStateSoundCue), NpcWord::kInt},
    {"aim-evade-options", offsetof(NpcData, aimEvade) + offsetof(NpcAimEvadeTuning, options), NpcWord::kUint},
    {"aim-evade-angle", offsetof(NpcData, aimEvade) + offsetof(NpcAimEvadeTuning, angle), NpcWord::kFloat},
    {"aim-evade-max-distance", offsetof(NpcData, aimEvade) + offsetof(NpcAimEvadeTuning, maxDistance), NpcWord::kFloat},
    {"aim-evade-min-distance", offsetof(NpcData, aimEvade) + offsetof(NpcAimEvadeTuning, minDistance), NpcWord::kFloat},
    {"aim-evade-react-min", offsetof(NpcData, aimEvade) + offsetof(NpcAimEvadeTuning, reactMin), NpcWord::kFloat},
    {"aim-evade-react-max", offsetof(NpcData, aimEvade) + offsetof(NpcAimEvadeTuning, reactMax), NpcWord::kFloat},
    {"aim-evade-grace", offsetof(NpcData, aimEvade) + offsetof(NpcAimEvadeTuning, graceSeconds), NpcWord::kFloat},
    {"aim-evade-cooldown-min", offsetof(NpcData, aimEvade) + offsetof(NpcAimEvadeTuning, cooldownMin), NpcWord::kFloat},
    {"aim-evade-cooldown-max", offsetof(NpcData, aimEvade) + offsetof(NpcAimEvadeTuning, cooldownMax), NpcWord::kFloat},
    {"aim-evade-hit-primitive", offsetof(NpcData, aimEvade) + offsetof(NpcAimEvadeTuning, hitPrimitive), NpcWord::kInt},
    {"aim-evade-room", offsetof(NpcData, aimEvade) + offsetof(NpcAimEvadeTuning, room), NpcWord::kFloat},
};

/// The fields of a movement tuning record that "npc-tuning KIND FIELD ..." lines give: float
/// values, the flag word, plain mask words, and masks as the bit numbers set.
enum class TuningField { kFloats, kWord, kMaskBits };
// One row for each field name. Offsets count from the start of one NpcMovementTuning, so the same
// rows serve the normal, combat and crouch records; ReadNpcTuning adds the start of the chosen
// one.
struct NpcTuningField {
  const char* name;
  uint32_t offset;
  TuningField kind;
  // Left at 0 for the mask fields, whose lines may list as many bits as they like; ReadNpcTuning
  // does not look at it for them.
  uint32_t count;  ///< values of a float or word field
};
// ReadNpcTuning matches the names exactly and in order. The two extra masks share one member: the
// second starts kMaskBytes after the first, which fits a mask stored as one byte for each bit.
constexpr NpcTuningField kNpcTuningFields[] = {
    {"speeds", offsetof(NpcMovementTuning, speeds), TuningField::kFloats, 2},
    {"turn-rate", offsetof(NpcMovementTuning, turnRate), TuningField::kFloats, 1},
    {"style", offsetof(NpcMovementTuning, style), TuningField::kFloats, 4},
    {"radius", offsetof(NpcMovementTuning, radius), TuningField::kFloats, 1},
    {"path-sharing-penalty", offsetof(NpcMovementTuning, pathSharingPenalty), TuningField::kFloats, 1},
    {"flags", offsetof(NpcMovementTuning, flags), TuningField::kWord, 1},
    {"extra-mask-words", offsetof(NpcMovementTuning, extraMaskWords), TuningField::kWord, 2},
    {"block-mask", offsetof(NpcMovementTuning, blockMask), TuningField::kMaskBits, 0},
    {"alt-block-mask", offsetof(NpcMovementTuning, altBlockMask), TuningField::kMaskBits, 0},
    {"link-mask", offsetof(NpcMovementTuning, linkMask), TuningField::kMaskBits, 0},
    {"alt-link-mask", offsetof(NpcMovementTuning, altLinkMask), TuningField::kMaskBits, 0},
    {"allowed-flags", offsetof(NpcMovementTuning, allowedFlags), TuningField::kMaskBits, 0},
    {"extra-mask-a", offsetof(NpcMovementTuning, extraMaskBytes), TuningField::kMaskBits, 0},
    {"extra-mask-b", offsetof(NpcMovementTuning, extraMaskBytes) + NpcMovementTuning::kMaskBytes,
     TuningField::kMaskBits, 0},
};
// The position of a name is the index of its record in moveTuning, so the order must match that
// array: "crouch" is 2 and lands two record sizes past the array's start.
constexpr const char* kNpcTuningKinds[] = {"normal", "combat", "crouch"};

// "npc-tuning normal|combat|crouch FIELD VALUES": a mask field lists the bits (0 to 15) whose
// truth byte is set.
bool ReadNpcTuning(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  std::string kind;
  std::string field;
  in >> kind >> field;
  // Stays at this value when no kind matches; a real offset inside the record is far smaller. A
  // missing kind word leaves the string empty and ends in the same message.
  uint32_t record = UINT32_MAX;
  for (uint32_t i = 0; i < std::size(kNpcTuningKinds); ++i)
    if (kind == kNpcTuningKinds[i]) record = static_cast<uint32_t>(offsetof(NpcData, moveTuning) + i * sizeof(NpcMovementTuning));
  if (record == UINT32_MAX) return Fail(problem, "expected npc-tuning normal, combat or crouch");
  for (const NpcTuningField& entry : kNpcTuningFields) {
    if (field != entry.name) continue;
    // Both parts are byte offsets, the first from the start of NpcData and the second inside the
    // tuning record, so the sum is directly usable as a key of words.
    const uint32_t at = record + entry.offset;
    if (entry.kind == TuningField::kMaskBits) {
      // A mask line may list no bits at all; it then succeeds and leaves the mask as it was.
      for (std::string token; in >> token;) {
        // Each word is read from a stream of its own, so running out of words ends the loop while
        // a word that is no valid bit number fails the line.
        std::istringstream one(token);
        uint32_t bit = 0;
        if (!Read(one, &bit, 0, NpcMovementTuning::kMaskBytes - 1))
          return Fail(problem, "expected npc-tuning " + field + " and bit numbers 0 to 15");
        // Every bit has a whole byte in the mask, so the bit number is simply added to the mask's
        // offset.
        const uint32_t byte = at + bit;
        // Words are keyed by offsets that are multiples of four, so the byte is folded into the
        // word around it. If the mask starts at 0x100, bit 6 is byte 0x106: the key becomes 0x104
        // and the shift 16, giving 0x00010000, which is a 1 in the third byte of a little-endian
        // word. A new key starts from zero, and the OR keeps bits set for neighbours or by an
        // earlier line, so a line adds bits and cannot clear them.
        npc->words[byte & ~3u] |= 1u << (8 * (byte & 3u));
      }
      return true;
    }
    for (uint32_t i = 0; i < entry.count; ++i) {
      uint32_t word = 0;
      bool read = false;
      if (entry.kind == TuningField::kFloats) {
        float f = 0.0f;
        read = ReadFloat(in, &f);
        // The float's bits are kept, not its value converted to an integer: 1.0 becomes
        // 0x3F800000. This lets floats and integers share one map of words.
        std::memcpy(&word, &f, sizeof word);
      } else {
        read = Read(in, &word, 0, 0xFFFFFFFF);
      }
      if (!read) return Fail(problem, "expected npc-tuning " + field + " and " + std::to_string(entry.count) + " values");
      // For "speeds" the two values go to at and at + 4. Each is stored as soon as it is read, so
      // a line that fails on a later value has already changed the earlier ones.
      npc->words[at + 4 * i] = word;
    }
    // Reaching here means that the count was met; the end check is what refuses one value too
    // many.
    return AtEnd(in) ? true : Fail(problem, "expected npc-tuning " + field + " and " + std::to_string(entry.count) + " values");
  }
  return Fail(problem, "unknown npc-tuning field " + field);
}

// "npc-flight-tuning V0 .. V14": the flight tuning's fifteen words as floats.
bool ReadNpcFlightTuning(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  // The values have no names of their own: the position in the line alone decides the field, so
  // all of them must be given, in record order.
  for (uint32_t i = 0; i < NpcFlightTuning::kValues; ++i) {
    float f = 0.0f;
    if (!ReadFloat(in, &f)) return Fail(problem, "expected npc-flight-tuning and 15 values");
    uint32_t word = 0;
    std::memcpy(&word, &f, sizeof word);
    // The third value, i = 2, is keyed 8 bytes past the start of the tuning; AppendNpcData later
    // copies it there like any other word.
    npc->words[static_cast<uint32_t>(offsetof(NpcData, flightTuning) + 4 * i)] = word;
  }
  return AtEnd(in) ? true : Fail(problem, "expected npc-flight-tuning and 15 values");
}

// "npc-turn-curve X Y [X Y ...]": the turn curve's points (degrees, hundreds of degrees per second).
bool ReadNpcTurnCurve(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  const std::string expected = "expected npc-turn-curve and pairs of X Y";
  std::vector<float> values;
  std::string token;
  while (in >> token) {
    // Parsing word by word makes a bad number fail the line instead of looking like its end.
    std::istringstream one(token);
    float value = 0.0f;
    if (!ReadFloat(one, &value)) return Fail(problem, expected);
    values.push_back(value);
  }
  // An odd number of values would leave an X without its Y, and the pairing loop below would then
  // read past the end of the vector. A curve without points is refused too; leaving the line out
  // is how an NPC gets none.
  if (values.empty() || values.size() % 2 != 0) return Fail(problem, expected);
  // The old points go only once the new line is known to be good, so a malformed line leaves the
  // curve alone and a second good one replaces it rather than adding to it.
  npc->turnCurve.clear();
  // "0 1 90 3" becomes the points (0, 1) and (90, 3), in the order of the line.
  for (size_t i = 0; i < values.size(); i += 2) npc->turnCurve.push_back({values[i], values[i + 1]});
  return true;
}

// Two names are handled apart because they do not fill a plain word; all others are looked up by
// name, first in this file's table and then among the attack values, and end as one word keyed by
// its offset. The name decides how the text is read, so "1" gives 0x3F800000 for a float field and
// 1 for an integer one.
bool ReadNpcNamedValue(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  std::string name;
  in >> name;
  // Kept in its own byte member instead of words, since a word written at this offset would also
  // cover the three bytes after it.
  if (name == "steering") return Read(in, &npc->steering, 0, 255) && AtEnd(in) ? true : Fail(problem, "expected npc steering 0 to 255");
  if (name == "investigation-slots") {
    // The conductor's slot types by alert (signed bytes, -1: none) in one word.
    int32_t low = 0, high = 0;
    // Both values are checked before anything is stored, so a bad second one leaves the earlier
    // setting in place.
    if (!Read(in, &low, INT8_MIN, INT8_MAX) || !Read(in, &high, INT8_MIN, INT8_MAX) || !AtEnd(in))
      return Fail(problem, "expected npc investigation-slots LOW HIGH (-128 to 127)");
    // Going through uint8_t first cuts off the sign extension; without it a low value of -1 would
    // fill all 32 bits and wipe out the high one. With -1 and 2 the word is 0x02FF. The two upper
    // bytes of the word are written as zero.
    npc->words[offsetof(NpcData, investigationSlot)] =
        static_cast<uint32_t>(static_cast<uint8_t>(low)) | static_cast<uint32_t>(static_cast<uint8_t>(high)) << 8;
    return true;
  }
  // A linear search that stops at the first equal name, so of two rows with one name the later
  // would not be reached. A null result means that the name is not in that table.
  const auto find = [&name](std::span<const NpcNamedValue> values) -> const NpcNamedValue* {
    for (const NpcNamedValue& value : values)
      if (name == value.name) return &value;
    return nullptr;
  };
  const NpcNamedValue* named = find(kNpcNamedValues);
  // The attack values are asked only when the main table has no such name, so a name present in
  // both would keep the main table's offset and kind.
  if (named == nullptr) named = find(NpcAttackNamedValues());
  if (named != nullptr) {
    const NpcNamedValue& value = *named;
    uint32_t word = 0;
    bool read = false;
    // The kind decides both the accepted text and its range. A negative number is fine for kInt
    // and refused for kUint, whose range starts at 0.
    if (value.kind == NpcWord::kFloat) {
      float f = 0.0f;
      read = ReadFloat(in, &f);
      std::memcpy(&word, &f, sizeof word);
    } else if (value.kind == NpcWord::kInt) {
      int32_t i = 0;
      read = Read(in, &i, INT32_MIN, INT32_MAX);
      // Copies the bits unchanged, so -1 is kept as 0xFFFFFFFF and reads back as -1 from the
      // record.
      std::memcpy(&word, &i, sizeof word);
    } else {
      read = Read(in, &word, 0, 0xFFFFFFFF);
    }
    // One check covers all three kinds: no value, a value out of range, and a second value after
    // the first.
    if (!read || !AtEnd(in)) return Fail(problem, "expected npc " + name + " and one value");
    // A repeated name replaces its earlier value. So does a different name with the same offset,
    // because the offset is the only key.
    npc->words[value.offset] = word;
    return true;
  }
  return Fail(problem, "unknown npc value " + name);
}

// Every read is chained through the flag, so after the first bad value the rest are not attempted
// and the half-filled variant is dropped. Only a complete line adds one, and the order of the
// lines is the order in the record.
bool ReadNpcVariant(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcVariant variant = {};
  bool read = Read(in, &variant.mask0, INT32_MIN, INT32_MAX) && Read(in, &variant.mask1, INT32_MIN, INT32_MAX);
  for (uint8_t& colour : variant.colours) read = read && Read(in, &colour, 0, 255);
  // The voice must fit 16 bits. The end check belongs to the same chain, so a surplus value also
  // drops the variant.
  read = read && Read(in, &variant.voiceId, 0, 0xFFFF) && AtEnd(in);
  if (!read) return Fail(problem, "expected npc-variant MASK0 MASK1, twelve colour bytes and VOICE");
  npc->variants.push_back(variant);
  return true;
}

// The parsing is left to ReadAssignment; a false result is turned into this file's message, and a
// good assignment is added after those before it. AppendNpcData hands the whole list to
// LayOutAssignments.
bool ReadNpcAssignment(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  AssignmentSource assignment;
  if (!ReadAssignment(in, &assignment)) return Fail(problem, "expected npc-assign NAME SCOPE bool|int|float VALUE");
  npc->assignments.push_back(assignment);
  return true;
}

// All six values are required; the last two are switches, so anything but 0 or 1 fails. The shapes
// become one list in the order of their lines, which AppendNpcData hangs on the record as the
// default shapes.
bool ReadNpcSenseShape(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcSenseShape shape = {};
  const bool read = ReadFloat(in, &shape.range) && ReadFloat(in, &shape.fieldOfView) &&
                    ReadFloat(in, &shape.upperAngle) && ReadFloat(in, &shape.lowerAngle) &&
                    Read(in, &shape.slab, 0, 1) && Read(in, &shape.noSightNeeded, 0, 1);
  if (!read || !AtEnd(in))
    return Fail(problem, "expected npc-sense-shape RANGE FIELD-OF-VIEW UPPER LOWER SLAB NO-SIGHT-NEEDED");
  npc->senseShapes.push_back(shape);
  return true;
}

// The line takes any number of values, and several such lines add up to one list. Kinds are
// appended as they are read, before the end of the line is checked.
bool ReadNpcReactions(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  int32_t kind = 0;
  while (Read(in, &kind, INT8_MIN, INT8_MAX)) npc->reactionKinds.push_back(static_cast<int8_t>(kind));
  if (!AtEnd(in)) return Fail(problem, "expected npc-reactions and stimulus kinds from -128 to 127");
  return true;
}

// "npc-variation GROUP DEFAULT ID ...": group 0 to 2, its default id and the ids a draw picks.
bool ReadNpcVariation(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  int32_t group = 0;
  int32_t id = 0;
  // The group is bounded before it is used as an index: there are three groups, matching the three
  // that AppendNpcData lays out.
  if (!Read(in, &group, 0, 2) || !Read(in, &id, 0, UINT16_MAX))
    return Fail(problem, "expected npc-variation GROUP(0-2) DEFAULT-ID IDS (0-65535)");
  // The default is replaced by a later line for the same group, while the ids of both lines are
  // joined. "1 40 40 41" gives group 1 the default 40 and the ids 40 and 41; the default is not
  // added to the ids by itself.
  npc->variationDefaults[group] = static_cast<uint32_t>(id);
  while (Read(in, &id, 0, UINT16_MAX)) npc->variationIds[group].push_back(static_cast<uint16_t>(id));
  if (!AtEnd(in)) return Fail(problem, "expected npc-variation GROUP(0-2) DEFAULT-ID IDS (0-65535)");
  return true;
}

// Both numbers may be any signed 32-bit value, negative ones included. Each line adds one piece,
// and repeats are kept.
bool ReadNpcArmour(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcArmourPiece piece = {};
  if (!Read(in, &piece.pieceId, INT32_MIN, INT32_MAX) || !Read(in, &piece.kind, INT32_MIN, INT32_MAX) || !AtEnd(in))
    return Fail(problem, "expected npc-armour PIECE-ID KIND");
  npc->armourPieces.push_back(piece);
  return true;
}

// Takes an attachment name and two ids, then any number of offsets as X Y Z. The offsets are held
// flat in a single vector, in the padded form the record stores, so LayOutMuzzles can append them
// unchanged.
bool ReadNpcMuzzle(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcMuzzleSource muzzle;
  const char* expected = "expected npc-muzzle ATTACHMENT ID0 ID1 [X Y Z ...]";
  if (!(in >> muzzle.attachment) || !Read(in, &muzzle.ids[0], 0, 0xFFFFFFFF) || !Read(in, &muzzle.ids[1], 0, 0xFFFFFFFF))
    return Fail(problem, expected);
  std::string value;
  while (in >> value) {
    std::istringstream one(value);
    float f = 0.0f;
    if (!ReadFloat(one, &f)) return Fail(problem, expected);
    muzzle.offsets.push_back(f);
    // A stored offset has one float more than the line gives, so a zero is added after each third
    // value. With four floats to an offset, "1 2 3 4 5 6" becomes 1 2 3 0 4 5 6 0.
    if (muzzle.offsets.size() % kMuzzleOffsetFloats == 3) muzzle.offsets.push_back(0.0f);
  }
  // An unfinished offset shows up as a remainder: the values 1 2 3 4 are held as 1 2 3 0 4, five
  // floats, and are refused. No offsets at all leaves no remainder and passes.
  if (muzzle.offsets.size() % kMuzzleOffsetFloats != 0) return Fail(problem, "expected npc-muzzle offsets of three floats");
  npc->muzzles.push_back(muzzle);
  return true;
}

// A profile line is purely positional: one priority, nine condition bytes, five pairs of floats
// and seven overrides, 27 values in all. Each must be present, because a missing one would shift
// the values after it into the wrong fields.
bool ReadNpcProfile(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcMovementProfile profile = {};
  bool read = Read(in, &profile.priority, INT32_MIN, INT32_MAX);
  for (uint8_t& condition : profile.conditions) read = read && Read(in, &condition, 0, 255);
  // The pointers name the first float of five two-float members, so one loop fills them in the
  // order listed here. That order is the order of the values in the line; changing it changes the
  // source format.
  for (float* pair : {profile.goalDistance, profile.targetDistance, profile.threatDistance, profile.secondsSinceHurt,
                      profile.secondsSinceThreat})
    read = read && ReadFloat(in, &pair[0]) && ReadFloat(in, &pair[1]);
  for (float& value : profile.overrides) read = read && ReadFloat(in, &value);
  if (!read || !AtEnd(in))
    return Fail(problem, "expected npc-profile PRIORITY, nine condition bytes, ten distances and times, seven overrides");
  npc->profiles.push_back(profile);
  // Keeps profileVariables as long as profiles, with an empty list for the new profile.
  // ReadNpcProfileVariable fills that last list, and LayOutProfiles reads both vectors by the same
  // index, so leaving this out would make it index past the end.
  npc->profileVariables.emplace_back();
  return true;
}

// The condition belongs to the profile line most recently read, so variable lines follow their
// profile; several of them add up.
bool ReadNpcProfileVariable(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcProfileVariableCondition condition = {};
  // The form of the line is checked first, so a malformed line is reported as such even when no
  // profile precedes it.
  if (!Read(in, &condition.symbol, 0, 0xFFFF) || !Read(in, &condition.expected, 0, 1) || !AtEnd(in))
    return Fail(problem, "expected npc-profile-variable SYMBOL-ID 0|1");
  // Guards the back() below, which must not be called on an empty vector; ReadNpcProfile grows the
  // two vectors together, so testing profiles is enough.
  if (npc->profiles.empty()) return Fail(problem, "npc-profile-variable comes after npc-profile");
  npc->profileVariables.back().push_back(condition);
  return true;
}

// Thirteen numbers in all: the flags, then X Y Z for each of the four offsets. The stance is added
// only when every one of them is there and nothing follows.
bool ReadNpcFiringStance(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcFiringStance stance{};
  bool read = Read(in, &stance.flags, 0, 0xFFFFFFFF);
  // Taken by reference, so the inner loop writes into the stance itself and not into a copy.
  for (auto& offset : stance.offsets)
    for (float& f : offset) read = read && ReadFloat(in, &f);
  if (!read || !AtEnd(in)) return Fail(problem, "expected npc-firing-stance FLAGS and four offsets of X Y Z");
  npc->firingStances.push_back(stance);
  return true;
}

// The flags are limited to one byte's range, and the weights may be any signed 32-bit integers,
// negative ones included. Bands keep the order of their lines in the stance band table.
bool ReadNpcStanceBand(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcStanceBand band{};
  bool read = Read(in, &band.flags, 0, 0xFF) && ReadFloat(in, &band.minDistance) && ReadFloat(in, &band.maxDistance);
  for (int32_t& weight : band.weights) read = read && Read(in, &weight, INT32_MIN, INT32_MAX);
  if (!read || !AtEnd(in)) return Fail(problem, "expected npc-stance-band FLAGS MIN MAX and four weights");
  npc->stanceBands.push_back(band);
  return true;
}

// Name, type and flags are required, offsets optional. In contrast to npc-muzzle, the line gives
// all four floats of an offset itself, so nothing is padded here.
bool ReadNpcCoverPose(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  NpcCoverPoseSource pose;
  if (!(in >> pose.name) || !Read(in, &pose.poseType, 0, 0xFFFFFFFF) || !Read(in, &pose.flags, 0, 0xFFFFFFFF))
    return Fail(problem, "expected npc-cover-pose NAME POSE-TYPE FLAGS [X Y Z W ...]");
  for (std::string token; in >> token;) {
    std::istringstream one(token);
    float f = 0.0f;
    if (!ReadFloat(one, &f)) return Fail(problem, "expected npc-cover-pose offsets as numbers");
    pose.offsets.push_back(f);
  }
  // Eight numbers are two offsets, six are refused, and none at all is accepted as a pose without
  // offsets.
  if (pose.offsets.size() % 4 != 0) return Fail(problem, "expected npc-cover-pose offsets of four floats");
  npc->coverPoses.push_back(pose);
  return true;
}

// The values "npc-threat FIELD VALUES" lines give: float fields, counted, and byte fields.
struct NpcThreatField {
  const char* name;
  // Counted from the start of ThreatStateDef; ReadNpcThreatValue writes through it as raw bytes,
  // so it must name a float or byte member as the next field says.
  uint32_t offset;
  uint32_t floats;  ///< 0: one byte (0 to 255)
};
// A row with more than one float covers neighbouring floats beginning at the named member:
// "clamps" writes four from lowerClamp on, "distances" two from nearDistance on. Those members
// must stay adjacent and in order in ThreatStateDef, because the place of each value is worked out
// from the first one alone.
constexpr NpcThreatField kNpcThreatFields[] = {
    {"down-threshold", offsetof(ThreatStateDef, downThreshold), 1},
    {"up-threshold", offsetof(ThreatStateDef, upThreshold), 1},
    {"max-rise-down", offsetof(ThreatStateDef, maxRiseDown), 1},
    {"min-rise-up", offsetof(ThreatStateDef, minRiseUp), 1},
    {"up-delay", offsetof(ThreatStateDef, upDelay), 1},
    {"down-delay", offsetof(ThreatStateDef, downDelay), 1},
    {"min-time", offsetof(ThreatStateDef, minTime), 1},
    {"max-time", offsetof(ThreatStateDef, maxTime), 1},
    {"decay", offsetof(ThreatStateDef, decay), 1},
    {"memory", offsetof(ThreatStateDef, memory), 1},
    {"watch-seconds", offsetof(ThreatStateDef, watchSeconds), 1},
    {"awareness-amount", offsetof(ThreatStateDef, awarenessAmount), 1},
    {"second-stamp-amount", offsetof(ThreatStateDef, secondStampAmount), 1},
    {"senses-active", offsetof(ThreatStateDef, sensesActive), 0},
    {"picky-only", offsetof(ThreatStateDef, pickyOnly), 0},
    {"chain", offsetof(ThreatStateDef, chain), 0},
    {"stimulus-factors", offsetof(ThreatStateDef, stimulusFactors), 3},
    {"receding-factor", offsetof(ThreatStateDef, recedingFactor), 1},
    {"easy-scales", offsetof(ThreatStateDef, easyScales), 2},
    {"hard-scales", offsetof(ThreatStateDef, hardScales), 2},
    {"clamps", offsetof(ThreatStateDef, lowerClamp), 4},
    {"wound-factor", offsetof(ThreatStateDef, woundFactor), 1},
    {"wound-threat", offsetof(ThreatStateDef, woundThreat), 1},
    {"proximity-rate", offsetof(ThreatStateDef, proximityRate), 1},
    {"distances", offsetof(ThreatStateDef, nearDistance), 2},
    {"vision-reference", offsetof(ThreatStateDef, visionReference), 1},
    {"wounded-distances", offsetof(ThreatStateDef, woundedNearDistance), 2},
    {"wounded-vision-reference", offsetof(ThreatStateDef, woundedVisionReference), 1},
    {"obstacle-size", offsetof(ThreatStateDef, obstacleSize), 1},
    {"obstacle-angles", offsetof(ThreatStateDef, obstaclePlacement) + offsetof(ThreatObstaclePlacement, angles), 3},
};
// The index of a name is its place in a state's curves array and in kCurveWords of LayOutThreat,
// so all three must keep this order: "vision" is curve 2.
constexpr const char* kNpcThreatCurves[] = {"proximity", "elevation", "vision"};

// Opens a new state. The npc-threat and npc-threat-curve lines that follow fill this one until the
// next such line, and the states are kept in the order of their lines, calmest first.
bool ReadNpcThreatState(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  std::string mood;
  if (!(in >> mood) || !AtEnd(in)) return Fail(problem, "expected npc-threat-state MOOD");
  NpcThreatStateSource source;
  // The mood is stored as a hash of its name under the type "ThreatMood"; the text is not kept, so
  // whatever compares the key has to hash with the same type name.
  source.state.moodKey = zyn::NameHash("ThreatMood", mood.c_str());
  // Set here so that a state whose lines give no wound-factor holds 1 there.
  source.state.woundFactor = 1.0f;
  npc->threatStates.push_back(source);
  return true;
}

// One table covers the float and byte fields; "obstacles" is handled after it, being an integer
// switch. Every field goes to the state opened last.
bool ReadNpcThreatValue(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  if (npc->threatStates.empty()) return Fail(problem, "npc-threat comes after npc-threat-state");
  std::string field;
  in >> field;
  // These are the bytes of the state in the vector, not of a copy, so that table offsets can be
  // added and values land in place. No state is added while the pointer is in use, so it stays
  // good.
  auto* state = reinterpret_cast<uint8_t*>(&npc->threatStates.back().state);
  for (const NpcThreatField& entry : kNpcThreatFields) {
    if (field != entry.name) continue;
    bool read = true;
    if (entry.floats == 0) {
      read = Read(in, &state[entry.offset], 0, 255);
    } else {
      // "stimulus-factors" puts its three floats at offset, offset + 4 and offset + 8. The loop
      // ends at the first bad number; the values before it are then already in the state.
      for (uint32_t i = 0; i < entry.floats && read; ++i) {
        float f = 0.0f;
        read = ReadFloat(in, &f);
        std::memcpy(state + entry.offset + 4 * i, &f, sizeof f);
      }
    }
    if (!read || !AtEnd(in)) return Fail(problem, "expected npc-threat " + field + " and its value(s)");
    return true;
  }
  // Reached only when no table row has the name. The member is set from an integer of 0 or 1,
  // which is neither of the two forms the table can describe.
  if (field == "obstacles") {
    int32_t on = 0;
    if (!Read(in, &on, 0, 1) || !AtEnd(in)) return Fail(problem, "expected npc-threat obstacles 0|1");
    npc->threatStates.back().state.obstacles = on;
    return true;
  }
  return Fail(problem, "unknown npc-threat field " + field);
}

// Replaces one of the last state's three curves. The points are collected and checked in a local
// vector first, so a malformed line leaves the earlier curve untouched.
bool ReadNpcThreatCurve(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  const std::string expected = "expected npc-threat-curve proximity|elevation|vision and pairs of X Y";
  if (npc->threatStates.empty()) return Fail(problem, "npc-threat-curve comes after npc-threat-state");
  std::string which;
  in >> which;
  // One past the last valid index, standing for no match; a missing or unknown name leaves it
  // there and fails below.
  size_t curve = std::size(kNpcThreatCurves);
  for (size_t i = 0; i < std::size(kNpcThreatCurves); ++i)
    if (which == kNpcThreatCurves[i]) curve = i;
  if (curve == std::size(kNpcThreatCurves)) return Fail(problem, expected);
  std::vector<float> values;
  for (std::string token; in >> token;) {
    std::istringstream one(token);
    float value = 0.0f;
    if (!ReadFloat(one, &value)) return Fail(problem, expected);
    values.push_back(value);
  }
  // Points are taken two values at a time below, so an odd count would read beyond the vector.
  if (values.empty() || values.size() % 2 != 0) return Fail(problem, expected);
  std::vector<zyn::CurvePoint>& points = npc->threatStates.back().curves[curve];
  points.clear();
  // "0 0.2 1 0.8" gives the points (0, 0.2) and (1, 0.8). LayOutThreat gives these curves the X
  // range 0 to 1, so the X values are on that scale.
  for (size_t i = 0; i < values.size(); i += 2) points.push_back({values[i], values[i + 1]});
  return true;
}

// Probes belong to the NPC's threat configuration, not to one state, so the line needs no
// npc-threat-state before it. Rows keep the order of their lines.
bool ReadNpcThreatProbe(std::istringstream& in, NpcDataContents* npc, std::string* problem) {
  ThreatProbeRow row = {};
  if (!Read(in, &row.segment, INT16_MIN, INT16_MAX) || !ReadFloat(in, &row.scale) ||
      !Read(in, &row.sampleThreshold, INT32_MIN, INT32_MAX) || !ReadFloat(in, &row.weight) || !AtEnd(in))
    return Fail(problem, "expected npc-threat-probe SEGMENT SCALE SAMPLES WEIGHT");
  npc->threatProbes.push_back(row);
  return true;
}

// The states in order, each the more alert one of the state before it; curves over 0..1.
void LayOutThreat(ByteLayout& out, uint32_t at, const NpcDataContents& npc) {
  // The threat configuration is embedded in NpcData, so its fields are reached by adding offsets
  // and no block is appended for it.
  const uint32_t config = at + offsetof(NpcData, threatConfig);
  // Comes before the return for missing states, so probes given without any state are still
  // written.
  if (!npc.threatProbes.empty()) {
    out.Put<int32_t>(config + offsetof(NpcThreatConfig, probeCount), static_cast<int32_t>(npc.threatProbes.size()));
    out.Point(config + offsetof(NpcThreatConfig, probes), out.AppendArray(npc.threatProbes));
  }
  if (npc.threatStates.empty()) return;
  // The state records are gathered apart from their curves: the array in the layout must consist
  // of the records alone, one directly after another, for the row arithmetic below.
  std::vector<ThreatStateDef> rows;
  for (const NpcThreatStateSource& source : npc.threatStates) rows.push_back(source.state);
  const uint32_t states = out.AppendArray(rows);
  out.Put<int32_t>(config + offsetof(NpcThreatConfig, stateCount), static_cast<int32_t>(rows.size()));
  out.Point(config + offsetof(NpcThreatConfig, states), states);
  // Indexed by the same c as a state's curves, so the order has to follow kNpcThreatCurves.
  constexpr uint32_t kCurveWords[] = {offsetof(ThreatStateDef, proximityCurve), offsetof(ThreatStateDef, elevationCurve),
                                      offsetof(ThreatStateDef, visionCurve)};
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto row = static_cast<uint32_t>(states + i * sizeof(ThreatStateDef));
    // Neighbours are linked both ways. With three states, row 1 gets row 0 as calmer and row 2 as
    // more alert, while row 0 is given no calmer link and row 2 no more alert one. The neighbour
    // is found by stepping one record size, which relies on the rows being contiguous.
    if (i > 0) out.Point(row + offsetof(ThreatStateDef, calmer), row - static_cast<uint32_t>(sizeof(ThreatStateDef)));
    if (i + 1 < rows.size())
      out.Point(row + offsetof(ThreatStateDef, moreAlert), row + static_cast<uint32_t>(sizeof(ThreatStateDef)));
    for (size_t c = 0; c < std::size(kCurveWords); ++c) {
      const std::vector<zyn::CurvePoint>& points = npc.threatStates[i].curves[c];
      // A curve with no lines adds nothing, and its pointer word in the row is not touched.
      if (points.empty()) continue;
      const uint32_t curve = out.Append(sizeof(zyn::LinearCurve));
      // Only xMax is set; xMin keeps the zero of the freshly appended block, which makes the range
      // 0 to 1.
      out.Put<float>(curve + offsetof(zyn::LinearCurve, xMax), 1.0f);
      out.Put<int32_t>(curve + offsetof(zyn::LinearCurve, pointCount), static_cast<int32_t>(points.size()));
      // The points are appended before the pointer to them is written, since their offset is known
      // only then. All places are held as offsets, so they stay right while the layout grows.
      out.Point(curve + offsetof(zyn::LinearCurve, points), out.AppendArray(points));
      out.Point(row + kCurveWords[c], curve);
    }
  }
}

// Writes the profiles as one array and then patches those that have variable conditions. The count
// and pointer go into the copy in the layout, because the condition lists get their offsets only
// when they are appended.
void LayOutProfiles(ByteLayout& out, uint32_t at, const NpcDataContents& npc) {
  if (npc.profiles.empty()) return;
  out.Put<int32_t>(at + offsetof(NpcData, movementProfileCount), static_cast<int32_t>(npc.profiles.size()));
  const uint32_t profiles = out.AppendArray(npc.profiles);
  out.Point(at + offsetof(NpcData, movementProfiles), profiles);
  for (size_t i = 0; i < npc.profiles.size(); ++i) {
    // Same index as the profile: ReadNpcProfile adds an entry to both vectors each time.
    const std::vector<NpcProfileVariableCondition>& variables = npc.profileVariables[i];
    if (variables.empty()) continue;
    const auto profile = static_cast<uint32_t>(profiles + i * sizeof(NpcMovementProfile));
    out.Put<uint32_t>(profile + offsetof(NpcMovementProfile, variableConditionCount), static_cast<uint32_t>(variables.size()));
    out.Point(profile + offsetof(NpcMovementProfile, variableConditions), out.AppendArray(variables));
  }
}

// Reserves all the tables in one block first and appends names and offsets behind it; appending
// them table by table would split the array that muzzleTables points at.
void LayOutMuzzles(ByteLayout& out, uint32_t at, const NpcDataContents& npc) {
  if (npc.muzzles.empty()) return;
  out.Put<uint32_t>(at + offsetof(NpcData, muzzleTableCount), static_cast<uint32_t>(npc.muzzles.size()));
  const uint32_t tables = out.Append(npc.muzzles.size() * sizeof(NpcMuzzleTable));
  out.Point(at + offsetof(NpcData, muzzleTables), tables);
  for (size_t i = 0; i < npc.muzzles.size(); ++i) {
    const NpcMuzzleSource& source = npc.muzzles[i];
    const auto table = static_cast<uint32_t>(tables + i * sizeof(NpcMuzzleTable));
    // The table holds a pointer to the name, so the text goes to its own place in the layout.
    out.Point(table + offsetof(NpcMuzzleTable, attachmentName), out.AppendText(source.attachment));
    out.Put<uint32_t>(table + offsetof(NpcMuzzleTable, ids), source.ids[0]);
    out.Put<uint32_t>(table + offsetof(NpcMuzzleTable, ids) + 4, source.ids[1]);
    // With no offsets, the count and pointer stay the zeros of the reserved block.
    if (source.offsets.empty()) continue;
    // Counts whole offsets, not floats, the padding included: at four floats each, eight floats
    // are two offsets. ReadNpcMuzzle lets only full offsets through, so the division leaves no
    // remainder.
    out.Put<uint32_t>(table + offsetof(NpcMuzzleTable, offsetCount),
                      static_cast<uint32_t>(source.offsets.size() / kMuzzleOffsetFloats));
    out.Point(table + offsetof(NpcMuzzleTable, offsets), out.AppendArray(source.offsets));
  }
}

// Same shape as LayOutMuzzles: the pose records in one block, then each name and offset list
// behind them, tied in by pointer words. Without poses the count and pointer are not written.
void LayOutCoverPoses(ByteLayout& out, uint32_t at, const NpcDataContents& npc) {
  if (npc.coverPoses.empty()) return;
  out.Put<uint32_t>(at + offsetof(NpcData, coverPoseCount), static_cast<uint32_t>(npc.coverPoses.size()));
  const uint32_t poses = out.Append(npc.coverPoses.size() * sizeof(NpcCoverPose));
  out.Point(at + offsetof(NpcData, coverPoses), poses);
  for (size_t i = 0; i < npc.coverPoses.size(); ++i) {
    const NpcCoverPoseSource& source = npc.coverPoses[i];
    const auto pose = static_cast<uint32_t>(poses + i * sizeof(NpcCoverPose));
    out.Point(pose + offsetof(NpcCoverPose, name), out.AppendText(source.name));
    out.Put<uint32_t>(pose + offsetof(NpcCoverPose, poseType), source.poseType);
    out.Put<uint32_t>(pose + offsetof(NpcCoverPose, flags), source.flags);
    if (source.offsets.empty()) continue;
    // Four floats make one offset, so eight give a count of 2. The division is exact because
    // ReadNpcCoverPose refuses any remainder.
    out.Put<uint32_t>(pose + offsetof(NpcCoverPose, offsetCount), static_cast<uint32_t>(source.offsets.size() / 4));
    out.Point(pose + offsetof(NpcCoverPose, offsets), out.AppendArray(source.offsets));
  }
}

}  // namespace

// Returns what the matching reader returns. A false result alone is ambiguous: with known true the
// line was malformed and problem says why, with known false the keyword is not an NPC one, so
// callers have to look at known. Among the readers here, npc-profile-variable, npc-threat and
// npc-threat-curve extend the last entry and need its opening line before them.
bool ReadNpcDataLine(const std::string& keyword, std::istringstream& in, NpcDataContents* npc, bool* known,
                     std::string* problem) {
  *known = true;
  if (keyword == "npc") return ReadNpcNamedValue(in, npc, problem);
  if (keyword == "npc-variant") return ReadNpcVariant(in, npc, problem);
  if (keyword == "npc-assign") return ReadNpcAssignment(in, npc, problem);
  if (keyword == "npc-sense-shape") return ReadNpcSenseShape(in, npc, problem);
  if (keyword == "npc-reactions") return ReadNpcReactions(in, npc, problem);
  if (keyword == "npc-variation") return ReadNpcVariation(in, npc, problem);
  if (keyword == "npc-armour") return ReadNpcArmour(in, npc, problem);
  if (keyword == "npc-muzzle") return ReadNpcMuzzle(in, npc, problem);
  if (keyword == "npc-tuning") return ReadNpcTuning(in, npc, problem);
  if (keyword == "npc-flight-tuning") return ReadNpcFlightTuning(in, npc, problem);
  if (keyword == "npc-turn-curve") return ReadNpcTurnCurve(in, npc, problem);
  if (keyword == "npc-profile") return ReadNpcProfile(in, npc, problem);
  if (keyword == "npc-profile-variable") return ReadNpcProfileVariable(in, npc, problem);
  if (keyword == "npc-cover-pose") return ReadNpcCoverPose(in, npc, problem);
  if (keyword == "npc-firing-stance") return ReadNpcFiringStance(in, npc, problem);
  if (keyword == "npc-stance-band") return ReadNpcStanceBand(in, npc, problem);
  if (keyword == "npc-threat-state") return ReadNpcThreatState(in, npc, problem);
  if (keyword == "npc-threat") return ReadNpcThreatValue(in, npc, problem);
  if (keyword == "npc-threat-curve") return ReadNpcThreatCurve(in, npc, problem);
  if (keyword == "npc-threat-probe") return ReadNpcThreatProbe(in, npc, problem);
  bool attackLine = false;
  // The attack lines have their own reader, which tells through attackLine whether the keyword was
  // one of its own; its result counts only in that case.
  const bool attackRead = ReadNpcAttackLine(keyword, in, &npc->meleeMoves, &npc->heroicArmour, &attackLine, problem);
  if (attackLine) return attackRead;
  if (keyword == "npc-control") {
    // The text after the keyword is stored unparsed, since a state-control definition may span
    // several lines. The newline is put back, so the parser called by FinishNpcData sees the lines
    // separately.
    std::string rest;
    std::getline(in, rest);
    npc->controlText += rest + "\n";
    return true;
  }
  *known = false;
  return false;
}

// Has to run after the last line and before AppendNpcData, because controllers is what gets
// written and the npc-control text reaches it only here. An NPC without npc-control lines has
// nothing to parse and succeeds at once.
bool FinishNpcData(NpcDataContents* npc, std::string* problem) {
  if (npc->controlText.empty()) return true;
  std::string why;
  // Starts from an empty list, so a second call does not build on the result of the first.
  npc->controllers.clear();
  if (!ParseStateControlSource(npc->controlText, npc->controllers, why)) return Fail(problem, "npc-control lines: " + why);
  // The limit is on definitions, not on lines: all npc-control lines together must describe one.
  if (npc->controllers.size() > 1) return Fail(problem, "an NPC has one state-control definition");
  return true;
}

// Returns the record's offset. The fixed record is appended first and the lists behind it, tied in
// by counts and pointer words; an empty list is skipped, leaving what the record has in those
// words. The order of writes inside the record matters: defaults, then the words from the lines,
// then the steering byte, counts and pointers, so that the later ones win where they overlap.
uint32_t AppendNpcData(ByteLayout& out, const NpcDataContents& npc) {
  const uint32_t at = out.Append(sizeof(NpcData));
  // A squad bark its lines do not give is silent, not the voice table's first entry.
  for (uint32_t kind = 0; kind < NpcData::kSquadBarkKinds; ++kind)
    out.Put<int32_t>(at + offsetof(NpcData, squadBarks) + kind * sizeof(NpcSquadBark), NpcSquadBark::kNone);
  // Comes after the silent barks so that a given squad-bark value replaces the default. Offsets
  // are relative to NpcData, and the order of the entries makes no difference because each has its
  // own offset.
  for (const auto& [offset, word] : npc.words) out.Put<uint32_t>(at + offset, word);
  // Written after the words, so the steering byte stands even if a word covers it. It is written
  // for every NPC, with or without a steering line.
  out.Put<uint8_t>(at + offsetof(NpcData, steering), npc.steering);
  // Two steps here: the record points at a small list header, and the header holds the count and
  // points at the shapes. The variants and assignments below, by contrast, have their count in the
  // record itself.
  if (!npc.senseShapes.empty()) {
    const uint32_t list = out.Append(sizeof(NpcSenseShapeList));
    out.Put<uint32_t>(list + offsetof(NpcSenseShapeList, count), static_cast<uint32_t>(npc.senseShapes.size()));
    out.Point(list + offsetof(NpcSenseShapeList, shapes), out.AppendArray(npc.senseShapes));
    out.Point(at + offsetof(NpcData, defaultSenseShapes), list);
  }
  if (!npc.variants.empty()) {
    out.Put<uint32_t>(at + offsetof(NpcData, variantCount), static_cast<uint32_t>(npc.variants.size()));
    out.Point(at + offsetof(NpcData, variants), out.AppendArray(npc.variants));
  }
  // An assignment source is not copied as it stands; LayOutAssignments writes the entries and
  // gives back the offset to point at.
  if (!npc.assignments.empty()) {
    out.Put<uint32_t>(at + offsetof(NpcData, assignmentCount), static_cast<uint32_t>(npc.assignments.size()));
    out.Point(at + offsetof(NpcData, assignments), LayOutAssignments(out, npc.assignments));
  }
  // The curve is embedded in the record, so only its points are appended. Its X range is not set
  // here: it comes from the turn-curve-min and turn-curve-max values, which the words have already
  // put in place.
  if (!npc.turnCurve.empty()) {
    const uint32_t curve = at + offsetof(NpcData, turnCurve);
    out.Put<int32_t>(curve + offsetof(zyn::LinearCurve, pointCount), static_cast<int32_t>(npc.turnCurve.size()));
    out.Point(curve + offsetof(zyn::LinearCurve, points), out.AppendArray(npc.turnCurve));
  }
  // Each of these four writes nothing when its lists are empty. Their order decides only where the
  // lists land in the layout, since everything is reached by pointer.
  LayOutProfiles(out, at, npc);
  LayOutThreat(out, at, npc);
  LayOutCoverPoses(out, at, npc);
  LayOutMuzzles(out, at, npc);
  if (!npc.reactionKinds.empty()) {
    out.Put<uint32_t>(at + offsetof(NpcData, reactionKindCount), static_cast<uint32_t>(npc.reactionKinds.size()));
    out.Point(at + offsetof(NpcData, reactionKinds), out.AppendArray(npc.reactionKinds));
  }
  // The three groups are separate members and not an array, so their offsets are listed by group
  // number.
  const uint32_t groups[3] = {offsetof(NpcData, variations0), offsetof(NpcData, variations1),
                              offsetof(NpcData, variations2)};
  for (uint32_t g = 0; g < 3; ++g) {
    const uint32_t group = at + groups[g];
    // Written for each group, with or without ids; a group that no line names gets the value
    // variationDefaults starts with.
    out.Put<uint32_t>(group + offsetof(NpcVariationGroup, defaultId), npc.variationDefaults[g]);
    // "npc-variation 2 7" leaves group 2 with the default 7 and neither a count nor a pointer.
    if (npc.variationIds[g].empty()) continue;
    out.Put<uint32_t>(group + offsetof(NpcVariationGroup, count), static_cast<uint32_t>(npc.variationIds[g].size()));
    out.Point(group + offsetof(NpcVariationGroup, ids), out.AppendArray(npc.variationIds[g]));
  }
  // The stances are plain records and are copied as they are, as are the bands and armour pieces
  // after them.
  if (!npc.firingStances.empty()) {
    out.Put<uint32_t>(at + offsetof(NpcData, stanceCount), static_cast<uint32_t>(npc.firingStances.size()));
    out.Point(at + offsetof(NpcData, stanceTable), out.AppendArray(npc.firingStances));
  }
  if (!npc.stanceBands.empty()) {
    out.Put<uint32_t>(at + offsetof(NpcData, stanceBandCount), static_cast<uint32_t>(npc.stanceBands.size()));
    out.Point(at + offsetof(NpcData, stanceBandTable), out.AppendArray(npc.stanceBands));
  }
  if (!npc.armourPieces.empty()) {
    out.Put<uint32_t>(at + offsetof(NpcData, armourPieceCount), static_cast<uint32_t>(npc.armourPieces.size()));
    out.Point(at + offsetof(NpcData, armourPieces), out.AppendArray(npc.armourPieces));
  }
  // The attack lists collected by ReadNpcAttackLine are laid out by its counterpart, which gets
  // the record's offset; it is called with empty lists too.
  LayOutNpcAttackLists(out, at, npc.meleeMoves, npc.heroicArmour);
  // Filled by FinishNpcData from the control text; without that call the text would not reach the
  // record.
  if (!npc.controllers.empty()) {
    out.Put<int32_t>(at + offsetof(NpcData, stateControlCount), static_cast<int32_t>(npc.controllers.size()));
    out.Point(at + offsetof(NpcData, stateControlDefinitions), AppendStateControlDefinitions(out, npc.controllers));
  }
  // An offset, still valid however much was appended after the record.
  return at;
}

// Builds the bytes of an NpcPlacementOverride apart from any layout. Members not set here keep the
// values of the empty initialiser, and the result has exactly the record's size.
std::vector<uint8_t> NpcPlacementOverrideBytes(uint32_t flags, int32_t alliance, int32_t spawnGroupId, float range) {
  NpcPlacementOverride record = {};
  record.kind = kNpcPlacementOverrideKind;
  record.flags = flags;
  record.alliance = alliance;
  record.spawnGroupId = spawnGroupId;
  record.rangeOverride = range;
  // No parameter gives this one; it is the same in every record made here.
  record.attackRangeOverride = -1.0f;
  // The vector is sized before copying, since memcpy writes into existing storage and does not
  // grow it.
  std::vector<uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

}  // namespace packer

#pragma once
// The player object's tagged record (family 130) as the player reads it: a head with the
// controller definitions, then fixed-offset fields to byte kPlayerRecordSize. The record is
// checked once when the player is created; a player whose record fails the check reads
// every field as zero, so no read leaves what the object's section holds.
//
//   const zyn::PlayerRecordView data(*instance);
//   if (!data.Valid()) Log("%s", data.Problem());
//   const float height = data.F32(zyn::PlayerRecordField::kHeight);

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/hierarchy/MarkerReference.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

class Instance;
struct StateControlDefinition;

/// The head of the record: the family tag and the controller definitions.
struct PlayerObjectRecord {
  static constexpr uint16_t kFamily = 130;
  static constexpr uint32_t kMaxControllers = 4;

  ObjectFamilyTag head = {0, kFamily, ObjectFamilyTag::kTag};
  uint16_t unused6 = 0;
  uint32_t controllerCount = 0;                                    ///< +8: definitions in the array
  Ptr32<StateControlDefinition> controllerDefinitions = nullptr;  ///< +12: definition i drives controller i
  int32_t sharedWord = 0;  ///< +16: the character's height (f32 bits), which the game flow reads as a word
};
static_assert(offsetof(PlayerObjectRecord, controllerCount) == 8);
static_assert(offsetof(PlayerObjectRecord, controllerDefinitions) == 12);
static_assert(offsetof(PlayerObjectRecord, sharedWord) == 16);
static_assert(sizeof(PlayerObjectRecord) == 20);

/// Bytes of the full record; the last field read lies below it.
inline constexpr uint32_t kPlayerRecordSize = 8032;
/// The markup jump profiles the record points at, one per markup kind.
inline constexpr uint32_t kMarkupProfileSlots = 16;

/// Byte offsets of the fields the player reads.
namespace PlayerRecordField {
inline constexpr uint32_t kHeight = 16;              ///< f32
inline constexpr uint32_t kSlideAngle = 20;          ///< u16, degrees: steeper ground slides
inline constexpr uint32_t kSpeedFactor = 24;         ///< f32
inline constexpr uint32_t kCelebrationCooldown = 28; ///< f32, "projectile_celebration_cooldown"
inline constexpr uint32_t kVariant = 92;             ///< u8, the character variant
inline constexpr uint32_t kWaterLevelDepths = 752;   ///< i16 x4: the depths of water levels 902-905
// The bone-index words run from here (the controllers' bones at 940, 944, 992 ... 1084); the
// take-off kinds below and the root-offset bone at 1116 are words of the same table.
inline constexpr uint32_t kBoneIndices = 940;        ///< i32 bone indices, to byte 1088
/// Of the bone-index table, the callback bone whose controller her root blend steps (not the
/// root: a callback on the root bone is never called).
inline constexpr uint32_t kRootBlendBone = 960;      ///< i32
inline constexpr uint32_t kAlliance = 1212;          ///< i32
// The combat status's switch delays (f32 x6, seconds: 0 to 2, 0 to 1, 2 to 1, 2 to 0 and 0 to
// 0, 1 to 2 and 2 to 2, 1 to 0), the allied alliance (0 for none) and the status allies give.
inline constexpr uint32_t kStatusDelays = 1224;
inline constexpr uint32_t kAlliedAlliance = 1248;    ///< i32
inline constexpr uint32_t kAllyStatus = 1252;        ///< i32
inline constexpr uint32_t kSenseRange = 1408;        ///< f32
inline constexpr uint32_t kMoveSpeeds = 1640;        ///< f32 x4
inline constexpr uint32_t kMarkupProfiles = 1888;    ///< kMarkupProfileSlots pointers
inline constexpr uint32_t kReachHeight = 2240;       ///< f32
// Ladders: the rung spacing, the rungs at the far end that cannot be targeted, the stand-off
// from the ladder's plane and the first rung's offset along it.
inline constexpr uint32_t kLadderRungSpacing = 2308;   ///< f32
inline constexpr uint32_t kLadderFarRungs = 2312;      ///< u8
inline constexpr uint32_t kLadderStandOff = 2316;      ///< f32
inline constexpr uint32_t kLadderFirstRung = 2328;     ///< f32
inline constexpr uint32_t kReachValue = 2406;        ///< i16
// The hair object and the stick's tuning: fields no other reader places, kept past the last
// fixed one.
inline constexpr uint32_t kHairObjectId = 6656;      ///< u16, the default hair object
inline constexpr uint32_t kHairParentMarker = 6660;  ///< u8 kind, then i16 index at +2
inline constexpr uint32_t kHairOwnMarker = 6664;     ///< u8 kind, then i16 index at +2
inline constexpr uint32_t kStickRefreshMagnitude = 6668;  ///< f32
inline constexpr uint32_t kLeadDecayTime = 6672;     ///< f32, seconds
inline constexpr uint32_t kScaleDecayTime = 6676;    ///< f32, seconds
inline constexpr uint32_t kStickFrameCount = 6680;   ///< u8, stick frame records held
inline constexpr uint32_t kStickFrameDefault = 6681; ///< u8, the index of the default one
inline constexpr uint32_t kStickFrames = 6688;       ///< stick frame records of 112 bytes
inline constexpr uint32_t kMaxStickFrames = 4;       ///< records the array holds at most
// The jumps' take-off kinds (i32): the default one, from a moving ledge or a kind-5 target,
// from a markup flagged 0x30000, from a grab markup (ledge, pole, ladder, pillar, zipline).
// Each names the bone whose offset from the root the take-off predicts, so they are words of
// the bone-index table (a mirrored grab swaps the two hands' words, 1052 and 1088).
inline constexpr uint32_t kTakeOffDefault = 1088;
inline constexpr uint32_t kTakeOffMoving = 988;
inline constexpr uint32_t kTakeOffFlagged = 940;
inline constexpr uint32_t kTakeOffGrab = 1116;
inline constexpr uint32_t kTrackedMatrix = 944;      ///< i32, the matrix whose motion an attach offset follows
inline constexpr uint32_t kJumpSearchLimit = 4284;   ///< f32, the search limit of a tuning without one
// A jump's support velocity damping: along and across the heading, along and across the
// movement, and the vertical factor (f32 each).
inline constexpr uint32_t kSupportDampAlong = 5588;
inline constexpr uint32_t kSupportDampAcross = 5592;
inline constexpr uint32_t kSupportDampMoveAlong = 5596;
inline constexpr uint32_t kSupportDampMoveAcross = 5600;
inline constexpr uint32_t kSupportDampVertical = 5604;
// The bone whose matrix query 11 copies, the size value query 117 answers and the lean's
// range and shares: fields no other reader places, kept past the last fixed one.
inline constexpr uint32_t kQueryBone = 7136;         ///< i32, a bone index
inline constexpr uint32_t kSizeValue = 7140;         ///< f32
// The lean's range for its x and the shares of its three bones (0, 0, 0: 0.5, 0.3, 0.2).
inline constexpr uint32_t kLeanMinimum = 7144;       ///< f32
inline constexpr uint32_t kLeanMaximum = 7148;       ///< f32
inline constexpr uint32_t kLeanWeights = 7152;       ///< f32 x3
// The locomotion activities' tuning that no other reader places: the desired-heading
// filter's window (frames), smallest reversal swing (degrees), reversal count (i32) and
// damping; the desired direction's camera angle (degrees), smoothing time (frames), angle
// (degrees), two speed factors and reference speed; the lift-clear probes' length,
// half-width, scale and turned angle (degrees).
inline constexpr uint32_t kTurnFilterWindow = 7264;
inline constexpr uint32_t kTurnFilterMinSwing = 7268;
inline constexpr uint32_t kTurnFilterCount = 7272;
inline constexpr uint32_t kTurnFilterDamping = 7276;
inline constexpr uint32_t kDesiredCameraAngle = 7280;
inline constexpr uint32_t kDesiredSmoothTime = 7284;
inline constexpr uint32_t kDesiredSmoothAngle = 7288;
inline constexpr uint32_t kDesiredSmoothSlowFactor = 7292;
inline constexpr uint32_t kDesiredSmoothFastFactor = 7296;
inline constexpr uint32_t kDesiredSmoothSpeed = 7300;
inline constexpr uint32_t kLiftClearLength = 7304;
inline constexpr uint32_t kLiftClearHalfWidth = 7308;
inline constexpr uint32_t kLiftClearScale = 7312;
inline constexpr uint32_t kLiftClearTurn = 7316;
// Entry 211's probe: the index (u16) of her query element that looks below a markup segment
// for a crawlable surface; it is also the wall crawl's placement probe.
inline constexpr uint32_t kCrawlSurfaceProbe = 3114;
// The wall crawl's query elements (indices of her object family's elements; one that is
// negative or past her elements is no probe): the four stick probes, which are also the limb
// probes A to D, and the two extra limb probes (i16 x6); the ground probe under her (i16);
// the step's main probe, then its side, bottom, edge, upper and lower probes (u16 x13); the
// attach sweep's six probes (u16 x6: two surface pairs, then the two alternatives).
inline constexpr uint32_t kCrawlStickProbes = 2472;
inline constexpr uint32_t kCrawlGroundProbe = 2484;
inline constexpr uint32_t kCrawlMainProbe = 3044;
inline constexpr uint32_t kCrawlSideProbes = 3046;
inline constexpr uint32_t kCrawlBottomProbes = 3050;
inline constexpr uint32_t kCrawlEdgeProbes = 3054;
inline constexpr uint32_t kCrawlUpperProbes = 3062;
inline constexpr uint32_t kCrawlLowerProbes = 3066;
inline constexpr uint32_t kCrawlSweepProbes = 3070;
// The crawl's limits: the approach, steepness and facing angles (u8 degrees each), the least
// height above the ground (f32); the sweep's time span (f32 frames) and sample count (i16);
// the placement's height offset (f32).
inline constexpr uint32_t kCrawlApproachLimit = 2499;
inline constexpr uint32_t kCrawlSteepnessLimit = 2500;
inline constexpr uint32_t kCrawlFacingLimit = 2501;
inline constexpr uint32_t kCrawlMinimumHeight = 2504;
inline constexpr uint32_t kCrawlSweepSpan = 3108;
inline constexpr uint32_t kCrawlSweepSamples = 3112;
inline constexpr uint32_t kCrawlPlacementHeight = 3116;
// After the physics step: each foot's ray bone and effect bone (first foot, then second), the
// ground and fall probes (indices of her query elements, negative for none), how far below
// her the ground may lie and how far above (a step), and her posture's height offset.
inline constexpr uint32_t kFootBones = 7464;         ///< i32 x4
inline constexpr uint32_t kGroundProbe = 7480;       ///< i16
inline constexpr uint32_t kFallProbe = 7482;         ///< i16
inline constexpr uint32_t kGroundTolerance = 7484;   ///< f32
inline constexpr uint32_t kStepTolerance = 7488;     ///< f32
inline constexpr uint32_t kPostureHeightOffset = 7492;  ///< f32
// Her limb-lock definitions: their count and the address word of the array (84-byte
// `PlayerLimbLockDefinition` records, in her object data) her animation set-up makes her limb
// locks from: fields no other reader places.
inline constexpr uint32_t kLimbLockCount = 7856;        ///< u16
inline constexpr uint32_t kLimbLockDefinitions = 7860;  ///< u32 address word
// Her root drop spring (its frequency in cycles a second and its damping ratio), the two
// floats whose quotient is how many frames back a full past-position read looks, and her
// mass (what she weighs on a platform, without what she carries).
inline constexpr uint32_t kRootDropFrequency = 7864;  ///< f32
inline constexpr uint32_t kRootDropDamping = 7868;    ///< f32
inline constexpr uint32_t kPastPositionSpan = 7872;   ///< f32 x2
inline constexpr uint32_t kMass = 7880;               ///< f32
// The points others aim at on her: aim points 6 to 11, each a point reference {kind u8,
// then the i16 bone index or segment key at +2}.
inline constexpr uint32_t kAimPoints = 7616;
inline constexpr uint32_t kFirstAimPoint = 6;
inline constexpr uint32_t kAimPointBytes = 4;
// Her prediction requests: the address word of her `PredictionRequest` records (104 bytes
// each, in her object data) and their count; then the ids of the requests that steer her
// grab, secondary and cover links (0: the link is not in use).
inline constexpr uint32_t kPredictionRequests = 7884;      ///< u32 address word
inline constexpr uint32_t kPredictionRequestCount = 7888;  ///< u32
inline constexpr uint32_t kLinkRequestIds = 7892;          ///< i32 x3: grab, secondary, cover
// Her probes that no other reader places: the bone the wall probe of entry 338 starts from, and
// the ground probe length of entry 253 (the second while her health link is injured; the
// probe reaches four times as far).
inline constexpr uint32_t kWallProbeBone = 7904;            ///< i32, a bone index
inline constexpr uint32_t kGroundProbeLength = 7908;        ///< f32
inline constexpr uint32_t kInjuredGroundProbeLength = 7912; ///< f32
// Entry 351's slide down a slide markup: she slides while her target distance lies below the
// limit, at the speed (units a frame).
inline constexpr uint32_t kMarkupSlideLimit = 7916;         ///< f32
inline constexpr uint32_t kMarkupSlideSpeed = 7920;         ///< f32
// Her adrenaline meter's data block, packed after the record (0: she has no meter): a field no
// other reader places.
inline constexpr uint32_t kAdrenalineMeter = 7924;          ///< u32 address word of a StoredAdrenalineMeter
// Her hair profiles that graphs switch to: the address word of her `HairProfile` records (208
// bytes each, in her object data) and their count; then the two section templates (32 bytes
// each) a section's flag picks from.
inline constexpr uint32_t kHairProfiles = 7928;             ///< u32 address word
inline constexpr uint32_t kHairProfileCount = 7932;         ///< u32
inline constexpr uint32_t kHairTemplates = 7936;            ///< 2 x 8 f32
// The mesh parts the states of entries 326 and 327 show and hide (bit n - 1: part n), and the
// two parts (1-based, 0: none) of her reduced mesh that entry 327 shows as well.
inline constexpr uint32_t kMeshShowParts = 8000;            ///< u32 part bits
inline constexpr uint32_t kMeshHideParts = 8004;            ///< u32 part bits
inline constexpr uint32_t kReducedMeshParts = 8008;         ///< i32 x2
// The default nodes of her animation channels 0 and 1 (StoredPlayerAnimNode: the animation
// index + 1, 0 none, and the node's flags), which entry 175 plays where a state names none.
inline constexpr uint32_t kAnimChannelDefaults = 8016;      ///< 2 x {i32, u32}
// Her combat object's tuning that no other reader places: the threat census's range and close
// range, and how long (frames) a lost combat target is kept.
inline constexpr uint32_t kThreatRange = 7664;       ///< f32
inline constexpr uint32_t kThreatCloseRange = 7668;  ///< f32
inline constexpr uint32_t kLostTargetDelay = 7672;   ///< f32
// Her combat camera table: the count of settings (i32) and the settings (32 bytes each).
inline constexpr uint32_t kCombatCameraCount = 7676;
inline constexpr uint32_t kCombatCameraSettings = 7680;
inline constexpr uint32_t kMaxCombatCameraSettings = 2;
// The flair factors the end of a flair chain picks from: their count (i32) and the factors.
inline constexpr uint32_t kFlairCount = 7744;
inline constexpr uint32_t kFlairFactors = 7748;      ///< f32 x kMaxFlairFactors
inline constexpr uint32_t kMaxFlairFactors = 3;
// The vertical speed below which "evPhysicsFall" keeps her body velocity as her launch velocity.
inline constexpr uint32_t kFallSpeedThreshold = 7760;  ///< i16
// The fall table: a normal row, then 28 bytes on the row used while she is injured, each of
// five f32 (first, second and lethal height thresholds, first and second damage).
inline constexpr uint32_t kFallTable = 3712;
inline constexpr uint32_t kFallInjuredRow = 28;
// The progression items of injury and of rest.
inline constexpr uint32_t kInjuredTrait = 3776;  ///< u16
inline constexpr uint32_t kRestedTrait = 3778;   ///< u16
// The senses: the byte offsets (u32, from the record's start; 0: none) of the definitions of
// senses 0, 1 and 2, and the eye height the sight rays and eye frames start at (f32).
inline constexpr uint32_t kSenseDefinitions = 7500;
inline constexpr uint32_t kSenseEyeHeight = 7512;
// Her cover tests and her HUD indicators: a source nearer her cover point than the minimum
// distance is exposed; the cover segment is stretched by the extension at both ends; the
// indicators keep the insets from the screen's border.
inline constexpr uint32_t kCoverMinimumDistance = 7600;   ///< f32
inline constexpr uint32_t kCoverSegmentExtension = 7604;  ///< f32
inline constexpr uint32_t kIndicatorInsetX = 7608;        ///< i16, horizontal
inline constexpr uint32_t kIndicatorInsetY = 7610;        ///< i16, vertical
// Her attack table: the address word of her `MeleeAttack` records (364 bytes each, in her
// object data) and their count; the attack activity publishes an attack by its place in it.
inline constexpr uint32_t kMeleeAttackTable = 7764;  ///< u32 address word
inline constexpr uint32_t kMeleeAttackCount = 7768;  ///< u32
// The pad-shock proximity: the outer radius, pulse period (frames) and effect, then the same
// for the inner radius.
inline constexpr uint32_t kPadShockOuterRadius = 4572;  ///< f32
inline constexpr uint32_t kPadShockOuterPeriod = 4576;  ///< u16
inline constexpr uint32_t kPadShockOuterEffect = 4578;  ///< u16
inline constexpr uint32_t kPadShockInnerRadius = 4580;  ///< f32
inline constexpr uint32_t kPadShockInnerPeriod = 4584;  ///< u16
inline constexpr uint32_t kPadShockInnerEffect = 4586;  ///< u16
// The slope angles' motion sample: the vertical and forward steps that take a new sample, and
// the speed below which her ground normal alone gives the front-back slope.
inline constexpr uint32_t kSlopeSampleVerticalStep = 1844;  ///< f32
inline constexpr uint32_t kSlopeSampleForwardStep = 1848;   ///< f32
inline constexpr uint32_t kSlopeNormalOnlySpeed = 1852;     ///< f32
// The push and pull: the end impulse of its ramp when the state gives none, and the pairs of
// element ids that make a push of kind 4, 3 and 2 (u32 each).
inline constexpr uint32_t kPushImpulse = 4480;       ///< f32
inline constexpr uint32_t kPushKind4Ids[2] = {964, 984};
inline constexpr uint32_t kPushKind3Ids[2] = {1048, 1084};
inline constexpr uint32_t kPushKind2Ids[2] = {1040, 1076};
// The seize sync: the largest stick turn it takes, the clamp of a turn (degrees both), and the
// frames in state before it starts.
inline constexpr uint32_t kSeizeTurnLargest = 4120;  ///< f32, degrees
inline constexpr uint32_t kSeizeTurnClamp = 4124;    ///< f32, degrees
inline constexpr uint32_t kSeizeSyncDelay = 4128;    ///< f32, frames
// The animation parameter activities: the height range of entry 10's blend (the low end when
// entry 29 gives none) and the threshold at or below minus her depth value at which entry 17
// copies the first layer's mirror flag onto the second: fields no other reader places.
inline constexpr uint32_t kHeightBlendLow = 7776;    ///< f32
inline constexpr uint32_t kHeightBlendHigh = 7780;   ///< f32
inline constexpr uint32_t kMirrorCopyThreshold = 7784;  ///< f32
// Her markup attach geometry and markup volumes: where she hangs from a zipline and how far
// below it, how far cover lowers her grab, the ledge grab offsets and drops (of grab mode 4
// and of the others), the corner-turn angle (degrees) past which a ledge's corner ends are
// inset, the end margin of corner markups, the grab and interaction volumes (half-width,
// half-height, z offset, i16 each), the surround volume's radius, and the zipline grab's
// height: fields no other reader places.
inline constexpr uint32_t kZiplineHangDistance = 7788;  ///< i16
inline constexpr uint32_t kZiplineHangDrop = 7790;      ///< i16
inline constexpr uint32_t kCoverLowering = 7792;        ///< f32
inline constexpr uint32_t kLedgeMode4Offset = 7796;     ///< f32
inline constexpr uint32_t kLedgeMode4Drop = 7800;       ///< f32
inline constexpr uint32_t kLedgeOffset = 7804;          ///< i16
inline constexpr uint32_t kLedgeDrop = 7806;            ///< i16
inline constexpr uint32_t kCornerTurnAngle = 7808;      ///< i16, degrees
inline constexpr uint32_t kCornerEndMargin = 7810;      ///< i16
inline constexpr uint32_t kGrabVolume = 7812;           ///< i16 x3
inline constexpr uint32_t kInteractionVolume = 7818;    ///< i16 x3
inline constexpr uint32_t kSurroundRadius = 7824;       ///< f32
inline constexpr uint32_t kZiplineGrabHeight = 7828;    ///< i16
// Her combat conditions: the three height limits that band her melee target's height against
// hers, and how long (ms) after entry 184's stamp her stamp counts as elapsed: fields no other
// reader places.
inline constexpr uint32_t kMeleeHeightBands = 7832;  ///< f32 x3, rising
inline constexpr uint32_t kStampDuration = 7844;     ///< f32, ms
// The radius her markup contacts are looked for in, and the one of contact mode 4: fields
// no other reader places.
inline constexpr uint32_t kContactRadius = 7848;        ///< f32
inline constexpr uint32_t kContactRadiusMode4 = 7852;   ///< f32
// Her balance: the lean's target gain, hold gain, acceleration per frame and rate (f32 x4),
// the balance flags (i32), and the first of her five 60-byte balance tuning blocks, the one a
// plain beam takes.
inline constexpr uint32_t kBalanceLean = 5252;
inline constexpr uint32_t kBalanceFlags = 5284;
inline constexpr uint32_t kBalanceBlocks = 5288;
// Her breath in the water: the air she holds and the frames that refill it from empty, the
// damage of a drowning step (percent of her maximum health) and the frames between two steps
// (i16 x4).
inline constexpr uint32_t kSwimAir = 832;
// The share of the swim's velocity change her movement force takes each frame (f32).
inline constexpr uint32_t kSwimWaterFriction = 1152;
// Her grapple swing: the rope's attach offset from her (f32 x3), the two rope lengths that
// split the force bands (f32 x2); the swing's stick: its dead zone and direction threshold
// (f32, degrees), the pump window and the back hold (u32 frames); its drag (f32), the rope
// angle past which the rope's change stamp is pushed ahead (f32, degrees), the largest swing
// speed, the rope angle past which it is dragged (degrees) and that drag; the pump forces of
// the three bands, forward low and high then backward low and high (f32 x4 each).
inline constexpr uint32_t kGrappleAttachOffset = 2604;
inline constexpr uint32_t kGrappleLengthBands = 2616;
inline constexpr uint32_t kGrappleSwingDeadZone = 2868;
inline constexpr uint32_t kGrappleSwingThreshold = 2872;
inline constexpr uint32_t kGrapplePumpWindow = 2884;
inline constexpr uint32_t kGrappleBackHold = 2888;
inline constexpr uint32_t kGrappleSwingDrag = 2892;
inline constexpr uint32_t kGrappleStampAngle = 2908;
inline constexpr uint32_t kGrappleMaxSwingSpeed = 2928;
inline constexpr uint32_t kGrappleDragAngle = 2932;
inline constexpr uint32_t kGrappleDragFactor = 2936;
inline constexpr uint32_t kGrapplePumpForces = 2944;
}  // namespace PlayerRecordField

/// One node as her object data stores it: the animation (index + 1; 0: none) and its flags
/// (bit 0: the channel playing it is not bound to her instance).
struct StoredPlayerAnimNode {
  int32_t animation;
  uint32_t flags;
};
static_assert(sizeof(StoredPlayerAnimNode) == 8);

static_assert(PlayerRecordField::kAdrenalineMeter + sizeof(uint32_t) == PlayerRecordField::kHairProfiles,
              "the hair table follows the adrenaline meter's address word");
static_assert(PlayerRecordField::kHairProfileCount == PlayerRecordField::kHairProfiles + 4 &&
                  PlayerRecordField::kHairTemplates == PlayerRecordField::kHairProfileCount + 4,
              "the hair table's count, then its two templates");
static_assert(PlayerRecordField::kHairTemplates + 2 * 8 * sizeof(float) == PlayerRecordField::kMeshShowParts,
              "the mesh part masks follow the hair templates");
static_assert(PlayerRecordField::kMeshHideParts == PlayerRecordField::kMeshShowParts + 4 &&
                  PlayerRecordField::kReducedMeshParts == PlayerRecordField::kMeshHideParts + 4,
              "the show mask, the hide mask, then the reduced mesh's two parts");
static_assert(PlayerRecordField::kReducedMeshParts + 2 * sizeof(int32_t) == PlayerRecordField::kAnimChannelDefaults,
              "the channels' default nodes follow the reduced mesh's parts");
static_assert(PlayerRecordField::kAnimChannelDefaults + 2 * sizeof(StoredPlayerAnimNode) == kPlayerRecordSize,
              "the two default nodes close the record");

/// Her adrenaline meter's data as her object data stores it: the full threshold, the drain
/// rates per second outside and in the active state, the maximum, the cooldown in seconds, and
/// the names of the events sent on activation and when the cooldown starts (null: none).
struct StoredAdrenalineMeter {
  float fullThreshold;
  float drainRate;
  float activeDrainRate;
  float maximum;
  float cooldownSeconds;
  Ptr32<const char> activationEvent;
  Ptr32<const char> cooldownEvent;
};
static_assert(offsetof(StoredAdrenalineMeter, cooldownSeconds) == 16);
static_assert(offsetof(StoredAdrenalineMeter, activationEvent) == 20);
static_assert(offsetof(StoredAdrenalineMeter, cooldownEvent) == 24);
static_assert(sizeof(StoredAdrenalineMeter) == 28);

/// The kinds of a named field, as the packer writes them.
enum class PlayerFieldKind : uint8_t { kU8, kU16, kI16, kI32, kF32 };

/// A field of the record that object sources may set by name.
struct PlayerRecordFieldName {
  const char* name;
  uint32_t offset;
  PlayerFieldKind kind;
};
/// The named fields, ended by a null name.
inline constexpr PlayerRecordFieldName kPlayerRecordFieldNames[] = {
    {"height", PlayerRecordField::kHeight, PlayerFieldKind::kF32},
    {"slide-angle", PlayerRecordField::kSlideAngle, PlayerFieldKind::kU16},
    {"speed-factor", PlayerRecordField::kSpeedFactor, PlayerFieldKind::kF32},
    {"celebration-cooldown", PlayerRecordField::kCelebrationCooldown, PlayerFieldKind::kF32},
    {"variant", PlayerRecordField::kVariant, PlayerFieldKind::kU8},
    {"alliance", PlayerRecordField::kAlliance, PlayerFieldKind::kI32},
    {"sense-range", PlayerRecordField::kSenseRange, PlayerFieldKind::kF32},
    {"move-speed-0", PlayerRecordField::kMoveSpeeds + 0, PlayerFieldKind::kF32},
    {"move-speed-1", PlayerRecordField::kMoveSpeeds + 4, PlayerFieldKind::kF32},
    {"move-speed-2", PlayerRecordField::kMoveSpeeds + 8, PlayerFieldKind::kF32},
    {"move-speed-3", PlayerRecordField::kMoveSpeeds + 12, PlayerFieldKind::kF32},
    {"reach-height", PlayerRecordField::kReachHeight, PlayerFieldKind::kF32},
    {"reach-value", PlayerRecordField::kReachValue, PlayerFieldKind::kI16},
    {"ladder-rung-spacing", PlayerRecordField::kLadderRungSpacing, PlayerFieldKind::kF32},
    {"ladder-far-rungs", PlayerRecordField::kLadderFarRungs, PlayerFieldKind::kU8},
    {"ladder-stand-off", PlayerRecordField::kLadderStandOff, PlayerFieldKind::kF32},
    {"ladder-first-rung", PlayerRecordField::kLadderFirstRung, PlayerFieldKind::kF32},
    {"hair-object", PlayerRecordField::kHairObjectId, PlayerFieldKind::kU16},
    {"stick-refresh-magnitude", PlayerRecordField::kStickRefreshMagnitude, PlayerFieldKind::kF32},
    {"lead-decay-time", PlayerRecordField::kLeadDecayTime, PlayerFieldKind::kF32},
    {"scale-decay-time", PlayerRecordField::kScaleDecayTime, PlayerFieldKind::kF32},
    {"take-off-default", PlayerRecordField::kTakeOffDefault, PlayerFieldKind::kI32},
    {"take-off-moving", PlayerRecordField::kTakeOffMoving, PlayerFieldKind::kI32},
    {"take-off-flagged", PlayerRecordField::kTakeOffFlagged, PlayerFieldKind::kI32},
    {"take-off-grab", PlayerRecordField::kTakeOffGrab, PlayerFieldKind::kI32},
    {"tracked-matrix", PlayerRecordField::kTrackedMatrix, PlayerFieldKind::kI32},
    {"jump-search-limit", PlayerRecordField::kJumpSearchLimit, PlayerFieldKind::kF32},
    {"support-damp-along", PlayerRecordField::kSupportDampAlong, PlayerFieldKind::kF32},
    {"support-damp-across", PlayerRecordField::kSupportDampAcross, PlayerFieldKind::kF32},
    {"support-damp-move-along", PlayerRecordField::kSupportDampMoveAlong, PlayerFieldKind::kF32},
    {"support-damp-move-across", PlayerRecordField::kSupportDampMoveAcross, PlayerFieldKind::kF32},
    {"support-damp-vertical", PlayerRecordField::kSupportDampVertical, PlayerFieldKind::kF32},
    {"query-bone", PlayerRecordField::kQueryBone, PlayerFieldKind::kI32},
    {"root-blend-bone", PlayerRecordField::kRootBlendBone, PlayerFieldKind::kI32},
    {"size-value", PlayerRecordField::kSizeValue, PlayerFieldKind::kF32},
    {"lean-minimum", PlayerRecordField::kLeanMinimum, PlayerFieldKind::kF32},
    {"lean-maximum", PlayerRecordField::kLeanMaximum, PlayerFieldKind::kF32},
    {"lean-weight-0", PlayerRecordField::kLeanWeights + 0, PlayerFieldKind::kF32},
    {"lean-weight-1", PlayerRecordField::kLeanWeights + 4, PlayerFieldKind::kF32},
    {"lean-weight-2", PlayerRecordField::kLeanWeights + 8, PlayerFieldKind::kF32},
    {"turn-filter-window", PlayerRecordField::kTurnFilterWindow, PlayerFieldKind::kF32},
    {"turn-filter-min-swing", PlayerRecordField::kTurnFilterMinSwing, PlayerFieldKind::kF32},
    {"turn-filter-count", PlayerRecordField::kTurnFilterCount, PlayerFieldKind::kI32},
    {"turn-filter-damping", PlayerRecordField::kTurnFilterDamping, PlayerFieldKind::kF32},
    {"desired-camera-angle", PlayerRecordField::kDesiredCameraAngle, PlayerFieldKind::kF32},
    {"desired-smooth-time", PlayerRecordField::kDesiredSmoothTime, PlayerFieldKind::kF32},
    {"desired-smooth-angle", PlayerRecordField::kDesiredSmoothAngle, PlayerFieldKind::kF32},
    {"desired-smooth-slow-factor", PlayerRecordField::kDesiredSmoothSlowFactor, PlayerFieldKind::kF32},
    {"desired-smooth-fast-factor", PlayerRecordField::kDesiredSmoothFastFactor, PlayerFieldKind::kF32},
    {"desired-smooth-speed", PlayerRecordField::kDesiredSmoothSpeed, PlayerFieldKind::kF32},
    {"lift-clear-length", PlayerRecordField::kLiftClearLength, PlayerFieldKind::kF32},
    {"lift-clear-half-width", PlayerRecordField::kLiftClearHalfWidth, PlayerFieldKind::kF32},
    {"lift-clear-scale", PlayerRecordField::kLiftClearScale, PlayerFieldKind::kF32},
    {"lift-clear-turn", PlayerRecordField::kLiftClearTurn, PlayerFieldKind::kF32},
    {"foot-ray-bone-0", PlayerRecordField::kFootBones + 0, PlayerFieldKind::kI32},
    {"foot-effect-bone-0", PlayerRecordField::kFootBones + 4, PlayerFieldKind::kI32},
    {"foot-ray-bone-1", PlayerRecordField::kFootBones + 8, PlayerFieldKind::kI32},
    {"foot-effect-bone-1", PlayerRecordField::kFootBones + 12, PlayerFieldKind::kI32},
    {"ground-probe", PlayerRecordField::kGroundProbe, PlayerFieldKind::kI16},
    {"fall-probe", PlayerRecordField::kFallProbe, PlayerFieldKind::kI16},
    {"crawl-surface-probe", PlayerRecordField::kCrawlSurfaceProbe, PlayerFieldKind::kU16},
    {"crawl-stick-probe-0", PlayerRecordField::kCrawlStickProbes, PlayerFieldKind::kI16},
    {"crawl-stick-probe-1", PlayerRecordField::kCrawlStickProbes + 2, PlayerFieldKind::kI16},
    {"crawl-stick-probe-2", PlayerRecordField::kCrawlStickProbes + 4, PlayerFieldKind::kI16},
    {"crawl-stick-probe-3", PlayerRecordField::kCrawlStickProbes + 6, PlayerFieldKind::kI16},
    {"crawl-limb-probe-4", PlayerRecordField::kCrawlStickProbes + 8, PlayerFieldKind::kI16},
    {"crawl-limb-probe-5", PlayerRecordField::kCrawlStickProbes + 10, PlayerFieldKind::kI16},
    {"crawl-ground-probe", PlayerRecordField::kCrawlGroundProbe, PlayerFieldKind::kI16},
    {"crawl-main-probe", PlayerRecordField::kCrawlMainProbe, PlayerFieldKind::kU16},
    {"crawl-side-probe-0", PlayerRecordField::kCrawlSideProbes, PlayerFieldKind::kU16},
    {"crawl-side-probe-1", PlayerRecordField::kCrawlSideProbes + 2, PlayerFieldKind::kU16},
    {"crawl-bottom-probe-0", PlayerRecordField::kCrawlBottomProbes, PlayerFieldKind::kU16},
    {"crawl-bottom-probe-1", PlayerRecordField::kCrawlBottomProbes + 2, PlayerFieldKind::kU16},
    {"crawl-edge-probe-0", PlayerRecordField::kCrawlEdgeProbes, PlayerFieldKind::kU16},
    {"crawl-edge-probe-1", PlayerRecordField::kCrawlEdgeProbes + 2, PlayerFieldKind::kU16},
    {"crawl-edge-probe-2", PlayerRecordField::kCrawlEdgeProbes + 4, PlayerFieldKind::kU16},
    {"crawl-edge-probe-3", PlayerRecordField::kCrawlEdgeProbes + 6, PlayerFieldKind::kU16},
    {"crawl-upper-probe-0", PlayerRecordField::kCrawlUpperProbes, PlayerFieldKind::kU16},
    {"crawl-upper-probe-1", PlayerRecordField::kCrawlUpperProbes + 2, PlayerFieldKind::kU16},
    {"crawl-lower-probe-0", PlayerRecordField::kCrawlLowerProbes, PlayerFieldKind::kU16},
    {"crawl-lower-probe-1", PlayerRecordField::kCrawlLowerProbes + 2, PlayerFieldKind::kU16},
    {"crawl-sweep-probe-0", PlayerRecordField::kCrawlSweepProbes, PlayerFieldKind::kU16},
    {"crawl-sweep-probe-1", PlayerRecordField::kCrawlSweepProbes + 2, PlayerFieldKind::kU16},
    {"crawl-sweep-probe-2", PlayerRecordField::kCrawlSweepProbes + 4, PlayerFieldKind::kU16},
    {"crawl-sweep-probe-3", PlayerRecordField::kCrawlSweepProbes + 6, PlayerFieldKind::kU16},
    {"crawl-sweep-probe-4", PlayerRecordField::kCrawlSweepProbes + 8, PlayerFieldKind::kU16},
    {"crawl-sweep-probe-5", PlayerRecordField::kCrawlSweepProbes + 10, PlayerFieldKind::kU16},
    {"crawl-approach-limit", PlayerRecordField::kCrawlApproachLimit, PlayerFieldKind::kU8},
    {"crawl-steepness-limit", PlayerRecordField::kCrawlSteepnessLimit, PlayerFieldKind::kU8},
    {"crawl-facing-limit", PlayerRecordField::kCrawlFacingLimit, PlayerFieldKind::kU8},
    {"crawl-minimum-height", PlayerRecordField::kCrawlMinimumHeight, PlayerFieldKind::kF32},
    {"crawl-sweep-span", PlayerRecordField::kCrawlSweepSpan, PlayerFieldKind::kF32},
    {"crawl-sweep-samples", PlayerRecordField::kCrawlSweepSamples, PlayerFieldKind::kI16},
    {"crawl-placement-height", PlayerRecordField::kCrawlPlacementHeight, PlayerFieldKind::kF32},
    {"ground-tolerance", PlayerRecordField::kGroundTolerance, PlayerFieldKind::kF32},
    {"step-tolerance", PlayerRecordField::kStepTolerance, PlayerFieldKind::kF32},
    {"posture-height-offset", PlayerRecordField::kPostureHeightOffset, PlayerFieldKind::kF32},
    {"root-drop-frequency", PlayerRecordField::kRootDropFrequency, PlayerFieldKind::kF32},
    {"root-drop-damping", PlayerRecordField::kRootDropDamping, PlayerFieldKind::kF32},
    {"past-position-span-0", PlayerRecordField::kPastPositionSpan + 0, PlayerFieldKind::kF32},
    {"past-position-span-1", PlayerRecordField::kPastPositionSpan + 4, PlayerFieldKind::kF32},
    {"mass", PlayerRecordField::kMass, PlayerFieldKind::kF32},
    {"grab-request", PlayerRecordField::kLinkRequestIds + 0, PlayerFieldKind::kI32},
    {"secondary-request", PlayerRecordField::kLinkRequestIds + 4, PlayerFieldKind::kI32},
    {"cover-request", PlayerRecordField::kLinkRequestIds + 8, PlayerFieldKind::kI32},
    {"allied-alliance", PlayerRecordField::kAlliedAlliance, PlayerFieldKind::kI32},
    {"ally-status", PlayerRecordField::kAllyStatus, PlayerFieldKind::kI32},
    {"status-delay-0-2", PlayerRecordField::kStatusDelays + 0, PlayerFieldKind::kF32},
    {"status-delay-0-1", PlayerRecordField::kStatusDelays + 4, PlayerFieldKind::kF32},
    {"status-delay-2-1", PlayerRecordField::kStatusDelays + 8, PlayerFieldKind::kF32},
    {"status-delay-2-0", PlayerRecordField::kStatusDelays + 12, PlayerFieldKind::kF32},
    {"status-delay-1-2", PlayerRecordField::kStatusDelays + 16, PlayerFieldKind::kF32},
    {"status-delay-1-0", PlayerRecordField::kStatusDelays + 20, PlayerFieldKind::kF32},
    {"threat-range", PlayerRecordField::kThreatRange, PlayerFieldKind::kF32},
    {"threat-close-range", PlayerRecordField::kThreatCloseRange, PlayerFieldKind::kF32},
    {"lost-target-delay", PlayerRecordField::kLostTargetDelay, PlayerFieldKind::kF32},
    {"flair-count", PlayerRecordField::kFlairCount, PlayerFieldKind::kI32},
    {"flair-factor-0", PlayerRecordField::kFlairFactors + 0, PlayerFieldKind::kF32},
    {"flair-factor-1", PlayerRecordField::kFlairFactors + 4, PlayerFieldKind::kF32},
    {"flair-factor-2", PlayerRecordField::kFlairFactors + 8, PlayerFieldKind::kF32},
    {"fall-speed-threshold", PlayerRecordField::kFallSpeedThreshold, PlayerFieldKind::kI16},
    {"fall-first-height", PlayerRecordField::kFallTable + 0, PlayerFieldKind::kF32},
    {"fall-second-height", PlayerRecordField::kFallTable + 4, PlayerFieldKind::kF32},
    {"fall-lethal-height", PlayerRecordField::kFallTable + 8, PlayerFieldKind::kF32},
    {"fall-first-damage", PlayerRecordField::kFallTable + 12, PlayerFieldKind::kF32},
    {"fall-second-damage", PlayerRecordField::kFallTable + 16, PlayerFieldKind::kF32},
    {"injured-fall-first-height", PlayerRecordField::kFallTable + 28, PlayerFieldKind::kF32},
    {"injured-fall-second-height", PlayerRecordField::kFallTable + 32, PlayerFieldKind::kF32},
    {"injured-fall-lethal-height", PlayerRecordField::kFallTable + 36, PlayerFieldKind::kF32},
    {"injured-fall-first-damage", PlayerRecordField::kFallTable + 40, PlayerFieldKind::kF32},
    {"injured-fall-second-damage", PlayerRecordField::kFallTable + 44, PlayerFieldKind::kF32},
    {"injured-trait", PlayerRecordField::kInjuredTrait, PlayerFieldKind::kU16},
    {"rested-trait", PlayerRecordField::kRestedTrait, PlayerFieldKind::kU16},
    {"sense-eye-height", PlayerRecordField::kSenseEyeHeight, PlayerFieldKind::kF32},
    {"cover-minimum-distance", PlayerRecordField::kCoverMinimumDistance, PlayerFieldKind::kF32},
    {"cover-segment-extension", PlayerRecordField::kCoverSegmentExtension, PlayerFieldKind::kF32},
    {"indicator-inset-x", PlayerRecordField::kIndicatorInsetX, PlayerFieldKind::kI16},
    {"indicator-inset-y", PlayerRecordField::kIndicatorInsetY, PlayerFieldKind::kI16},
    {"grapple-attach-offset-x", PlayerRecordField::kGrappleAttachOffset + 0, PlayerFieldKind::kF32},
    {"grapple-attach-offset-y", PlayerRecordField::kGrappleAttachOffset + 4, PlayerFieldKind::kF32},
    {"grapple-attach-offset-z", PlayerRecordField::kGrappleAttachOffset + 8, PlayerFieldKind::kF32},
    {"grapple-short-rope", PlayerRecordField::kGrappleLengthBands + 0, PlayerFieldKind::kF32},
    {"grapple-long-rope", PlayerRecordField::kGrappleLengthBands + 4, PlayerFieldKind::kF32},
    {"grapple-swing-dead-zone", PlayerRecordField::kGrappleSwingDeadZone, PlayerFieldKind::kF32},
    {"grapple-swing-threshold", PlayerRecordField::kGrappleSwingThreshold, PlayerFieldKind::kF32},
    {"grapple-pump-window", PlayerRecordField::kGrapplePumpWindow, PlayerFieldKind::kI32},
    {"grapple-back-hold", PlayerRecordField::kGrappleBackHold, PlayerFieldKind::kI32},
    {"grapple-swing-drag", PlayerRecordField::kGrappleSwingDrag, PlayerFieldKind::kF32},
    {"grapple-stamp-angle", PlayerRecordField::kGrappleStampAngle, PlayerFieldKind::kF32},
    {"grapple-max-swing-speed", PlayerRecordField::kGrappleMaxSwingSpeed, PlayerFieldKind::kF32},
    {"grapple-drag-angle", PlayerRecordField::kGrappleDragAngle, PlayerFieldKind::kF32},
    {"grapple-drag-factor", PlayerRecordField::kGrappleDragFactor, PlayerFieldKind::kF32},
    {"grapple-pump-short-forward-low", PlayerRecordField::kGrapplePumpForces + 0, PlayerFieldKind::kF32},
    {"grapple-pump-short-forward-high", PlayerRecordField::kGrapplePumpForces + 4, PlayerFieldKind::kF32},
    {"grapple-pump-short-backward-low", PlayerRecordField::kGrapplePumpForces + 8, PlayerFieldKind::kF32},
    {"grapple-pump-short-backward-high", PlayerRecordField::kGrapplePumpForces + 12, PlayerFieldKind::kF32},
    {"grapple-pump-middle-forward-low", PlayerRecordField::kGrapplePumpForces + 16, PlayerFieldKind::kF32},
    {"grapple-pump-middle-forward-high", PlayerRecordField::kGrapplePumpForces + 20, PlayerFieldKind::kF32},
    {"grapple-pump-middle-backward-low", PlayerRecordField::kGrapplePumpForces + 24, PlayerFieldKind::kF32},
    {"grapple-pump-middle-backward-high", PlayerRecordField::kGrapplePumpForces + 28, PlayerFieldKind::kF32},
    {"grapple-pump-long-forward-low", PlayerRecordField::kGrapplePumpForces + 32, PlayerFieldKind::kF32},
    {"grapple-pump-long-forward-high", PlayerRecordField::kGrapplePumpForces + 36, PlayerFieldKind::kF32},
    {"grapple-pump-long-backward-low", PlayerRecordField::kGrapplePumpForces + 40, PlayerFieldKind::kF32},
    {"grapple-pump-long-backward-high", PlayerRecordField::kGrapplePumpForces + 44, PlayerFieldKind::kF32},
    {"padshock-outer-radius", PlayerRecordField::kPadShockOuterRadius, PlayerFieldKind::kF32},
    {"padshock-outer-period", PlayerRecordField::kPadShockOuterPeriod, PlayerFieldKind::kU16},
    {"padshock-outer-effect", PlayerRecordField::kPadShockOuterEffect, PlayerFieldKind::kU16},
    {"padshock-inner-radius", PlayerRecordField::kPadShockInnerRadius, PlayerFieldKind::kF32},
    {"padshock-inner-period", PlayerRecordField::kPadShockInnerPeriod, PlayerFieldKind::kU16},
    {"padshock-inner-effect", PlayerRecordField::kPadShockInnerEffect, PlayerFieldKind::kU16},
    {"melee-height-band-0", PlayerRecordField::kMeleeHeightBands + 0, PlayerFieldKind::kF32},
    {"melee-height-band-1", PlayerRecordField::kMeleeHeightBands + 4, PlayerFieldKind::kF32},
    {"melee-height-band-2", PlayerRecordField::kMeleeHeightBands + 8, PlayerFieldKind::kF32},
    {"stamp-duration", PlayerRecordField::kStampDuration, PlayerFieldKind::kF32},
    {"zipline-hang-distance", PlayerRecordField::kZiplineHangDistance, PlayerFieldKind::kI16},
    {"zipline-hang-drop", PlayerRecordField::kZiplineHangDrop, PlayerFieldKind::kI16},
    {"cover-lowering", PlayerRecordField::kCoverLowering, PlayerFieldKind::kF32},
    {"ledge-mode4-offset", PlayerRecordField::kLedgeMode4Offset, PlayerFieldKind::kF32},
    {"ledge-mode4-drop", PlayerRecordField::kLedgeMode4Drop, PlayerFieldKind::kF32},
    {"ledge-offset", PlayerRecordField::kLedgeOffset, PlayerFieldKind::kI16},
    {"ledge-drop", PlayerRecordField::kLedgeDrop, PlayerFieldKind::kI16},
    {"corner-turn-angle", PlayerRecordField::kCornerTurnAngle, PlayerFieldKind::kI16},
    {"corner-end-margin", PlayerRecordField::kCornerEndMargin, PlayerFieldKind::kI16},
    {"grab-volume-half-width", PlayerRecordField::kGrabVolume + 0, PlayerFieldKind::kI16},
    {"grab-volume-half-height", PlayerRecordField::kGrabVolume + 2, PlayerFieldKind::kI16},
    {"grab-volume-z-offset", PlayerRecordField::kGrabVolume + 4, PlayerFieldKind::kI16},
    {"interaction-volume-half-width", PlayerRecordField::kInteractionVolume + 0, PlayerFieldKind::kI16},
    {"interaction-volume-half-height", PlayerRecordField::kInteractionVolume + 2, PlayerFieldKind::kI16},
    {"interaction-volume-z-offset", PlayerRecordField::kInteractionVolume + 4, PlayerFieldKind::kI16},
    {"surround-radius", PlayerRecordField::kSurroundRadius, PlayerFieldKind::kF32},
    {"zipline-grab-height", PlayerRecordField::kZiplineGrabHeight, PlayerFieldKind::kI16},
    {"water-level-depth-0", PlayerRecordField::kWaterLevelDepths + 0, PlayerFieldKind::kI16},
    {"water-level-depth-1", PlayerRecordField::kWaterLevelDepths + 2, PlayerFieldKind::kI16},
    {"water-level-depth-2", PlayerRecordField::kWaterLevelDepths + 4, PlayerFieldKind::kI16},
    {"water-level-depth-3", PlayerRecordField::kWaterLevelDepths + 6, PlayerFieldKind::kI16},
    {"swim-air-capacity", PlayerRecordField::kSwimAir + 0, PlayerFieldKind::kI16},
    {"swim-air-refill-frames", PlayerRecordField::kSwimAir + 2, PlayerFieldKind::kI16},
    {"swim-drowning-damage", PlayerRecordField::kSwimAir + 4, PlayerFieldKind::kI16},
    {"swim-water-friction", PlayerRecordField::kSwimWaterFriction, PlayerFieldKind::kF32},
    {"swim-drowning-interval", PlayerRecordField::kSwimAir + 6, PlayerFieldKind::kI16},
    {"balance-lean-target-gain", PlayerRecordField::kBalanceLean + 0, PlayerFieldKind::kF32},
    {"balance-lean-hold-gain", PlayerRecordField::kBalanceLean + 4, PlayerFieldKind::kF32},
    {"balance-lean-acceleration", PlayerRecordField::kBalanceLean + 8, PlayerFieldKind::kF32},
    {"balance-lean-rate", PlayerRecordField::kBalanceLean + 12, PlayerFieldKind::kF32},
    {"balance-flags", PlayerRecordField::kBalanceFlags, PlayerFieldKind::kI32},
    {"balance-sway-limit", PlayerRecordField::kBalanceBlocks + 0, PlayerFieldKind::kF32},
    {"balance-sway-angle-minimum", PlayerRecordField::kBalanceBlocks + 4, PlayerFieldKind::kF32},
    {"balance-sway-angle-maximum", PlayerRecordField::kBalanceBlocks + 8, PlayerFieldKind::kF32},
    {"balance-first-duration-low", PlayerRecordField::kBalanceBlocks + 12, PlayerFieldKind::kI16},
    {"balance-first-duration-high", PlayerRecordField::kBalanceBlocks + 14, PlayerFieldKind::kI16},
    {"balance-second-duration-low", PlayerRecordField::kBalanceBlocks + 16, PlayerFieldKind::kI16},
    {"balance-second-duration-high", PlayerRecordField::kBalanceBlocks + 18, PlayerFieldKind::kI16},
    {"balance-correction-minimum", PlayerRecordField::kBalanceBlocks + 20, PlayerFieldKind::kF32},
    {"balance-correction-maximum", PlayerRecordField::kBalanceBlocks + 24, PlayerFieldKind::kF32},
    {"balance-step-weight", PlayerRecordField::kBalanceBlocks + 28, PlayerFieldKind::kF32},
    {"balance-step-limit", PlayerRecordField::kBalanceBlocks + 32, PlayerFieldKind::kF32},
    {"balance-shake-gain", PlayerRecordField::kBalanceBlocks + 36, PlayerFieldKind::kF32},
    {"balance-gain-at-minimum", PlayerRecordField::kBalanceBlocks + 40, PlayerFieldKind::kF32},
    {"balance-gain-at-maximum", PlayerRecordField::kBalanceBlocks + 44, PlayerFieldKind::kF32},
    {"balance-start-delay", PlayerRecordField::kBalanceBlocks + 48, PlayerFieldKind::kI16},
    {"balance-unstable-limit", PlayerRecordField::kBalanceBlocks + 50, PlayerFieldKind::kI16},
    {"balance-hold-time", PlayerRecordField::kBalanceBlocks + 52, PlayerFieldKind::kI16},
    {"balance-still-limit", PlayerRecordField::kBalanceBlocks + 54, PlayerFieldKind::kI16},
    {"balance-full-lean-limit", PlayerRecordField::kBalanceBlocks + 56, PlayerFieldKind::kI16},
    {"balance-block-flags", PlayerRecordField::kBalanceBlocks + 58, PlayerFieldKind::kU8},
    {"contact-radius", PlayerRecordField::kContactRadius, PlayerFieldKind::kF32},
    {"contact-radius-mode4", PlayerRecordField::kContactRadiusMode4, PlayerFieldKind::kF32},
    {"wall-probe-bone", PlayerRecordField::kWallProbeBone, PlayerFieldKind::kI32},
    {"ground-probe-length", PlayerRecordField::kGroundProbeLength, PlayerFieldKind::kF32},
    {"injured-ground-probe-length", PlayerRecordField::kInjuredGroundProbeLength, PlayerFieldKind::kF32},
    {"markup-slide-limit", PlayerRecordField::kMarkupSlideLimit, PlayerFieldKind::kF32},
    {"markup-slide-speed", PlayerRecordField::kMarkupSlideSpeed, PlayerFieldKind::kF32},
    {"mesh-show-parts", PlayerRecordField::kMeshShowParts, PlayerFieldKind::kI32},
    {"mesh-hide-parts", PlayerRecordField::kMeshHideParts, PlayerFieldKind::kI32},
    {"reduced-mesh-part", PlayerRecordField::kReducedMeshParts, PlayerFieldKind::kI32},
    {"reduced-mesh-second-part", PlayerRecordField::kReducedMeshParts + 4, PlayerFieldKind::kI32},
    {"anim-channel-0-node", PlayerRecordField::kAnimChannelDefaults + 0, PlayerFieldKind::kI32},
    {"anim-channel-0-flags", PlayerRecordField::kAnimChannelDefaults + 4, PlayerFieldKind::kI32},
    {"anim-channel-1-node", PlayerRecordField::kAnimChannelDefaults + 8, PlayerFieldKind::kI32},
    {"anim-channel-1-flags", PlayerRecordField::kAnimChannelDefaults + 12, PlayerFieldKind::kI32},
    {nullptr, 0, PlayerFieldKind::kU8},
};

/// Null when `record` of `size` bytes (to the end of its section) is a full player record;
/// else why not.
const char* CheckPlayerRecord(const void* record, uint32_t size);

/// Reads of an instance's player record at fixed offsets; zero for every field of a record
/// that failed the check.
class PlayerRecordView {
 public:
  PlayerRecordView() = default;
  /// The record of the instance's object data (none for a null instance).
  explicit PlayerRecordView(const Instance* instance);
  PlayerRecordView(const void* record, uint32_t size);

  bool Valid() const { return bytes_ != nullptr; }
  /// Why the record was refused; null for a valid one.
  const char* Problem() const { return problem_; }
  const PlayerObjectRecord* Head() const { return static_cast<const PlayerObjectRecord*>(static_cast<const void*>(bytes_)); }

  float F32(uint32_t offset) const { return Read<float>(offset); }
  int32_t I32(uint32_t offset) const { return Read<int32_t>(offset); }
  int16_t I16(uint32_t offset) const { return Read<int16_t>(offset); }
  uint16_t U16(uint32_t offset) const { return Read<uint16_t>(offset); }
  uint32_t U32(uint32_t offset) const { return Read<uint32_t>(offset); }
  uint8_t U8(uint32_t offset) const { return Read<uint8_t>(offset); }
  /// A marker or point reference stored as {kind u8, then the i16 index at +2}.
  MarkerReference Marker(uint32_t offset) const { return {U8(offset), I16(offset + 2)}; }
  /// `size` bytes at the offset, or null for a record that failed its check or a range that
  /// does not lie inside the record.
  const void* Bytes(uint32_t offset, uint32_t size) const {
    if (bytes_ == nullptr || offset > kPlayerRecordSize || size > kPlayerRecordSize - offset) return nullptr;
    return bytes_ + offset;
  }
  /// True when `bytes` bytes at `p` lie inside the family record the view reads (the player
  /// record and the data packed after it), for a record that passed its check.
  bool Holds(const void* p, size_t bytes) const {
    if (bytes_ == nullptr || p == nullptr) return false;
    const auto at = reinterpret_cast<uintptr_t>(p);
    const auto begin = reinterpret_cast<uintptr_t>(bytes_);
    return at >= begin && at - begin <= size_ && bytes <= size_ - (at - begin);
  }
  /// True when the zero-terminated text at `p` ends inside the family record the view reads.
  bool HoldsText(const char* p) const {
    if (!Holds(p, 1)) return false;
    const auto left = size_ - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(bytes_));
    return std::memchr(p, '\0', left) != nullptr;
  }

 private:
  template <class T>
  T Read(uint32_t offset) const {
    T value{};
    if (bytes_ != nullptr && offset <= kPlayerRecordSize - sizeof(T)) std::memcpy(&value, bytes_ + offset, sizeof(T));
    return value;
  }

  const uint8_t* bytes_ = nullptr;
  uint32_t size_ = 0;
  const char* problem_ = "no record";
};

}  // namespace zyn

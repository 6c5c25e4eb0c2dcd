#pragma once
// The threat configuration of an NPC kind, as its definition (NpcData, at 0xD78) holds it: the
// array of 208-byte threat states, chained calmer and more alert, and the 16-byte vision probe
// rows. Read in place; CheckThreatConfig holds every reference, curve and list against the
// section before any NPC is made from it.
//
//   if (!CheckThreatConfig(npcData->threatConfig, section, size, &why)) ...   // refused at load

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/hash/NameHash.h"
#include "engine/core/math/Curves.h"

/// How a state's threat obstacle is turned and whom it keeps out (a stored layout).
struct ThreatObstaclePlacement {
  float angles[3];     ///< Euler angles of the box
  uint32_t classMask;  ///< the agent classes it keeps out; 0: every class
};

/// The planner set-up of a state's threat obstacle (a stored layout): its penalty and the
/// planner layers it leaves alone.
struct ThreatObstacleDescription {
  int32_t penalty;
  uint32_t layerCount;
  zyn::Ptr32<const int32_t> layers;
};

/// One threat state (a stored layout).
struct ThreatStateDef {
  zyn::NameHash moodKey;  ///< a key of scope "ThreatMood": "carefree", "alert", "abouttopanic", "panicked"
  zyn::Ptr32<const ThreatStateDef> calmer;     ///< null for the calmest state
  zyn::Ptr32<const ThreatStateDef> moreAlert;  ///< null for the top state
  float downThreshold;  ///< going down needs level + transient, and level alone, below it
  float upThreshold;    ///< going up needs level + transient above it
  float maxRiseDown;    ///< the largest smoothed rise that still lets a threat with transient go down
  float minRiseUp;      ///< the least smoothed rise for going up
  float upDelay;        ///< seconds: a change up waits a random time below it
  float downDelay;      ///< seconds, the same for going down
  float minTime;        ///< seconds in the state before a scheduled change
  float maxTime;        ///< seconds after which a change is forced (0: none)
  float decay;          ///< transient lost per second
  float memory;         ///< seconds the threat's position and source stay fresh
  float watchSeconds;   ///< how long a seen player is told it is watched
  float awarenessAmount;    ///< an added amount at least this stamps the awareness time (0: off)
  float secondStampAmount;  ///< the same for the second stamp (0: off)
  uint8_t sensesActive;     ///< the NPC senses and chooses targets in this state
  uint8_t pickyOnly;        ///< only stimuli with the picky flag count
  uint8_t chain;            ///< on entering, go on up while the next state's up conditions hold
  uint8_t unused43;
  float stimulusFactors[3];  ///< chosen by the stimulus flags F1, F2, F3
  float recedingFactor;      ///< scales threat from a source that moves away or a sighting not nearer
  float easyScales[2];       ///< easy difficulty: amount and radius scales
  float hardScales[2];       ///< hard difficulty: amount and radius scales
  float lowerClamp;          ///< lower bound of both scales, easy and normal
  float upperClampEasy;
  float lowerClampHard;
  float upperClamp;          ///< upper bound, normal and hard
  float woundFactor;         ///< the gain of incoming amounts while wounded
  float woundThreat;         ///< added to the level when first wounded, taken away when healed
  float proximityRate;       ///< threat per second from a source at close range (0: none)
  float nearDistance;
  float farDistance;
  float visionReference;
  float woundedNearDistance;  ///< used instead while wounded, when above 0
  float woundedFarDistance;
  float woundedVisionReference;
  int32_t obstacles;          ///< the threat obstacle is kept while the threat is remembered
  float obstacleSize;         ///< above 0: the obstacle's size, else near distance + spread
  ThreatObstaclePlacement obstaclePlacement;
  ThreatObstacleDescription obstacleDescription;
  zyn::Ptr32<const zyn::LinearCurve> proximityCurve;  ///< falloff of the proximity rate (null: linear)
  zyn::Ptr32<const zyn::LinearCurve> elevationCurve;  ///< weight of stimuli that ask for elevation
  zyn::Ptr32<const zyn::LinearCurve> visionCurve;     ///< weight over the angle off the camera axis
  uint8_t unreadC8[8];
};

/// One vision probe (a stored layout).
struct ThreatProbeRow {
  int16_t segment;  ///< a bone of the NPC's model; negative: collision section -n
  uint16_t unused2;
  float scale;      ///< the probe's extent on all three axes
  int32_t sampleThreshold;
  float weight;
};

/// The threat configuration block of NpcData (a stored layout).
struct NpcThreatConfig {
  zyn::Ptr32<const ThreatStateDef> states;
  int32_t stateCount;
  int32_t probeCount;
  zyn::Ptr32<const ThreatProbeRow> probes;
  uint8_t unread10[0x14];
};

static_assert(sizeof(ThreatStateDef) == 208);
static_assert(offsetof(ThreatStateDef, calmer) == 0x04 && offsetof(ThreatStateDef, moreAlert) == 0x08);
static_assert(offsetof(ThreatStateDef, memory) == 0x30 && offsetof(ThreatStateDef, awarenessAmount) == 0x38);
static_assert(offsetof(ThreatStateDef, sensesActive) == 0x40 && offsetof(ThreatStateDef, pickyOnly) == 0x41 &&
              offsetof(ThreatStateDef, chain) == 0x42);
static_assert(offsetof(ThreatStateDef, stimulusFactors) == 0x44 && offsetof(ThreatStateDef, recedingFactor) == 0x50);
static_assert(offsetof(ThreatStateDef, easyScales) == 0x54 && offsetof(ThreatStateDef, upperClamp) == 0x70);
static_assert(offsetof(ThreatStateDef, woundFactor) == 0x74 && offsetof(ThreatStateDef, proximityRate) == 0x7C);
static_assert(offsetof(ThreatStateDef, visionReference) == 0x88 && offsetof(ThreatStateDef, woundedNearDistance) == 0x8C);
static_assert(offsetof(ThreatStateDef, obstacles) == 0x98 && offsetof(ThreatStateDef, obstaclePlacement) == 0xA0 &&
              offsetof(ThreatStateDef, obstacleDescription) == 0xB0);
static_assert(offsetof(ThreatStateDef, proximityCurve) == 0xBC && offsetof(ThreatStateDef, visionCurve) == 0xC4);
static_assert(sizeof(ThreatObstaclePlacement) == 16 && sizeof(ThreatObstacleDescription) == 12);
static_assert(sizeof(ThreatProbeRow) == 16 && offsetof(ThreatProbeRow, weight) == 12);
static_assert(sizeof(NpcThreatConfig) == 0x24 && offsetof(NpcThreatConfig, probes) == 12);

/// Whether the configuration may be read: its states and probe rows inside the section, every
/// calmer and more-alert reference null or naming a state of the array, every curve and its
/// points and every obstacle layer list inside the section. False with `why` set otherwise.
bool CheckThreatConfig(const NpcThreatConfig& config, const void* section, size_t size, const char** why);

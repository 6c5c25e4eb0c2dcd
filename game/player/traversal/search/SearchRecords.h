#pragma once
// The runtime records of one traversal target search: the character's predicted path, the
// candidates the gathering step finds near it, the contacts made from them, the search
// context every measurement reads, the three lists the search reuses and the rule set
// prepared for it (allocated once, with fixed capacities, so a search allocates nothing).
//
//   zyn::SearchLists lists;                     // at game initialisation
//   lists.gathered.Clear();  lists.gathered.Push(candidate);

#include <cstdint>
#include <memory>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct Markup;
struct PredictionRequest;
struct RuleCondition;
struct RuleSet;
struct ScoringTerm;
struct TraversalRule;

/// p(t) = start + velocity t + (0, 0, gravity t^2 / 2), for 0 <= t <= duration (frames).
struct SearchTrajectory {
  Vector3 start = {};
  Vector3 velocity = {};
  float gravity = 0.0f;
  float duration = 0.0f;

  /// The position at time t.
  Vector3 At(float t) const {
    return {start.x + velocity.x * t, start.y + velocity.y * t, start.z + velocity.z * t + gravity * 0.5f * t * t,
            0.0f};
  }
};

/// Landing classes 0-12; 13: not classified yet.
inline constexpr int32_t kUnclassified = 13;

/// A markup point the character's path passes near.
struct Candidate {
  Markup* markup = nullptr;
  int32_t segment = 0;
  float time = 0.0f;       ///< along the character's path, frames
  float reachTime = 0.0f;  ///< time plus the lead for moving markups
  float parameter = 0.0f;  ///< segment index plus fraction
  Vector3 point = {};
  Vector3 segmentStart = {};
  Vector3 segmentEnd = {};
  Vector3 markupShift = {};     ///< reach time x markup velocity
  Vector3 markupVelocity = {};
  Vector3 reachOffset = {};     ///< added to the path's positions to give the reaching point
  uint16_t tags[2] = {};        ///< bit i in word i / 16
  float clearance = 0.0f;
  float groundDepth = 0.0f;
  int32_t cls = kUnclassified;
  SearchTrajectory trajectory;  ///< the character's path as gathered
};

/// Where and when the character meets a candidate's markup.
struct Contact {
  Markup* markup = nullptr;
  int32_t segment = 0;
  float time = 0.0f;
  float reachTime = 0.0f;
  Vector3 point = {};
  Vector3 markupShift = {};
  Vector3 markupVelocity = {};
  Vector3 spare = {};  ///< the clearance sweep's hit (or no-hit) position
  SearchTrajectory path;
  SearchTrajectory launchPath;
  uint32_t launchWords[2] = {};  ///< nothing in the search reads them
  float clearance = 0.0f;
  float groundDepth = 0.0f;
  float heading = 0.0f;
  float parameter = 0.0f;
  int32_t cls = 0;
  uint8_t rising = 0;  ///< the character still rises relative to the markup at the contact
  uint16_t tags = 0;
};

/// What a search measures against (filled by the traversal code's context set-up).
struct TraversalSearchContext {
  Instance* character = nullptr;
  Vector3 origin = {};
  Vector3 velocity = {};
  float heading = 0.0f;  ///< radians
  float timeLimit = 0.0f;
  float distanceLimit = 0.0f;
  float angleLimit = 0.0f;  ///< radians
  const PredictionRequest* request = nullptr;
  SearchTrajectory trajectory;
  Candidate target;  ///< from the player's current target (markup may be null)
  Candidate link;    ///< from the link's candidate markup (markup may be null)
  uint16_t defaultTag = 0;
  Vector3 referenceDirection = {};  ///< the scoring's reference direction
  Vector3 offset = {};              ///< a reference offset that overrides the rules' own
  Vector3 aimOffset = {};
  const ScoringTerm* terms = nullptr;
  uint32_t termCount = 0;
  int16_t timeDivisor = 1;
  Instance* keptTarget = nullptr;  ///< the target instance a request keeps
};

/// A count, a capacity and an array kept between searches.
template <class T>
class SearchList {
 public:
  explicit SearchList(uint32_t capacity) : items_(new T[capacity]), capacity_(capacity) {}
  void Clear() { count_ = 0; }
  /// False (nothing stored) when the list is full.
  bool Push(const T& item) {
    if (count_ == capacity_) return false;
    items_[count_++] = item;
    return true;
  }
  uint32_t Count() const { return count_; }
  uint32_t Capacity() const { return capacity_; }
  T& operator[](uint32_t i) { return items_[i]; }
  const T& operator[](uint32_t i) const { return items_[i]; }

 private:
  std::unique_ptr<T[]> items_;
  uint32_t capacity_;
  uint32_t count_ = 0;
};

/// One measurement of the rule conditions that reads only the candidate's own numbers and
/// vectors prepared for the search, with its value for each candidate row of a list;
/// conditions comparing it against their own thresholds share it.
struct SharedMeasurement {
  uint32_t kind = 0;  ///< the condition kind that measures it
  int32_t vectorA = 0;
  int32_t vectorB = 0;
  Vector3 a = {};      ///< when fixedA
  Vector3 b = {};      ///< when fixedB
  Vector3 unitB = {};  ///< b's unit vector (or b) when b is fixed
  bool fixedA = false;
  bool fixedB = false;
  float* values = nullptr;  ///< RulePlan::kRows values, row r for the r-th candidate measured
};

/// A rule condition with what no candidate changes worked out once per search: the threshold
/// (unless it reads the candidate's markup), its cosine for the direction kinds, and the
/// reference vectors that read only her and the search.
struct PreparedCondition {
  const RuleCondition* source = nullptr;
  Vector3 a = {};
  Vector3 b = {};
  Vector3 unitB = {};  ///< b's unit vector (or b) when b is fixed
  float threshold = 0.0f;
  float cosine = 1.0f;
  bool fixedA = false;
  bool fixedB = false;
  bool fixedThreshold = false;
  /// Measured as this shared measurement of the plan when given: holds when the value is
  /// below `bound` (or equal to it with `boundHolds`), then inverted with `inverted`.
  const SharedMeasurement* measurement = nullptr;
  float bound = 0.0f;
  bool boundHolds = false;
  bool inverted = false;
};

/// A rule of a prepared set: her reference point for it and its prepared conditions.
struct PreparedRule {
  const TraversalRule* source = nullptr;
  Vector3 referencePoint = {};
  const PreparedCondition* conditions = nullptr;
  /// How many of its conditions, from the first, are shared measurements.
  uint32_t sharedPrefix = 0;
};

/// A rule set prepared for one search, so the candidate loop measures only what the candidate
/// changes. A set larger than the plan is measured unprepared (`set` stays null).
struct RulePlan {
  static constexpr uint32_t kRules = 64;
  static constexpr uint32_t kConditions = 512;
  static constexpr uint32_t kMeasurements = 16;
  static constexpr uint32_t kRows = 384;  ///< candidates measured at a time (a whole gathered list)

  RulePlan() {
    for (uint32_t i = 0; i < kMeasurements; ++i) measurements[i].values = &values[i * kRows];
  }

  const RuleSet* set = nullptr;  ///< the set prepared, or null
  SearchList<PreparedRule> rules{kRules};
  SearchList<PreparedCondition> conditions{kConditions};
  /// The measurements in use are measurements[0 .. measurementCount - 1].
  std::unique_ptr<float[]> values{new float[kMeasurements * kRows]};
  /// Row r of rule i at [i * kRows + r]: 1 when the rule's shared prefix holds for the row.
  std::unique_ptr<uint8_t[]> prefixPasses{new uint8_t[kRules * kRows]};
  SharedMeasurement measurements[kMeasurements];
  uint32_t measurementCount = 0;

  void Clear() {
    set = nullptr;
    rules.Clear();
    conditions.Clear();
    measurementCount = 0;
  }
};

/// The three lists of the search and its rule plan; searches never overlap (main thread only).
struct SearchLists {
  static constexpr uint32_t kGathered = 384;
  static constexpr uint32_t kPassing = 192;
  static constexpr uint32_t kContacts = 32;

  SearchList<Candidate> gathered{kGathered};
  SearchList<Candidate> passing{kPassing};
  SearchList<Contact> contacts{kContacts};
  RulePlan plan;

  void Clear() {
    gathered.Clear();
    passing.Clear();
    contacts.Clear();
    plan.Clear();
  }
};

}  // namespace zyn

// The order of a traversal target search: gather, filter by rules, make contacts, select the
// best (height or score, with the clearance sweep), then hand it over or publish it.

#include <cfloat>
#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/traversal/search/PlayerSearchSteps.h"
#include "game/player/traversal/search/RuleSetOrder.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/statecontrol/StateControlRunCounters.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/search/TraversalSearch.h"

namespace zyn {

namespace target_search {

using namespace search_math;

constexpr uint32_t kSweepMask = 0x361087;
constexpr float kFirstSample = 4.0f;
constexpr float kSampleStep = 3.0f;
constexpr float kSameHeight = 1.0f;
constexpr float kMovingSpeedLimit = 1.0f;
constexpr float kMovingSpinLimit = 0.0003046174f;
constexpr float kFarFromEnd = 10.0f;
constexpr uint8_t kTypeBalanceBeam = 15;
constexpr int32_t kRequestGateEntry = 647;
constexpr int32_t kAimByVelocityKinds[] = {4, 5};
// Stands for "nothing hit" in a position result. Callers that pass the position on without a flag,
// as UpdateLink does, rely on it being far below.
const Vector3 kNoHit = {0.0f, 0.0f, -1000000.0f, 0.0f};

Vector3 Position(const Instance& character) {
  return V(character.position.x, character.position.y, character.position.z);
}

// A candidate without a markup matches nothing, so two null markups do not count as the same
// place.
bool OnMarkupSegment(const Contact& contact, const Candidate& cand, bool segmentToo) {
  return cand.markup != nullptr && contact.markup == cand.markup && (!segmentToo || contact.segment == cand.segment);
}

// A hit counts unless the thing hit moves fast; a moving hit moves the ray's start past it.
bool HitCounts(const TraversalHit& hit, Vector3& rayStart, const Vector3& rayEnd) {
  if (hit.linearVelocity.IsNearZero() && hit.angularVelocity.IsNearZero()) return true;
  // Both speeds must be under their limits: a hit that drifts slowly but spins fast is ignored,
  // and so is the reverse.
  if (!(hit.linearVelocity.Length() < kMovingSpeedLimit && hit.angularVelocity.Length() < kMovingSpinLimit)) {
    return false;
  }
  // The new start lies about one unit beyond the hit along the ray. A ray of no length has no
  // direction, so the start then stays at the hit itself.
  rayStart = Add(hit.position, FastUnitOr(Sub(rayEnd, rayStart), Vector3{}));
  return true;
}

// Keeps a running best over the list. A contact is first compared with the best so far and only
// then put through the network claim and the sweep, so the ray casts are spent only on contacts
// that would win. One that fails those checks leaves the best untouched, and the next contact is
// compared with the same values as before. Returns false, with out unwritten, when the list is
// empty or nothing passes.
bool SelectWithChecks(const TraversalSearchContext& ctx, SearchList<Contact>& contacts, Contact& out, bool clearance) {
  TraversalHost& host = GetTraversalHost();
  const bool online = host.NetworkActive();
  const auto passes = [&](Contact& c) {
    if (online && !host.ClaimAllows(*ctx.character, c)) return false;
    return !clearance || !TraversalSearch::RejectByClearance(ctx, c);
  };
  const PredictionRequest& request = *ctx.request;
  // Height decides only for a landing request that brings no score terms; with terms present the
  // score is used even when the landing flag is set.
  const bool heightMode = (request.flags & PredictionRequest::kLandingMode) != 0 && ctx.termCount == 0;
  int32_t best = -1;
  float bestHeight = -FLT_MAX, bestTime = FLT_MAX, bestScore = FLT_MAX;
  for (uint32_t i = 0; i < contacts.Count(); ++i) {
    Contact& c = contacts[i];
    if (heightMode) {
      // Higher wins, but heights less than one unit apart count as equal and the earlier time
      // wins. With a best of height 10 at time 8, a contact at 9.5 and time 6 replaces it, while
      // one at 10.5 and time 9 does not. The starting height of -FLT_MAX lets the first contact
      // win on height.
      const bool replaces =
          std::fabs(c.point.z - bestHeight) < kSameHeight ? c.time < bestTime : c.point.z > bestHeight;
      if (!replaces || !passes(c)) continue;
      bestHeight = c.point.z;
      bestTime = c.time;
    } else {
      const float score = TraversalSearch::ScoreCandidate(c, ctx, ctx.referenceDirection);
      // Lower scores win, and on a tie the contact found earlier in the list stays.
      if (!(score < bestScore) || !passes(c)) continue;
      bestScore = score;
    }
    best = static_cast<int32_t>(i);
  }
  if (best < 0) return false;
  out = contacts[static_cast<uint32_t>(best)];
  return true;
}

// Turns one accepted candidate into a contact at the end of lists.contacts. With clearOffsets the
// markup's own shift and velocity are zeroed after the evaluation, so later steps treat the markup
// as standing still.
void PushContact(const TraversalSearchContext& ctx, const Candidate& cand, SearchLists& lists, bool clearOffsets) {
  // A contact is where she meets a markup: a gathered point without one makes none.
  if (cand.markup == nullptr) return;
  // A candidate on her current markup and segment keeps the contact already made for it.
  if (cand.markup != nullptr && cand.markup == ctx.target.markup && cand.segment == ctx.target.segment) {
    for (uint32_t i = 0; i < lists.contacts.Count(); ++i) {
      if (OnMarkupSegment(lists.contacts[i], cand, true)) return;
    }
  }
  Contact contact;
  TraversalSearch::EvaluateContact(contact, ctx, cand);
  if (clearOffsets) {
    contact.markupShift = Vector3{};
    contact.markupVelocity = Vector3{};
  }
  lists.contacts.Push(contact);
}

}  // namespace target_search

bool TraversalSearch::MarkupTypeListPasses(const uint8_t* types, uint32_t count, bool excludes, const Markup& markup) {
  return rule_set_order::TypeListPasses(types, count, excludes, static_cast<uint8_t>(markup.GetTypeByte()));
}

bool TraversalSearch::ApplyRuleSet(const RuleSet& set, const TraversalSearchContext& ctx, Candidate& cand,
                                   SearchList<Candidate>* passing, bool stopAtFirst, const RulePlan* plan) {
  // The plan's rules are read by the same index as the set's, so a plan prepared for a different
  // set must not be used. Comparing the set's address catches that, and the rules are then
  // measured from the set directly.
  const bool prepared = plan != nullptr && plan->set == &set;
  return rule_set_order::Apply(set, ctx, GetTraversalHost(), cand, passing, stopAtFirst, [&](uint32_t i) {
    return prepared ? PreparedRuleHolds(plan->rules[i], cand, ctx, stopAtFirst)
                    : RuleHolds(set.rules[i], cand, ctx, stopAtFirst);
  });
}

// Fills lists.contacts from the gathered candidates. With a rule set, candidates pass from
// gathered to passing and then, if the request also has a single rule, through that rule. Without
// a set, the single rule or else the host's own check decides for each gathered candidate. The
// lists are not cleared here, so the caller must do it first.
void TraversalSearch::BuildContacts(Instance& player, const PredictionRequest& request, TraversalSearchContext& ctx,
                                    SearchLists& lists) {
  using namespace target_search;
  TraversalHost& host = GetTraversalHost();
  if (host.HasAuthority(player) || !host.HasNetworkObject(player)) {
    host.GatherCandidates(player, ctx, lists.gathered);
  } else {
    // A networked player without authority gathers nothing here; only the trajectory's start and
    // velocity are brought up to date, so that the later steps still have a path from her
    // position.
    ctx.trajectory.start = Position(player);
    ctx.trajectory.velocity = ctx.velocity;
  }
  const RuleSet* set = request.ruleSet;
  const TraversalRule* rule = request.rule;
  if (set != nullptr) {
    if ((set->flags & RuleSet::kApplyToGathered) != 0) {
      // When the set cannot be prepared, each candidate is run through the rules one at a time,
      // and those that pass land in the same list.
      if (TraversalSearch::PrepareRuleSet(*set, ctx, lists.plan)) {
        ApplyPreparedRuleSet(lists.plan, ctx, lists.gathered, lists.passing);
      } else {
        for (uint32_t i = 0; i < lists.gathered.Count(); ++i) {
          ApplyRuleSet(*set, ctx, lists.gathered[i], &lists.passing, true);
        }
      }
    }
    const bool clearOffsets = (request.flags & PredictionRequest::kSkipAimOffset) != 0;
    for (uint32_t i = 0; i < lists.passing.Count(); ++i) {
      Candidate& cand = lists.passing[i];
      if (rule != nullptr && !RuleHolds(*rule, cand, ctx, true)) continue;
      PushContact(ctx, cand, lists, rule == nullptr && clearOffsets);
    }
    return;
  }
  for (uint32_t i = 0; i < lists.gathered.Count(); ++i) {
    Candidate& cand = lists.gathered[i];
    const bool keep = rule != nullptr ? RuleHolds(*rule, cand, ctx, true) : host.CandidateAllowed(ctx, cand);
    if (keep) PushContact(ctx, cand, lists, false);
  }
}

// Turning clearance off skips the sweep alone; while the network is active, a contact must still
// pass the host's claim check.
bool TraversalSearch::SelectBest(const TraversalSearchContext& ctx, SearchList<Contact>& contacts, Contact& out,
                                 bool applyClearance) {
  using namespace target_search;
  return SelectWithChecks(ctx, contacts, out, applyClearance);
}

// True means the contact is to be dropped because the path to it is blocked. The sweep also writes
// its hit position, or the no-hit point, into contact.spare.
bool TraversalSearch::RejectByClearance(const TraversalSearchContext& ctx, Contact& contact) {
  using namespace target_search;
  if (contact.markup == nullptr || static_cast<uint8_t>(contact.markup->GetTypeByte()) == kTypeBalanceBeam) {
    return false;
  }
  const PredictionRequest& request = *ctx.request;
  switch (request.clearanceMode) {
    case 0: case 1: break;
    // Mode 3 lets her current markup and segment through without a sweep, and mode 4 any segment
    // of her current markup. Modes 0 and 1 have no such exception, and any other mode sweeps
    // nothing.
    case 3: if (OnMarkupSegment(contact, ctx.target, true)) return false; break;
    case 4: if (OnMarkupSegment(contact, ctx.target, false)) return false; break;
    default: return false;
  }
  Vector3 offset = V(request.clearanceOffset[0], request.clearanceOffset[1], request.clearanceOffset[2]);
  if (!offset.IsZero()) {
    Matrix transform;
    ctx.character->GetWorldMatrix(transform);
    offset = TransformVector(offset, transform);
    offset.w = 0.0f;
  }
  // The sweep works on a copy cut off at the contact's time, so obstacles beyond the contact do
  // not count and the context's own trajectory keeps its duration for the next contact.
  SearchTrajectory path = ctx.trajectory;
  path.duration = contact.time;
  return SweepTrajectory(path, contact.spare, ctx.character, offset);
}

// Casts rays between successive points of the path and returns true at the first hit that blocks
// it. When it returns false, hitOut holds the no-hit point, even if a hit was met on the way and
// judged not to block.
bool TraversalSearch::SweepTrajectory(const SearchTrajectory& path, Vector3& hitOut, Instance* instance,
                                      const Vector3& offset) {
  using namespace target_search;
  const float d = path.duration;
  if (!(d > 0.0f)) {
    hitOut = kNoHit;
    return false;
  }
  TraversalHost& host = GetTraversalHost();
  const float endHeight = path.At(d).z;
  const Vector3 end = path.At(d);
  // With an instance, the first ray runs from where she stands to the path's start, so a wall
  // between the two is found as well.
  Vector3 from = instance != nullptr ? Add(Position(*instance), offset) : Add(path.At(0.0f), offset);
  float t = 0.0f;
  for (;;) {
    const Vector3 to = Add(path.At(t), offset);
    TraversalHit hit;
    Vector3 rayStart = from;
    if (host.CastRay(kSweepMask, from, to, instance, &hit)) {
      if (hit.water) {
        // Water blocks only when its surface reaches the height where the path ends. For a path
        // ending at height 2, a level of 3 blocks and a level of 1 is passed through.
        if (hit.waterLevel >= endHeight) {
          hitOut = hit.position;
          return true;
        }
      } else if (HitCounts(hit, rayStart, to)) {
        hitOut = hit.position;
        const float length = Sub(to, from).Length();
        const float f = length > 0.0f ? Sub(hit.position, rayStart).Length() / length : 0.0f;
        if (d - f > 1.0f && Sub(hit.position, end).Length() > kFarFromEnd) return true;
      }
    }
    if (t >= d) break;
    from = to;
    t = t == 0.0f ? kFirstSample : t + kSampleStep;
    // The last step is shortened so that the path's end is itself sampled, and the loop stops
    // after that ray. A duration of 9 gives samples at 0, 4, 7 and 9.
    if (t > d) t = d;
  }
  hitOut = kNoHit;
  return false;
}

// Runs one whole search for the player and returns true only when the host has applied a chosen
// target. The other ways out leave the link as it was, or hand over to free motion. The context is
// filled in steps that feed each other: target and link candidates, then heading, motion and aim,
// and then the contacts built from it.
bool MarkupPrediction::UpdateLink(Instance& player, MarkupLink& link, const PredictionRequest* request) {
  using namespace target_search;
  TraversalHost& host = GetTraversalHost();
  const bool authority = host.HasAuthority(player);
  int32_t gate = 0;
  // A gate above the time spent in the state holds the search back before the link or the lists
  // are touched. With a gate of 10 nothing happens at time 6, and the search runs from time 10 on.
  if (host.EntryInt(player, 0, kRequestGateEntry, &gate) && static_cast<float>(gate) > host.TimeInState(player)) {
    return false;
  }
  if (request == nullptr) return false;
  StateControlRunCounters& counts = GetStateControlRunCounters();
  ++counts.traversalSearches;
  lists_.Clear();
  // The flight time is zeroed for the search, so both values are kept to put back if she stays on
  // her current markup.
  const uint32_t savedFlags = link.flags;
  const float savedFlight = link.flightTime;
  link.flightTime = 0.0f;

  TraversalSearchContext ctx;
  ctx.character = &player;
  ctx.request = request;
  ctx.terms = request->terms;
  ctx.termCount = request->terms != nullptr ? request->termCount : 0;
  ctx.timeDivisor = request->timeDivisor;
  TraversalTarget target;
  if (host.Target(player, &target)) {
    ctx.target = PlayerTraversal::BuildCandidate(target.markup, target.position, target.attachPoint, 0.0f, 0.0f, {});
  }
  Markup* linked = link.LiveMarkup();
  ctx.link = PlayerTraversal::BuildCandidate(linked, link.position, link.point, request->landing, 0.0f, {});
  ctx.link.trajectory.velocity = link.jumpVelocity;

  const float heading = PredictHeading(player, &link, request->headingKind, request->headingValues[0],
                                       request->headingValues[1], request->headingValues[2]);
  host.SetupMotion(player, *request, heading);
  const bool keepTarget = (request->flags & PredictionRequest::kKeepTargetInstance) != 0;
  if (keepTarget) ctx.keptTarget = host.ResolveKeptTarget(player);
  const auto aim = [&] {
    if ((request->flags & PredictionRequest::kSkipAimOffset) == 0) ctx.aimOffset = host.AimHeading(player, *request);
    for (int32_t kind : kAimByVelocityKinds) {
      if (request->kind == kind) ctx.aimOffset = Sub(ctx.aimOffset, host.BodyVelocity(player));
    }
  };
  aim();
  host.SetupContext(ctx, *request, player);

  TraversalSearch::BuildContacts(player, *request, ctx, lists_);
  Contact chosen;
  if (TraversalSearch::SelectBest(ctx, lists_.contacts, chosen, true)) {
    ++counts.traversalChosen;
    if (authority) {
      if (const RuleSet* chosenSet = request->chosenRuleSet) {
        Candidate copy;
        TraversalSearch::ContactToCandidate(copy, chosen);
        // No passing list is given, because only what the rules write into the copy matters: its
        // tags and class are carried back to the chosen contact. A class of 3 then keeps the
        // contact from being applied, and control goes on to the fallback below.
        TraversalSearch::ApplyRuleSet(*chosenSet, ctx, copy, nullptr, false);
        chosen.tags = copy.tags[0];
        chosen.cls = copy.cls;
      }
      if (chosen.cls != 3) {
        const bool applied = host.ApplyTarget(player, link, chosen, ctx);
        if (applied) ++counts.traversalTargets;
        return applied;
      }
    }
  } else if (lists_.gathered.Count() != 0) {
    // Candidates were found but none could be chosen, so the contacts are rebuilt from every
    // gathered candidate with a markup, with neither rules nor sweep. The best of these is only
    // published as a prediction and is not applied.
    lists_.contacts.Clear();
    for (uint32_t i = 0; i < lists_.gathered.Count(); ++i) {
      if (lists_.gathered[i].markup == nullptr) continue;
      Contact contact;
      lists_.contacts.Push(TraversalSearch::EvaluateContact(contact, ctx, lists_.gathered[i]));
    }
    if (TraversalSearch::SelectBest(ctx, lists_.contacts, chosen, false)) {
      Vector3 velocity;
      player.GetVelocity(velocity);
      const float speed = velocity.Length();
      const float deltaZ = chosen.point.z + chosen.markupShift.z - player.position.z;
      // The second value is the time to cover the markup's shift at her present speed: a shift of
      // 6 at speed 2 gives 3. Standing still gives FLT_MAX instead of a division by zero.
      host.PublishPrediction(player, deltaZ, speed != 0.0f ? chosen.markupShift.Length() / speed : FLT_MAX);
    }
  }
  if (!authority) link.heading = player.rotation.z;
  // While she is still linked to a live markup, a search without a result must not let go of it,
  // so the saved values return and free motion is skipped unless the request asks for it.
  if ((request->flags & PredictionRequest::kAlwaysFallback) == 0 && ctx.link.markup != nullptr) {
    link.flags = savedFlags;
    link.flightTime = savedFlight;
    return false;
  }
  aim();
  if (keepTarget) ctx.keptTarget = host.ResolveKeptTarget(player);
  Vector3 hit = kNoHit;
  if (request->clearanceMode == 1) {
    // The returned flag is not needed: hit holds either the blocking position or the no-hit point,
    // and free motion receives it in both cases.
    TraversalSearch::SweepTrajectory(ctx.trajectory, hit, &player,
                                     V(request->clearanceOffset[0], request->clearanceOffset[1],
                                       request->clearanceOffset[2]));
  }
  host.ApplyFreeMotion(player, link, hit, ctx);
  return false;
}

// An id for which the host returns null is harmless to the link, since UpdateLink returns false
// for a null request before changing anything.
bool MarkupPrediction::UpdateLinkFromEntry(Instance& player, MarkupLink& link, int32_t requestId) {
  return UpdateLink(player, link, GetTraversalHost().FindPredictionRequest(player, requestId));
}

}  // namespace zyn

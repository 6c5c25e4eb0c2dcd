/*
 * Lets movement code run against answers that a test writes into public fields, and leaves the
 * calls it made in counters and lists. Nothing here simulates: a mover stays where it is until it
 * is given a position or teleported. FakeNavigation makes the movers and hands them to the caller,
 * who owns them. Area handles are addresses inside one FakeNavigation, so they can be turned back
 * into indices only by that object, and it must outlive them. A mover reaches it through a shared
 * pointer that is set only while a UseFakeNavigation lives.
 */
#pragma once
// A scripted navigation world for the NPC's movement tests: areas named by index (0 naming
// none) with their nearest points, normals and centres, the pairs that connect, a route to
// hand out, probe and clearance answers, flight volumes, and a mover that records what it is
// told. One object answers both the middleware's area-at-position and the navigation queries;
// UseFakeNavigation installs it for a scope.
//
//   test::FakeNavigation nav;
//   test::UseFakeNavigation use(nav);
//   nav.areaAt = [](const zyn::Vector3&) { return 3u; };
//   nav.Connect(3, 5);

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/locomotion/NpcGroundProbes.h"
#include "game/npc/locomotion/NpcLinkQuery.h"
#include "game/npc/locomotion/NpcLinkTraversalSteps.h"
#include "game/npc/locomotion/NpcMotionState.h"

namespace test {

/// Records what the NPC tells its mover and answers what the test sets.
class FakeMover final : public zyn::NavMover {
 public:
  // Each push is counted, even one that repeats the same settings, so a test can tell whether
  // needless pushes are made. The settings a mover is created with are not counted.
  void SetSettings(const zyn::NavMoverSettings& s) override {
    ++settingsPushes;
    settings = s;
  }
  void SetSpeedScale(float scale) override {
    ++scalePushes;
    speedScale = scale;
  }
  void SetFlockGroup(int32_t group) override { flockGroup = group; }
  void Goto(const zyn::NavGotoRequest& request) override { gotos.push_back(request); }
  // The id is the number of requests so far: 0 before the first, 1 after it, 2 after the next.
  // Thus each Goto gives a new id, even for the same goal.
  int32_t GetRequestId() const override { return static_cast<int32_t>(gotos.size()); }
  void SetPaused(bool p) override { paused = p; }
  bool IsPaused() const override { return paused; }
  void SetDesiredSpeed(float s) override {
    ++speedPushes;
    desiredSpeed = s;
  }
  float GetDesiredSpeed() const override { return desiredSpeed; }
  void RequestStop(uint8_t option) override { stops.push_back(option); }
  zyn::Vector3 GetVelocity() const override { return velocity; }
  zyn::Vector3 GetPosition() const override { return position; }
  zyn::Quaternion GetOrientation() const override { return orientation; }
  // Both values come from the test alone; SetDesiredSpeed does not change them.
  void GetDesiredMotion(zyn::Vector3* v, float* turnRate) const override {
    *v = desiredVelocity;
    *turnRate = desiredTurnRate;
  }
  // The reported motion is kept apart from the velocity and position fields, so the getters do not
  // follow it.
  void SetActualMotion(const zyn::Vector3& v, float turnRate) override {
    ++actualMotions;
    actualVelocity = v;
    actualTurnRate = turnRate;
  }
  void SetDesiredDirection(const zyn::Vector3& direction) override { desiredDirection = direction; }
  void GetCurrentArea(bfx::AreaHandle* out) const override;
  void Teleport(const zyn::Vector3& at, const zyn::Vector3& f, const zyn::Vector3& u, const zyn::Vector3& v,
                const bfx::AreaHandle& area) override;
  // The request is recorded and counted, but the position does not advance.
  void Move(const zyn::Vector3& direction, float speed, uint32_t) override {
    ++moves;
    moveDirection = direction;
    moveSpeed = speed;
  }
  void SetFacing(const zyn::Vector3& f) override { facing = f; }
  // Every call is listed, repeats included. Modes 0 and 1 are set here and 2 by FacePoint, so
  // either call here also ends the facing of a point.
  void SetOrientedMovement(bool on) override {
    orientedChanges.push_back(on);
    facingMode = on ? 1 : 0;
  }
  void FacePoint(const zyn::Vector3& point) override {
    ++facePoints;
    facingPoint = point;
    facingMode = 2;
  }
  zyn::Vector3 GetFacingPoint() const override { return facingPoint; }
  // The two axes are only kept; GetOrientation still answers the orientation field, which a test
  // sets on its own.
  void SetOrientation(const zyn::Vector3& f, const zyn::Vector3& u) override {
    forward = f;
    up = u;
  }
  void SetPosition(const zyn::Vector3& at) override { position = at; }
  void SetLateralOffset(const zyn::Vector3& offset) override { lateralOffset = offset; }
  void SetHold(bool hold) override { holds.push_back(hold); }
  void ResumeJump() override { ++jumpResumes; }
  // Without a function from the test a point projects onto itself, as if all ground were
  // navigable. NearestNavigablePoint gives the same answer.
  zyn::Vector3 Project(const zyn::Vector3& point) const override { return project ? project(point) : point; }
  zyn::Vector3 NearestNavigablePoint(const zyn::Vector3& point) const override { return Project(point); }
  bool HasReachedGoal() const override { return reachedGoal; }
  bool IsBlocked() const override { return blocked; }
  bool IsTraversing() const override { return traversing; }
  bool HasPendingLink() const override { return pendingLink; }
  // The pending and the traversed link share one report, and the two flags decide which of the
  // questions is answered. On false the caller's report is left untouched.
  bool GetPendingLink(zyn::NavLinkReport* out) const override {
    if (!pendingLink) return false;
    *out = linkReport;
    return true;
  }
  bool GetTraversedLink(zyn::NavLinkReport* out) const override {
    if (!traversing) return false;
    *out = linkReport;
    return true;
  }
  bool GetTurnRequest(float* degrees) const override {
    if (!turnRequested) return false;
    *degrees = turnRequest;
    return true;
  }
  int32_t GetFacingMode() const override { return facingMode; }
  // Copies no more than the caller has room for: three corners and a capacity of 2 give 2. The
  // asks are counted in a const method, which is why the counter is mutable.
  uint32_t GetCorners(zyn::Vector3* out, uint32_t capacity) const override {
    ++cornerAsks;
    uint32_t n = 0;
    for (; n < capacity && n < corners.size(); ++n) out[n] = corners[n];
    return n;
  }
  // The goal is that of the latest request, and there is none before the first Goto.
  bool GetGoal(zyn::Vector3* out) const override {
    if (gotos.empty()) return false;
    *out = gotos.back().goal;
    return true;
  }
  bool IsActive() const override { return active; }
  bool IsTurning() const override { return turning; }
  bool IsWaiting() const override { return waiting; }
  float GetSpeed() const override { return speed; }
  float GetReferenceSpeed() const override { return referenceSpeed; }

  zyn::NavMoverSettings settings;
  std::vector<zyn::NavGotoRequest> gotos;
  int32_t flockGroup = 0;
  bool paused = false;
  float desiredSpeed = 0.0f;
  int speedPushes = 0;
  std::vector<bool> orientedChanges;
  int facePoints = 0;
  zyn::Vector3 facingPoint = {};
  int settingsPushes = 0;
  int scalePushes = 0;
  // Starts below zero so that a pushed scale of 0 can be told from no push at all.
  float speedScale = -1.0f;
  std::vector<uint8_t> stops;
  zyn::Vector3 velocity = {};
  zyn::Vector3 position = {};
  // Set when the mover is created and afterwards by the test; a teleport records its area in
  // teleportArea and leaves this one alone.
  uint32_t area = 0;  ///< the index of the area under the mover
  std::function<zyn::Vector3(const zyn::Vector3&)> project;
  int teleports = 0;
  zyn::Vector3 teleportedTo = {};
  zyn::Vector3 teleportForward = {};
  zyn::Vector3 teleportVelocity = {};
  uint32_t teleportArea = 0;
  int moves = 0;
  zyn::Vector3 moveDirection = {};
  float moveSpeed = 0.0f;
  zyn::Vector3 facing = {};
  zyn::Vector3 forward = {};
  zyn::Vector3 up = {};
  zyn::Vector3 lateralOffset = {};
  std::vector<bool> holds;
  zyn::Quaternion orientation = {0, 0, 0, 1};
  zyn::Vector3 desiredVelocity = {};
  float desiredTurnRate = 0.0f;
  int actualMotions = 0;
  zyn::Vector3 actualVelocity = {};
  float actualTurnRate = 0.0f;
  zyn::Vector3 desiredDirection = {};
  int jumpResumes = 0;
  bool reachedGoal = false;
  bool blocked = false;
  bool traversing = false;
  bool pendingLink = false;
  zyn::NavLinkReport linkReport;
  bool turnRequested = false;
  int32_t facingMode = 0;
  std::vector<zyn::Vector3> corners;
  mutable int cornerAsks = 0;
  float turnRequest = 0.0f;
  bool active = true;
  bool turning = false;
  bool waiting = false;
  float speed = 0.0f;
  float referenceSpeed = 0.0f;
};

/// Ground probes that hit where the test says, by element (the first hit answers any other).
/// Records the goals a flyer is given and answers what the test sets.
class FakeFlightMover final : public zyn::NavFlightMover {
 public:
  // A goal is only listed: the flyer neither moves towards it nor reports it reached until the
  // test sets position and reached.
  void Goto(const zyn::Vector3& goal) override { goals.push_back(goal); }
  void SetPaused(bool p) override { paused = p; }
  bool IsPaused() const override { return paused; }
  zyn::Vector3 GetPosition() const override { return position; }
  zyn::Quaternion GetOrientation() const override { return orientation; }
  zyn::Vector3 GetVelocity() const override { return velocity; }
  bool HasReachedGoal() const override { return reached; }

  // The settings and the two axes are filled in at creation, so a test can check what the flyer
  // was asked for.
  zyn::NavFlyerSettings settings;
  zyn::Vector3 forward = {};
  zyn::Vector3 up = {};
  std::vector<zyn::Vector3> goals;
  bool paused = false;
  zyn::Vector3 position = {};
  zyn::Quaternion orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  zyn::Vector3 velocity = {};
  bool reached = false;
};

// Answers probes from a table of hits by element. An element without an entry misses, and the
// caller's hit is then left unchanged.
class FakeGroundProbes final : public NpcGroundProbes {
 public:
  bool Probe(zyn::Instance&, uint16_t element, bool force, NpcGroundHit* out) override {
    // Only the latest force flag is kept, and it has no effect on the answer.
    forced = force;
    auto it = hits.find(element);
    if (it == hits.end()) return false;
    *out = it->second;
    return true;
  }
  // An element with a hit exists without further setting up; the present set adds those that exist
  // but whose probe misses.
  bool HasElement(const zyn::Instance&, uint16_t element) override {
    return hits.count(element) != 0 || present.count(element) != 0;
  }
  std::map<uint16_t, NpcGroundHit> hits;
  std::set<uint16_t> present;  ///< elements that exist without a hit
  bool forced = false;
};

/// Link traversal steps that record what the locomotion started, and the link it named.
class RecordingLinkSteps final : public NpcLinkTraversalSteps {
 public:
  void BeginJumpHelper(NpcComponent&) override { log.push_back("jump helper"); }
  void BeginLinkTraversal(NpcComponent&, const NpcLinkTraversal& link) override {
    log.push_back("link traversal");
    end = link.end;
  }
  // The answer is the query's point raised by its value: (1, 2, 3) with a value of 10 gives (1, 2,
  // 13). The kind goes into the log text, so a test can check both which queries ran and their
  // order among the other steps.
  bool RunLinkQuery(LinkQuery& query) override {
    log.push_back("link query " + std::to_string(query.kind));
    query.answer = {query.point.x, query.point.y, query.point.z + query.value, 0.0f};
    return true;
  }
  std::vector<std::string> log;
  zyn::Vector3 end = {};
};

class FakeNavigation final : public zyn::AIMiddleware, public zyn::NavigationQueries {
 public:
  // Index 0 stands for no area, which leaves 1 to 15 for a test to use.
  static constexpr uint32_t kAreas = 16;
  struct Area {
    uint32_t backWord = 0;
  };

  /// A handle to area `index` (none for 0).
  bfx::AreaHandle Handle(uint32_t index) {
    // The handle holds the address of the array entry, so the index must be below kAreas and this
    // object must stay in place while handles to it are in use.
    return index == 0 ? bfx::AreaHandle() : bfx::AreaHandle::To(&areas_[index], nullptr);
  }
  // The distance from the start of the array is the index: the address of entry 5 less that of
  // entry 0 gives 5. This holds only for handles made by this same object.
  uint32_t IndexOf(const bfx::AreaHandle& handle) const {
    const void* area = handle.GetArea();
    return area == nullptr ? 0 : static_cast<uint32_t>(static_cast<const Area*>(area) - areas_);
  }
  // Pairs are looked up in the order they are asked, so both orders are stored. A one-way
  // connection is made by inserting a single pair into the set.
  void Connect(uint32_t a, uint32_t b) {
    connected.insert({a, b});
    connected.insert({b, a});
  }

  // AIMiddleware.
  void StartEngineSide(zyn::AITypeRegistration) override {}
  void FinishStart() override {}
  void Step(float) override {}
  // Without areaAt no position has an area. The layer and range are those of the latest query,
  // while the counter covers all of them.
  void GetNavAreaAtPosition(bfx::AreaHandle* out, const zyn::Vector3& position, uint32_t queryIndex,
                            float heightRange) override {
    ++areaQueries;
    askedLayer = queryIndex;
    askedRange = heightRange;
    *out = Handle(areaAt ? areaAt(position) : 0);
  }

  // NavigationQueries.
  zyn::Vector3 ClosestPoint(const bfx::AreaHandle& area, const zyn::Vector3& point) override {
    // Without a function from the test each point counts as lying on its area already.
    return closestPoint ? closestPoint(IndexOf(area), point) : point;
  }
  // All areas share the one normal; a handle naming none gets the zero vector.
  zyn::Vector3 Normal(const bfx::AreaHandle& area) override { return IndexOf(area) != 0 ? normal : zyn::Vector3{}; }
  zyn::Vector3 Centre(const bfx::AreaHandle& area) override { return centres[IndexOf(area)]; }
  // The filter is kept for the test but does not influence the answer. An area is not connected to
  // itself unless the test says so.
  bool AreasConnected(const bfx::AreaHandle& a, const bfx::AreaHandle& b, const bfx::AreaFilter& filter) override {
    lastFilter = filter;
    return connected.count({IndexOf(a), IndexOf(b)}) != 0;
  }
  // The flag decides for any two real areas; neither the positions nor the connected pairs are
  // consulted.
  bool CanWalkStraight(const zyn::Vector3&, const bfx::AreaHandle& a, const zyn::Vector3&, const bfx::AreaHandle& b,
                       const bfx::AreaFilter& filter) override {
    lastFilter = filter;
    return straightWalk && IndexOf(a) != 0 && IndexOf(b) != 0;
  }
  // The three ways to ask for a route give the same answer and differ only in the kind they
  // record. Where a form takes no area, 0 is recorded in its place.
  bool FindRoute(zyn::NavRoute* out, const bfx::AreaHandle& a, const zyn::Vector3& from, const bfx::AreaHandle& b,
                 const zyn::Vector3& to, const bfx::AreaFilter&) override {
    routeAsks.push_back({"areas", IndexOf(a), IndexOf(b), from, to});
    return Answer(out);
  }
  bool FindRouteFromArea(zyn::NavRoute* out, const bfx::AreaHandle& a, const zyn::Vector3& from, const zyn::Vector3& to,
                         const bfx::AreaFilter&) override {
    routeAsks.push_back({"from-area", IndexOf(a), 0, from, to});
    return Answer(out);
  }
  bool FindRouteOnLayer(zyn::NavRoute* out, const zyn::Vector3& from, const zyn::Vector3& to, uint32_t,
                        const bfx::AreaFilter&) override {
    routeAsks.push_back({"layer", 0, 0, from, to});
    return Answer(out);
  }
  zyn::NavProbeAnswer Probe(const bfx::AreaHandle& area, const zyn::Vector3&, const zyn::Vector3& direction, float distance,
                            const bfx::AreaFilter&) override {
    ++probes;
    probeArea = IndexOf(area);
    probeDirection = direction;
    probeDistance = distance;
    return probe;
  }
  // Unless the test supplies a function, every point is clear and is its own answer. The result is
  // filled in even when it is not clear, and the return value repeats its flag.
  bool TestClearance(const zyn::Vector3& point, float radius, uint32_t, const bfx::AreaFilter&,
                     zyn::NavClearance* out) override {
    clearanceAsks.push_back({point, radius});
    *out = clearance ? clearance(point) : zyn::NavClearance{true, point, point};
    return out->clear;
  }
  bool NearestWall(const bfx::AreaHandle&, const zyn::Vector3& point, float radius, const bfx::AreaFilter&,
                   zyn::NavClearance* out) override {
    // Wall and clearance questions go into the same list, in the order they were asked, and use
    // the same function for their answers.
    clearanceAsks.push_back({point, radius});
    *out = clearance ? clearance(point) : zyn::NavClearance{true, point, point};
    return out->clear;
  }
  // Fails until the test supplies a function, unlike the mover's method of the same name, which
  // gives the point back.
  bool NearestNavigablePoint(const zyn::Vector3& point, uint32_t, float, zyn::Vector3* out) override {
    if (!nearestNavigable) return false;
    *out = nearestNavigable(point);
    return true;
  }
  zyn::NavVolume FindClosestVolume(const zyn::Vector3&, uint32_t mask) override {
    askedVolumeMask = mask;
    return {nearVolume};
  }
  // Only the volume that FindClosestVolume gives leads on to another. With a near volume of 2 and
  // an island volume of 4, asking from 2 gives 4 and asking from 3 gives -1.
  zyn::NavVolume FindClosestVolumeInIsland(const zyn::NavVolume& from, const zyn::Vector3&, uint32_t) override {
    return {from.id == nearVolume ? islandVolume : -1};
  }
  // A volume's id is its place in volumePoints. For -1 or an id past the end the point comes back
  // unchanged.
  zyn::Vector3 ClampToVolume(const zyn::NavVolume& volume, const zyn::Vector3& point) override {
    return volume.id >= 0 && static_cast<size_t>(volume.id) < volumePoints.size() ? volumePoints[volume.id] : point;
  }
  // All links share the same data. The extra flag lets a test have data without building a valid
  // link handle.
  bool GetLinkData(const bfx::ResourceHandle& link, zyn::NavLinkData* out) override {
    if (!link.IsValid() && !anyLinkHasData) return false;
    *out = linkData;
    return true;
  }
  std::unique_ptr<zyn::NavMover> CreateMover(const zyn::NavMoverSettings& settings, const zyn::Vector3& position,
                                             const bfx::AreaHandle& area) override {
    // Recorded before the refusal below, so a test can see the area even when no mover is made.
    moverAskedArea = IndexOf(area);
    if (!makeMovers) return nullptr;
    auto mover = std::make_unique<FakeMover>();
    mover->settings = settings;
    mover->position = position;
    mover->area = IndexOf(area);
    return mover;
  }

  std::unique_ptr<zyn::NavFlightMover> CreateFlightMover(const zyn::NavFlyerSettings& settings,
                                                         const zyn::Vector3& position, const zyn::Vector3& forward,
                                                         const zyn::Vector3& up) override {
    // Counted before the refusal, so attempts that got no flyer show as well.
    ++flyersAsked;
    if (!makeFlyers) return nullptr;
    auto flyer = std::make_unique<FakeFlightMover>();
    flyer->settings = settings;
    flyer->position = position;
    flyer->forward = forward;
    flyer->up = up;
    // This pointer does not own the flyer and may be used only while the one who received it keeps
    // it.
    lastFlyer = flyer.get();
    return flyer;
  }

  struct RouteAsk {
    const char* kind;
    uint32_t fromArea;
    uint32_t toArea;
    zyn::Vector3 from;
    zyn::Vector3 to;
  };
  struct ClearanceAsk {
    zyn::Vector3 point;
    float radius;
  };
  // The fields from here to anyLinkHasData are the test's to set, apart from lastFlyer and
  // flyersAsked. An empty function is allowed, and the method that would call it then has its own
  // default.
  std::function<uint32_t(const zyn::Vector3&)> areaAt;
  std::function<zyn::Vector3(uint32_t, const zyn::Vector3&)> closestPoint;
  std::function<zyn::NavClearance(const zyn::Vector3&)> clearance;
  std::function<zyn::Vector3(const zyn::Vector3&)> nearestNavigable;
  zyn::Vector3 normal = {0, 0, 1, 0};
  zyn::Vector3 centres[kAreas] = {};
  std::set<std::pair<uint32_t, uint32_t>> connected;
  bool straightWalk = true;
  // Routes fail until this is set, even when the route itself has been filled in.
  bool routeFound = false;
  zyn::NavRoute route;
  zyn::NavProbeAnswer probe;
  int32_t nearVolume = -1;
  int32_t islandVolume = -1;
  std::vector<zyn::Vector3> volumePoints;
  bool makeMovers = true;
  bool makeFlyers = true;
  int flyersAsked = 0;
  FakeFlightMover* lastFlyer = nullptr;  ///< the flyer made last (owned by its NPC)
  zyn::NavLinkData linkData;  ///< what every link's data reads
  bool anyLinkHasData = false;  ///< also for a handle naming no link

  // From here on are the records of what was asked. Counters and lists grow for the life of the
  // object, while the single values keep only the latest call.
  int areaQueries = 0;
  uint32_t askedLayer = 0;
  float askedRange = 0.0f;
  bfx::AreaFilter lastFilter;
  std::vector<RouteAsk> routeAsks;
  std::vector<ClearanceAsk> clearanceAsks;
  int probes = 0;
  uint32_t probeArea = 0;
  zyn::Vector3 probeDirection = {};
  float probeDistance = 0.0f;
  uint32_t askedVolumeMask = 0;
  uint32_t moverAskedArea = 0;

 private:
  // Without a route the caller's one is overwritten with an empty one, so nothing from an earlier
  // search can be mistaken for an answer.
  bool Answer(zyn::NavRoute* out) {
    *out = routeFound ? route : zyn::NavRoute{};
    return routeFound;
  }
  Area areas_[kAreas];
};

/// The area handles a fake mover gives name the areas of the navigation in force.
inline FakeNavigation*& CurrentFakeNavigation() {
  // The static in an inline function is one object for the whole program, so every test source
  // including this header sees the same pointer. It is returned by reference so that the scope
  // below can assign it.
  static FakeNavigation* current = nullptr;
  return current;
}

// Defined down here because it needs the complete FakeNavigation. With no fake in force the mover
// stands in no area.
inline void FakeMover::GetCurrentArea(bfx::AreaHandle* out) const {
  *out = CurrentFakeNavigation() != nullptr ? CurrentFakeNavigation()->Handle(area) : bfx::AreaHandle();
}

// The position changes at once, but the area under the mover does not. The up vector is not kept,
// and without a fake in force the area is recorded as 0.
inline void FakeMover::Teleport(const zyn::Vector3& at, const zyn::Vector3& f, const zyn::Vector3&, const zyn::Vector3& v,
                                const bfx::AreaHandle& handle) {
  ++teleports;
  position = teleportedTo = at;
  teleportForward = f;
  teleportVelocity = v;
  teleportArea = CurrentFakeNavigation() != nullptr ? CurrentFakeNavigation()->IndexOf(handle) : 0;
}

/// Installs the fake as the middleware and the navigation queries for a scope.
class UseFakeNavigation {
 public:
  // The two services and the pointer are set together, so that the handles of movers and those of
  // queries belong to the same object. Use one scope at a time: its end clears the pointer and
  // does not bring back an earlier fake.
  explicit UseFakeNavigation(FakeNavigation& nav)
      : middleware_(zyn::AIMiddlewareSlot(), nav), queries_(zyn::NavigationQueriesSlot(), nav) {
    CurrentFakeNavigation() = &nav;
  }
  // The body runs before the members are destroyed, so the pointer is cleared first and the two
  // services are released after it.
  ~UseFakeNavigation() { CurrentFakeNavigation() = nullptr; }

 private:
  zyn::ScopedService<zyn::AIMiddleware> middleware_;
  zyn::ScopedService<zyn::NavigationQueries> queries_;
};

}  // namespace test

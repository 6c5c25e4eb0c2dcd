// One scene for all three: 3000 polylines of 1 to 5 segments (segments up to 6 m) over a
// 1 km square, each segment's volume grown 0.7 m sideways, 1 m down and 2 m up, as markup
// volumes are. A frame moves a tenth of the markups by up to 1.5 m, then answers 200 sensor
// box queries (8 m boxes) and 200 segment clips (20 m segments). The figure to compare is the
// time per frame (argument 0; the moves cost the baselines only their box writes and the sweep
// its sort) and the queries' share alone (argument 1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/collision/broadphase/MarkupVolumeTree.h"
#include "engine/collision/geometry/VectorOps.h"

namespace {

// Times box queries and segment clips over moving markup volumes, using MarkupVolumeTree, a plain
// loop over all boxes, and a list sorted by x. Each benchmark builds its own Scene from the same
// seed, so all start from equal data and receive the same sequence of moves. A frame first calls
// MoveTenth, whose callback passes the new boxes to the structure under test, then brings that
// structure up to date, then queries it. A last benchmark times only how the tree takes in a large
// batch of moves.
constexpr int kMarkups = 3000;
constexpr int kMaxSegments = 5;
constexpr float kWorld = 1000.0f;
constexpr int kQueries = 200;
constexpr int kClips = 200;
constexpr float kSensorHalf = 4.0f;
constexpr float kClipLength = 20.0f;
constexpr float kMoveStep = 1.5f;

struct Segment {
  zyn::Vector3 a, b;
};

// The growth is uneven in z. A segment from (10, 10, 5) to (14, 8, 5) gives a box from (9.3, 7.3,
// 4) to (14.7, 10.7, 7).
zyn::Aabb SegmentVolume(const Segment& s) {
  zyn::Aabb box{};
  box.minimum = zyn::vec::Sub(zyn::vec::Min(s.a, s.b), zyn::vec::Make(0.7f, 0.7f, 1.0f));
  box.maximum = zyn::vec::Add(zyn::vec::Max(s.a, s.b), zyn::vec::Make(0.7f, 0.7f, 2.0f));
  return box;
}

struct Scene {
  std::vector<std::vector<Segment>> markups;
  std::vector<zyn::Aabb> sensors;
  std::vector<Segment> clips;
  // Used by the constructor and then by MoveTenth, so the moves carry on the same sequence. An
  // extra draw anywhere changes everything after it.
  std::mt19937 random{5};

  Scene() {
    std::uniform_real_distribution<float> place(0.0f, kWorld), step(-6.0f, 6.0f), height(0.0f, 30.0f);
    std::uniform_int_distribution<int> segments(1, kMaxSegments);
    int volumes = 0;
    for (int m = 0; m < kMarkups; ++m) {
      // Caps the total at 9000 volumes while keeping one for each markup still to come, so count
      // never falls below 1. With 8993 used at m = 2995, four markups follow and this one may have
      // at most 3.
      const int count = std::min(segments(random), 9000 - volumes - (kMarkups - m - 1));
      zyn::Vector3 p = zyn::vec::Make(place(random), place(random), height(random));
      std::vector<Segment> line;
      for (int s = 0; s < count; ++s) {
        const zyn::Vector3 q = zyn::vec::Add(p, zyn::vec::Make(step(random), step(random), 0.0f));
        line.push_back({p, q});
        // The next segment starts where this one ended, so a markup is a connected line.
        p = q;
      }
      volumes += count;
      markups.push_back(std::move(line));
    }
    for (int i = 0; i < kQueries; ++i) {
      const zyn::Vector3 c = zyn::vec::Make(place(random), place(random), height(random));
      sensors.push_back({zyn::vec::Sub(c, zyn::vec::Make(kSensorHalf, kSensorHalf, kSensorHalf)),
                         zyn::vec::Add(c, zyn::vec::Make(kSensorHalf, kSensorHalf, kSensorHalf))});
    }
    std::uniform_real_distribution<float> dir(-1.0f, 1.0f);
    for (int i = 0; i < kClips; ++i) {
      const zyn::Vector3 a = zyn::vec::Make(place(random), place(random), height(random));
      // Scaling z by 0.2 keeps most clips close to level, like the flat markups they are tested
      // against.
      const zyn::Vector3 d = zyn::vec::FastNormalized(zyn::vec::Make(dir(random), dir(random), dir(random) * 0.2f));
      clips.push_back({a, zyn::vec::Add(a, zyn::vec::Scale(d, kClipLength))});
    }
  }

  /// Moves every tenth markup (starting at `frame` % 10) and calls `moved` with each segment.
  template <typename Moved>
  void MoveTenth(int frame, Moved&& moved) {
    std::uniform_real_distribution<float> shift(-kMoveStep, kMoveStep);
    // Ten successive frames move each markup once. Frame 3 takes markups 3, 13, 23 and so on up to
    // 2993, 300 in all.
    for (int m = frame % 10; m < kMarkups; m += 10) {
      // One offset for the whole markup keeps its segments joined. Height does not change.
      const zyn::Vector3 d = zyn::vec::Make(shift(random), shift(random), 0.0f);
      for (size_t s = 0; s < markups[m].size(); ++s) {
        Segment& seg = markups[m][s];
        // Stored before the callback runs, so `moved` receives the new position.
        seg = {zyn::vec::Add(seg.a, d), zyn::vec::Add(seg.b, d)};
        moved(m, s, seg);
      }
    }
  }
};

// Runs the engine's own cast against a single box, so the baselines use its rule for where a
// segment enters. Callers take a negative result as a miss.
float ClipEntry(const Segment& clip, const zyn::Aabb& box) {
  zyn::TreeCastQuery probe{};
  probe.start = clip.a;
  probe.end = clip.b;
  return zyn::CastEntryFraction(probe, box, 1.0f);
}

// Collects the results of all the benchmarks so that the compiler cannot drop the queries. Its
// value is not reported.
uint64_t gSink = 0;

/// Argument 1 times the queries alone; 0 the whole frame with its moves.
bool QueriesOnly(const benchmark::State& state) { return state.range(0) != 0; }

// A clock that stands still: by its measure no time passes during an Update.
uint64_t TreeTimeBase() { return 0; }

void BM_MarkupTree(benchmark::State& state) {
  Scene scene;
  zyn::MarkupVolumeTree tree;
  tree.Create(zyn::MarkupVolumeTree::kDefaultVolumeCapacity, zyn::MarkupVolumeTree::kDefaultLinkCapacity);
  std::vector<std::vector<zyn::MarkupVolume*>> volumes(kMarkups);
  for (int m = 0; m < kMarkups; ++m) {
    for (size_t s = 0; s < scene.markups[m].size(); ++s) {
      // The id packs the segment index above bit 16 and the markup below it, which works while
      // there are fewer than 65536 markups. Segment 4 of markup 2999 gives 265143.
      zyn::MarkupVolume* v = tree.AddVolume(static_cast<uint32_t>((s << 16) | m), SegmentVolume(scene.markups[m][s]), 0);
      tree.SetRecordPairs(v, false);
      volumes[m].push_back(v);
    }
  }
  // Run once before timing, so that work left over from building the tree is not charged to the
  // first frame.
  tree.Update();
  std::vector<zyn::BroadPhaseItem*> found(1024);
  int frame = 0;
  for (auto _ : state) {
    // With argument 1 the moves and the Update still happen, only untimed, so the queries meet the
    // same kind of changing tree in both variants.
    if (QueriesOnly(state)) state.PauseTiming();
    // Moves are only queued here; the Update that follows has to come before the queries for them
    // to see the new boxes.
    scene.MoveTenth(frame++, [&](int m, size_t s, const Segment& seg) { tree.QueueMoved(volumes[m][s], SegmentVolume(seg)); });
    tree.Update();
    if (QueriesOnly(state)) state.ResumeTiming();
    for (const zyn::Aabb& sensor : scene.sensors) gSink += tree.QueryBox(sensor, found.data(), 1024, {}).count;
    for (const Segment& clip : scene.clips) {
      zyn::MarkupClipQuery query;
      query.start = clip.a;
      query.end = clip.b;
      gSink += tree.ClipSegment(&query) ? 1 : 0;
    }
  }
  state.counters["volumes"] = tree.TreeCount();
  benchmark::DoNotOptimize(gSink);
}
BENCHMARK(BM_MarkupTree)->Unit(benchmark::kMicrosecond)->ArgName("queriesOnly")->Arg(0)->Arg(1);

void BM_BruteForce(benchmark::State& state) {
  Scene scene;
  std::vector<zyn::Aabb> boxes;
  // Maps markup and segment to a slot in the flat box list, so a move overwrites one box in place.
  std::vector<std::vector<size_t>> index(kMarkups);
  for (int m = 0; m < kMarkups; ++m) {
    for (const Segment& seg : scene.markups[m]) {
      index[m].push_back(boxes.size());
      boxes.push_back(SegmentVolume(seg));
    }
  }
  int frame = 0;
  for (auto _ : state) {
    if (QueriesOnly(state)) state.PauseTiming();
    scene.MoveTenth(frame++, [&](int m, size_t s, const Segment& seg) { boxes[index[m][s]] = SegmentVolume(seg); });
    if (QueriesOnly(state)) state.ResumeTiming();
    for (const zyn::Aabb& sensor : scene.sensors) {
      for (const zyn::Aabb& box : boxes) gSink += box.Overlaps(sensor) ? 1 : 0;
    }
    for (const Segment& clip : scene.clips) {
      // Starts above the largest valid fraction, so a value of at most 1 at the end means that
      // some box was hit.
      float best = 2.0f;
      for (const zyn::Aabb& box : boxes) {
        const float t = ClipEntry(clip, box);
        if (t >= 0.0f && t < best) best = t;
      }
      gSink += best <= 1.0f ? 1 : 0;
    }
  }
  state.counters["volumes"] = static_cast<double>(boxes.size());
  benchmark::DoNotOptimize(gSink);
}
BENCHMARK(BM_BruteForce)->Unit(benchmark::kMicrosecond)->ArgName("queriesOnly")->Arg(0)->Arg(1);

/// Boxes sorted by their minimum x; a query scans from the first box that could reach it.
void BM_SortedSweep(benchmark::State& state) {
  Scene scene;
  struct Entry {
    zyn::Aabb box;
    uint32_t id;
  };
  std::vector<Entry> entries;
  // Refers to `boxes`, which keeps its order; `entries` is reordered by the sort and could not be
  // addressed this way.
  std::vector<std::vector<uint32_t>> index(kMarkups);
  std::vector<zyn::Aabb> boxes;
  for (int m = 0; m < kMarkups; ++m) {
    for (const Segment& seg : scene.markups[m]) {
      index[m].push_back(static_cast<uint32_t>(boxes.size()));
      boxes.push_back(SegmentVolume(seg));
    }
  }
  int frame = 0;
  auto byMinimum = [](const Entry& e, float x) { return e.box.minimum.x < x; };
  for (auto _ : state) {
    if (QueriesOnly(state)) state.PauseTiming();
    scene.MoveTenth(frame++, [&](int m, size_t s, const Segment& seg) { boxes[index[m][s]] = SegmentVolume(seg); });
    // Rebuilt each frame because moves change the sort key. clear() keeps the capacity, so later
    // frames do not allocate.
    entries.clear();
    // Needed by scan: a box starting more than `widest` before the range must end before the range
    // begins.
    float widest = 0.0f;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
      entries.push_back({boxes[i], i});
      widest = std::max(widest, boxes[i].maximum.x - boxes[i].minimum.x);
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.box.minimum.x < b.box.minimum.x; });
    // The rebuild and the sort count as moving costs, so they fall outside the time when only
    // queries are measured.
    if (QueriesOnly(state)) state.ResumeTiming();
    auto scan = [&](const zyn::Aabb& range, auto&& visit) {
      // With widest = 7.4 and a range starting at x = 100 the scan begins at 92.6; a box starting
      // at 92 ends by 99.4 at the latest. The loop stops at the first box that starts at or beyond
      // the range's end.
      auto it = std::lower_bound(entries.begin(), entries.end(), range.minimum.x - widest, byMinimum);
      for (; it != entries.end() && it->box.minimum.x < range.maximum.x; ++it) {
        if (it->box.Overlaps(range)) visit(it->box);
      }
    };
    for (const zyn::Aabb& sensor : scene.sensors) scan(sensor, [&](const zyn::Aabb&) { ++gSink; });
    for (const Segment& clip : scene.clips) {
      // The clip's bounding box picks the candidates, and the cast then decides. Candidates come
      // in order of x, not of distance, so all of them are checked for the smallest fraction.
      zyn::Aabb range{zyn::vec::Min(clip.a, clip.b), zyn::vec::Max(clip.a, clip.b)};
      float best = 2.0f;
      scan(range, [&](const zyn::Aabb& box) {
        const float t = ClipEntry(clip, box);
        if (t >= 0.0f && t < best) best = t;
      });
      gSink += best <= 1.0f ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(gSink);
}
BENCHMARK(BM_SortedSweep)->Unit(benchmark::kMicrosecond)->ArgName("queriesOnly")->Arg(0)->Arg(1);

/// 1000 volumes each moved out of its fat box, then one Update: the budget's worth of work.
void BM_Absorb1000Moves(benchmark::State& state) {
  Scene scene;
  zyn::MarkupVolumeTree tree;
  tree.Create(zyn::MarkupVolumeTree::kDefaultVolumeCapacity, zyn::MarkupVolumeTree::kDefaultLinkCapacity);
  std::vector<zyn::MarkupVolume*> all;
  for (int m = 0; m < kMarkups; ++m) {
    for (size_t s = 0; s < scene.markups[m].size(); ++s) {
      all.push_back(tree.AddVolume(static_cast<uint32_t>((s << 16) | m), SegmentVolume(scene.markups[m][s]), 0));
      tree.SetRecordPairs(all.back(), false);
    }
  }
  tree.Update();
  // Set after the first Update, so it governs the timed ones only.
  tree.SetClock(&TreeTimeBase);  // the whole queue, however long it takes
  const zyn::Vector3 jump = zyn::vec::Make(7.0f, 0.0f, 0.0f);
  int round = 0;
  for (auto _ : state) {
    // Alternating the sign, +7 then -7, keeps the volumes around their starting places however
    // many rounds are run.
    const zyn::Vector3 d = (round++ % 2 == 0) ? jump : zyn::vec::Neg(jump);
    for (size_t i = 0; i < 1000; ++i) {
      // Spreads the picks evenly over the list: with 9000 volumes it takes 0, 9, 18 up to 8991.
      // They are distinct because the 3000 markups give at least 3000 volumes.
      zyn::MarkupVolume* v = all[i * all.size() / 1000];
      tree.QueueMoved(v, {zyn::vec::Add(v->box.minimum, d), zyn::vec::Add(v->box.maximum, d)});
    }
    tree.Update();
  }
  benchmark::DoNotOptimize(tree.QueuedCount());
}
BENCHMARK(BM_Absorb1000Moves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

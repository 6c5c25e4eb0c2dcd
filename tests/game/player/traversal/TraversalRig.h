#pragma once
// The rig of the traversal search tests: a character at the origin facing -y, a scripted
// host in force, markups of several types (a two-segment ledge with a right-angle corner, a
// balance beam, a zipline, a pole), and candidates and contexts built on them.
//
//   test_traversal::TraversalRig rig;
//   zyn::Candidate c = rig.On(rig.ledge, 0.5f, 10.0f);
//   zyn::TraversalSearchContext ctx = rig.Context(request);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/traversal/search/SearchRecords.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"
#include "tests/support/MarkupFixtures.h"

namespace test_traversal {

class TraversalRig {
 public:
  TraversalRig() {
    for (zyn::Markup* m : {&ledge, &beam, &zipline, &pole}) m->segmentCount = m == &ledge ? 2 : 1;
  }

  /// A candidate at `parameter` on the markup, reached at `time` along the host's path.
  zyn::Candidate On(zyn::Markup& markup, float parameter, float time) {
    zyn::Candidate c;
    c.markup = &markup;
    c.segment = static_cast<int32_t>(parameter);
    c.parameter = parameter;
    c.point = markup.GetPointAt(parameter);
    markup.GetSegment(c.segment, &c.segmentStart, &c.segmentEnd);
    c.time = time;
    c.reachTime = time;
    c.trajectory = {Origin(), host.velocity, host.gravity, host.duration};
    return c;
  }
  /// The context the host's set-up gives for the request.
  zyn::TraversalSearchContext Context(const zyn::PredictionRequest* request) {
    zyn::TraversalSearchContext ctx;
    ctx.character = &character;
    ctx.request = request;
    host.SetupContext(ctx, *request, character);
    ctx.terms = request->terms;
    ctx.termCount = request->termCount;
    ctx.timeDivisor = request->timeDivisor;
    return ctx;
  }
  zyn::Vector3 Origin() const { return {character.position.x, character.position.y, character.position.z, 0.0f}; }

  ScriptedTraversalHost host;
  zyn::ScopedService<zyn::TraversalHost> use{zyn::TraversalHostSlot(), host};
  zyn::Instance character;
  // Type 1: along +x at y = 10, then a left turn along +y (a corner at (10, 10)).
  test::MarkupDataBlock ledgeData{{{0, 10, 5}, {10, 10, 5}, {10, 20, 5}}, 1};
  test::MarkupDataBlock beamData{{{-5, 20, 3}, {5, 20, 3}}, 15};
  test::MarkupDataBlock ziplineData{{{0, 30, 20}, {0, 60, 0}}, 7};
  test::MarkupDataBlock poleData{{{5, 0, 0}, {5, 0, 10}}, 4};
  zyn::Markup ledge = test::MarkupOver(ledgeData, 0);
  zyn::Markup beam = test::MarkupOver(beamData, 0);
  zyn::Markup zipline = test::MarkupOver(ziplineData, 0);
  zyn::Markup pole = test::MarkupOver(poleData, 0);
};

}  // namespace test_traversal

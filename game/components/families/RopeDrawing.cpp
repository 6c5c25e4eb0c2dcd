/*
 * Works out where a rope runs this frame from two instance handles and a hand segment. A slack
 * rope is drawn here piece by piece, while a taut one just gets its start point stored in the
 * RopeDrawing. That struct lives on between frames: it carries the sag through a pause and
 * remembers which alternative segments are out of use.
 */
#include "game/components/families/RopeDrawing.h"

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/neighbours/DrawingNeighbour.h"

namespace zyn {

namespace rope_drawing {

constexpr float kSagShare = 0.05f;

// The weights add up to 1 and the curve passes through all three points: p0 at t = 0, p1 at 0.5,
// p2 at 1. At 0.15 they are 0.595, 0.51 and -0.105.
Vector3 Along(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
  Vector3 point = p0;
  point.MulAssign((t - 1.0f) * (2.0f * t - 1.0f));
  Vector3 middle = p1;
  middle.MulAssign(-4.0f * t * (t - 1.0f));
  Vector3 end = p2;
  end.MulAssign(2.0f * t * (t - 0.5f));
  point += middle;
  point += end;
  return point;
}

void DrawSlack(RopeDrawing& drawing, const Vector3& start, const Vector3& end) {
  DrawingNeighbour& draw = GetDrawingNeighbour();
  Vector3 span = end;
  span.SubAssign(start);
  // While paused the last sag is kept, so the rope does not quiver in a frozen scene.
  if (!draw.Paused()) {
    const float m = kSagShare * span.Length();
    Random& random = GlobalRandom();
    drawing.sag = {random.NextFloatInRange(-m, m), random.NextFloatInRange(-m, m), random.NextFloatInRange(-m, m),
                   0.0f};
  }
  Vector3 control = start;
  control += end;
  control.MulAssign(0.5f);
  control += drawing.sag;
  Vector3 from = start;
  for (const float t : kSlackPieces) {
    const Vector3 to = Along(start, control, end, t);
    draw.DrawRopePiece(from, to);
    from = to;
  }
}

// The taut rope starts at the alternative hand segment that lies farther along the rope.
void ChooseTautStart(RopeDrawing& drawing, Instance* linked, const Vector3& end) {
  DrawingNeighbour& draw = GetDrawingNeighbour();
  const Vector3 first = drawing.start;
  Vector3 candidates[2];
  bool present[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    if (drawing.useAlternative[i] == 0) continue;
    present[i] = linked != nullptr && draw.SegmentPosition(*linked, drawing.alternativeSegments[i], candidates[i]);
    // Switched off for good as far as this code goes: later frames skip a segment that was not
    // found once.
    if (!present[i]) drawing.useAlternative[i] = 0;
  }
  if (present[0]) drawing.start = candidates[0];
  if (present[1]) drawing.start = candidates[1];
  if (!present[0] || !present[1]) return;
  Vector3 d = end;
  d.SubAssign(first);
  d.NormalizeOrZero();
  Vector3 a = candidates[0];
  a.SubAssign(first);
  Vector3 b = candidates[1];
  b.SubAssign(first);
  const float along0 = Dot3(a, d);
  const float along1 = Dot3(b, d);
  // Squares drop the sign of the distance along the rope. With 0.4 and 0.3, 0.09 < 0.16 picks the
  // first; a tie picks the second.
  drawing.start = along1 * along1 < along0 * along0 ? candidates[0] : candidates[1];
}

}  // namespace rope_drawing

void DrawRope(RopeDrawing& drawing) {
  if ((drawing.flags & RopeDrawing::kOn) == 0) return;
  Instance* holder = GetInstance(drawing.holder);
  Instance* anchor = GetInstance(drawing.anchor);
  if (holder == nullptr || anchor == nullptr) return;
  DrawingNeighbour& draw = GetDrawingNeighbour();
  Instance* linked = holder;
  Vector3 start = holder->position;
  draw.SegmentPosition(*linked, drawing.handSegment, start);
  drawing.start = start;
  // An anchor on its way out shrinks the rope to a point at the hand.
  const Vector3 end = QueuedForRemoval(*anchor) ? start : anchor->position;
  if ((drawing.flags & RopeDrawing::kSlack) != 0) {
    rope_drawing::DrawSlack(drawing, start, end);
  } else {
    rope_drawing::ChooseTautStart(drawing, linked, end);
  }
}

}  // namespace zyn

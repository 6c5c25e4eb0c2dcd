/*
 * Flies a mover along an arc that is fixed when the jump starts. StartJump derives the duration,
 * launch speed and constant acceleration from the two poses; Update then integrates velocity into
 * position while the orientation runs through two blends, so the mover already travels while it
 * turns. StartJump leaves position, elapsed time and phase alone: a new jumper has them from its
 * construction, and ResumeJump resets time and phase itself.
 */
#include "bfx/mover/motions/JumperImpl.h"

#include <new>

#include "bfx/mover/motion/MotionState.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/navigator/links/LinkReservation.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// The launch speed is this many jump speeds times the arc fraction.
constexpr float kLaunchPerArc = 4.0f;
// A pose whose up row points further down than this is upside down.
constexpr float kDownwardUp = -0.1f;
// A jump of no length still takes this long.
constexpr float kShortestJump = 0.001f;
// The turn toward the jump lasts at most this long, and at most half the jump.
constexpr float kLongestTurn = 0.25f;
// Each step integrates the arc in this many equal parts.
constexpr int kArcSubsteps = 10;
// The jumper's reservation is owned by a jumper.
constexpr int32_t kJumperOwner = 1;
// A link landing, as the mover's corners name it.
constexpr int32_t kLandingCorner = 2;

Vec3 JumpRow(const Matrix4& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

}  // namespace

JumperImpl::JumperImpl(const Matrix4& transform, MotionState* state)
    : tune_(&state->tune->m_jumpTune),
      motion_(state),
      blendFrom_(QuatFromMatrix(transform)),
      blendTo_(blendFrom_),
      landingOrientation_(blendFrom_),
      position_(TranslationOf(transform)),
      orientation_(blendFrom_) {}

JumperImpl::~JumperImpl() { delete reservation_; }

// Custom is tested first because SetCustom raises the waiting flag too.
const char* JumperImpl::GetName() const {
  if (custom_) return "Jumping: custom";
  return waiting_ ? "Jumping: isWaiting" : "Jumping: DEFAULT";
}

float JumperImpl::JumpSpeedNow() const { return motion_->speedScale * tune_->m_jumpSpeed; }

void JumperImpl::StartJump(const Matrix4& takeOff, const Matrix4& landing, bool waiting, const ResourceHandle& link,
                           const AreaHandle& landingArea, const float* speed) {
  link_ = link;
  landingArea_ = landingArea;
  orientation_ = QuatFromMatrix(takeOff);
  landingOrientation_ = QuatFromMatrix(landing);
  landingPosition_ = TranslationOf(landing);
  speed_ = speed != nullptr ? *speed : JumpSpeedNow();
  nominalSpeed_ = JumpSpeedNow();

  const Vec3 d = landingPosition_ - TranslationOf(takeOff);
  const float length = Vec3Length(d);
  Vec3 straight{0.0f, 0.0f, 0.0f};
  if (speed_ > kEpsilon && length > kEpsilon) {
    duration_ = length / speed_;
    straight = d * (1.0f / duration_);
  } else {
    // Without usable speed the duration is practically endless, so the jump does not land by
    // itself.
    duration_ = speed_ > kEpsilon ? kShortestJump : kMaxFloat;
  }
  Vec3 up;
  GetUpVector(&up);
  // The arc peaks at launch * duration / 4, which is the arc fraction times the length: length 6
  // at speed 3 with fraction 0.25 gives duration 2, launch 3, acceleration -3 and a peak of 1.5.
  float launch = tune_->m_arcFraction * kLaunchPerArc * speed_;
  // Leaving an upside-down pose, the capped launch gives the starting velocity no upward part;
  // arriving at one, the cap on the next line keeps the final velocity from pointing down.
  if (Dot(JumpRow(takeOff, 2), up) < kDownwardUp) launch = MinFloat(launch, -Dot(straight, up));
  if (Dot(JumpRow(landing, 2), up) < kDownwardUp) launch = MinFloat(launch, Dot(straight, up));
  verticalAcceleration_ = -2.0f * launch / duration_;
  velocity_ = straight + up * launch;
  turnTime_ = MinFloat(duration_ * 0.5f, kLongestTurn);
  flightTime_ = duration_ - turnTime_;

  const Vec3 takeOffUp = JumpRow(takeOff, 2);
  // The turn keeps the take-off's up row and heads along the part of d square to it: up (0,0,1)
  // and d (3,0,4) give side (0,1,0) and forward (1,0,0), so a climb adds no pitch.
  const Vec3 side = Vec3Normalize(Cross(takeOffUp, d));
  const Vec3 forward = Cross(side, takeOffUp);
  blendFrom_ = orientation_;
  blendTo_ = QuatFromMatrix(MatrixFromAxes(forward, side, takeOffUp, Vec3{}));
  waiting_ = waiting;
  if (reservation_ == nullptr) {
    if (void* memory = AllocFromSystem(sizeof(LinkReservation), kCategoryNavigator)) {
      reservation_ = ::new (memory) LinkReservation(link_, kJumperOwner);
    }
  }
}

void JumperImpl::Update(float dt) {
  // A speed scale changed in flight leaves the arc's shape alone and stretches time instead:
  // doubling the scale turns a step of 0.1 into 0.2.
  if (nominalSpeed_ > kEpsilon) dt *= JumpSpeedNow() / nominalSpeed_;
  if (waiting_) return;
  if (skipFirstUpdate_) {
    skipFirstUpdate_ = false;
    return;
  }
  if (phase_ == kLanded) return;
  elapsed_ += dt;
  if (phase_ == kTurning) {
    orientation_ = Slerp(blendFrom_, blendTo_).At(elapsed_ / turnTime_);
    motion_->facing.ZeroAngularSpeed();
    if (elapsed_ > turnTime_) {
      blendFrom_ = orientation_;
      blendTo_ = landingOrientation_;
      phase_ = kFlying;
    }
  } else {
    orientation_ = Slerp(blendFrom_, blendTo_).At((elapsed_ - turnTime_) / flightTime_);
    if (elapsed_ > duration_) {
      phase_ = kLanded;
      // Cuts the step back to the landing moment: with duration 1.0, a step of 0.1 from 0.95
      // integrates just 0.05.
      dt -= elapsed_ - duration_;
    }
  }
  Vec3 up;
  GetUpVector(&up);
  const float h = dt / static_cast<float>(kArcSubsteps);
  for (int i = 0; i < kArcSubsteps; ++i) {
    velocity_ = velocity_ + up * (verticalAcceleration_ * h);
    position_ = position_ + velocity_ * h;
  }
}

void JumperImpl::ResumeJump(const Vec3* velocity) {
  const Matrix4 here = GetTransform();
  const Matrix4 landing = MatrixFromQuatPosition(landingOrientation_, landingPosition_);
  SetCustom(false);
  // Copies, because StartJump takes these by reference and assigns the same members.
  const ResourceHandle link = link_;
  const AreaHandle area = landingArea_;
  const float speed = velocity != nullptr ? Vec3Length(*velocity) : 0.0f;
  StartJump(here, landing, false, link, area, velocity != nullptr ? &speed : nullptr);
  elapsed_ = 0.0f;
  phase_ = kTurning;
  skipFirstUpdate_ = false;
}

int32_t JumperImpl::GetLandingWaypoint(int32_t max, WalkerCorner* out) const {
  if (max < 1) return 0;
  *out = WalkerCorner{};
  out->point = landingPosition_;
  out->goal = 0;
  out->type = kLandingCorner;
  out->first = landingArea_;
  return 1;
}

}  // namespace bfx

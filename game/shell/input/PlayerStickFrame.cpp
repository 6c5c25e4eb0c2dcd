#include "game/shell/input/PlayerStickFrame.h"

#include "platform/processor/PortableMath.h"
#include "game/shell/input/PlayerInput.h"

namespace zyn {

namespace player_stick_frame {

void Store(PlayerInput& input, const Vector3& a, const Vector3& b, const Vector3& c) {
  const float first[4] = {a.x, a.y, a.z, 0.0f};
  const float second[4] = {b.x, b.y, b.z, 0.0f};
  const float third[4] = {c.x, c.y, c.z, 0.0f};
  input.SetViewBasis(first, second, third);
}

}  // namespace player_stick_frame

void SetCameraView(PlayerInput& input, float cameraYaw, const Vector3& cameraPosition) {
  // A camera of heading h looks along (-sin h, cos h) with its right at (cos h, sin h): the
  // stick pulled back (the view's first row) goes towards the camera.
  const float s = Sin(cameraYaw), c = Cos(cameraYaw);
  float(*m)[4] = input.GetViewMatrix();
  const float rows[4][4] = {{s, -c, 0.0f, 0.0f},
                            {c, s, 0.0f, 0.0f},
                            {0.0f, 0.0f, 1.0f, 0.0f},
                            {cameraPosition.x, cameraPosition.y, cameraPosition.z, 1.0f}};
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) m[r][k] = rows[r][k];
}

void SetCameraScreen(PlayerInput& input, const Matrix& cameraWorld) {
  // The view matrix's rows are the stick pulled back, then pushed right: the screen's down and
  // the camera's right.
  constexpr int kRightRow = 0, kScreenDownRow = 1;
  input.SetScreenAxes(cameraWorld.m[kScreenDownRow], cameraWorld.m[kRightRow]);
}

void StickFrameHolder::Give(PlayerInput& input, const Vector3& up, const Vector3& right, const Vector3& forward) {
  player_stick_frame::Store(input, up, right, forward);
  given_ = true;
  renewed_ = true;
}

void StickFrameHolder::GiveOnScreen(PlayerInput& input, const Vector3& up, const Vector3& right,
                                    const Vector3& forward) {
  Give(input, up, right, forward);
  input.SetViewBasisOnScreen(true);
}

void StickFrameHolder::GiveControlAxes(PlayerInput& input, const Vector3& first, const Vector3& second) {
  player_stick_frame::Store(input, first, second, Vector3{});
  given_ = false;
  renewed_ = false;
}

void StickFrameHolder::BeforeRead(PlayerInput& input) {
  if (given_ && !renewed_) {
    player_stick_frame::Store(input, Vector3{}, Vector3{}, Vector3{});
    given_ = false;
  }
  renewed_ = false;
}

StickFrameHolder& StickFrameOf(int device) {
  static StickFrameHolder holders[kStickFrameDevices];
  return holders[device >= 0 && device < kStickFrameDevices ? device : 0];
}

}  // namespace zyn

# Shared by run.sh, test.sh and the scripts: installs what is missing and configures/builds a tree.
set -euo pipefail

VALLORN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VALLORN_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  zlib1g-dev libjpeg62-turbo-dev libssl-dev libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libmimalloc-dev libeigen3-dev libtbb-dev libbullet-dev liblua5.4-dev lld
  libmpg123-dev
  libboost-graph-dev rapidjson-dev libcurl4-openssl-dev
  libenet-dev
)

# clang: the compile-alone check (test.sh) and the fuzz targets (scripts/fuzz-all.sh), whose
# libFuzzer runtime comes with compiler-rt.
VALLORN_CLANG_PACKAGES=(clang libclang-rt-14-dev)

# install_dependencies [package...]: the build's packages and any named here.
install_dependencies() {
  local missing=()
  for package in "${VALLORN_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
      || missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# build_tree DIR [cmake options...]: configures once, then builds with Ninja (only the
# target VALLORN_BUILD_TARGET when set; without the tests when VALLORN_BUILD_TESTS=OFF;
# VALLORN_JOBS compile jobs at once, default one per processor).
build_tree() {
  local dir=$1; shift
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vallorn-ccache}
  # Paths inside the clone are hashed relative to it, so another clone of the same commit
  # (CI's) reuses what this one compiled. Depend mode keys a result by the compiler's own
  # list of the included files instead of preprocessing every unit once more: a cold cache
  # costs no more than no cache (a header compiled alone costs half again as much otherwise).
  export CCACHE_BASEDIR=$VALLORN_ROOT CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S "$VALLORN_ROOT" -B "$dir" -G Ninja \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -DVALLORN_WERROR=$werror -DVALLORN_BUILD_TESTS=${VALLORN_BUILD_TESTS:-ON} "$@" >/dev/null
  cmake --build "$dir" --parallel "${VALLORN_JOBS:-$(nproc)}" ${VALLORN_BUILD_TARGET:+--target "$VALLORN_BUILD_TARGET"}
}

# The optimised program and its packed data, in build/release: ./run.sh builds it so, and CI
# builds the same tree the same way and runs its main job, so CI fails whenever a
# newcomer's first command would. Unity batches of 64 files, as the test trees: CI's
# compile-alone check (scripts/check-compile-alone.py) still compiles each file on its own.
build_release_tree() {
  VALLORN_BUILD_TESTS=OFF VALLORN_BUILD_TARGET=vallorn build_tree "$VALLORN_ROOT/build/release" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON
}

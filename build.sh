#!/usr/bin/env bash
# One entry point for developers and CI:
#   ./build.sh run        install what is missing, build, start Quillon
#   ./build.sh test       install what is missing, check the formatting, build (warnings are errors), run every test
#   ./build.sh sanitize   the tests again, built with AddressSanitizer + UBSan
#   ./build.sh fuzz [SECONDS]  the libFuzzer targets (clang, build-fuzz), each over its seeds
#                         and then SECONDS (default 60) of fuzzing; further arguments name targets
#   ./build.sh build      build only
#   ./build.sh install    build, then install into PREFIX (default /usr/local; DESTDIR honoured)
#   ./build.sh package    build, then the Debian package build/package/quillon_VERSION_ARCH.deb
# Idempotent: packages are installed only when missing, builds are incremental.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools
  libtag1-dev libexiv2-dev libturbojpeg0-dev libjpeg62-turbo-dev libgif-dev libimagequant-dev
  libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 xvfb xauth
  desktop-file-utils appstream groff-base clang-format
)

install_deps() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ccache shares objects between work trees of the same repository.
export CCACHE_BASEDIR="$(dirname "$ROOT")"
export CCACHE_NOHASHDIR=1
JOBS=${JOBS:-$(nproc)}

build() { # dir extra-cmake-args...
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ] || [ $# -gt 0 ]; then
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$JOBS"
}

# The sources follow .clang-format; tables that are laid out by hand fence themselves
# with "// clang-format off".
check_format() {
  find src tests bench dist fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror || {
    echo "Formatting differs from .clang-format: run clang-format -i on the files above." >&2
    return 1
  }
}

run_tests() { # dir
  ctest --test-dir "$1" --output-on-failure -j "$JOBS" --timeout 600
}

cmd=${1:-test}
case "$cmd" in
  run)
    install_deps
    build build
    shift || true
    exec "$ROOT/build/quillon" "$@"
    ;;
  build)
    install_deps
    build build
    ;;
  test)
    install_deps
    check_format
    build build -DQUILLON_WERROR=ON
    run_tests build
    ;;
  fuzz)
    PACKAGES+=(clang-14 libfuzzer-14-dev)
    install_deps
    # Only the core libraries the targets link are built (no windows, no tests).
    cmake -S . -B build-fuzz -G Ninja -DQUILLON_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
    cmake --build build-fuzz -j "$JOBS" --target fuzz_targets
    shift || true
    exec "$ROOT/fuzz/run.sh" build-fuzz "${1:-60}" "${@:2}"
    ;;
  sanitize)
    install_deps
    build build-asan -DQUILLON_SANITIZE=ON -DQUILLON_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DQUILLON_WERROR=ON
    run_tests build-asan
    ;;
  install)
    install_deps
    build build
    cmake --install build --prefix "${PREFIX:-/usr/local}"
    ;;
  package)
    PACKAGES+=(dpkg-dev file)  # dpkg-shlibdeps finds the package's dependencies
    install_deps
    build build
    (cd build && cpack -G DEB)
    ;;
  *)
    echo "usage: $0 run|test|sanitize|fuzz|build|install|package" >&2
    exit 2
    ;;
esac

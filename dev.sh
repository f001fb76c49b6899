#!/usr/bin/env bash
# zerl developer entry point.
#   ./dev.sh example   set up, build and run examples/hello.zl
#   ./dev.sh test      set up, build and run every test
#   ./dev.sh build     build only (BUILD_TYPE=Debug SANITIZE=1 for ASan/UBSan)
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-Release}
SANITIZE=${SANITIZE:-0}

setup() { bash scripts/setup.sh; }
build() {
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DZERL_SANITIZE="$SANITIZE" >/dev/null
  cmake --build "$BUILD_DIR" -j"$(nproc)"
}
case "${1:-}" in
  example) setup; build; "$BUILD_DIR/zerl/zerl" examples/hello.zl ;;
  test)    setup; build; ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" ;;
  build)   build ;;
  setup)   setup ;;
  *) echo "usage: $0 example|test|build|setup" >&2; exit 2 ;;
esac

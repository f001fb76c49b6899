#!/usr/bin/env bash
# Times each benchmark under zerl and, where installed, compiled Go and yaegi; prints ratios.
#   bench/run.sh [zerl-binary]     (default: build/zerl/zerl)
set -euo pipefail
cd "$(dirname "$0")"
ZERL=${1:-../build/zerl/zerl}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

seconds() {  # runs "$@" (output to $TMP/out), prints elapsed seconds
  local s e
  s=$(date +%s.%N)
  "$@" >"$TMP/out" 2>&1 || { echo "failed: $*" >&2; head -5 "$TMP/out" >&2; }
  e=$(date +%s.%N)
  printf "%.3f" "$(echo "$e - $s" | bc)"
}

printf "%-10s %9s %9s %9s %9s %9s\n" bench zerl go zerl/go yaegi yaegi/go
for f in fib loop slices maps strings structs sort pingpong workers sprintf json regexp wordcount; do
  z=$(seconds "$ZERL" "$f.go")
  cp "$TMP/out" "$TMP/zerl.out"
  g="-"; r="-"; y="-"; ry="-"
  if command -v go >/dev/null; then
    cp "$f.go" "$TMP/main.go"
    (cd "$TMP" && go build -o "$TMP/bin" main.go)
    g=$(seconds "$TMP/bin")
    r=$(echo "scale=1; $z / $g" | bc)
    cmp -s "$TMP/out" "$TMP/zerl.out" || echo "$f: zerl's output differs from Go's" >&2
  fi
  if command -v yaegi >/dev/null; then
    y=$(seconds yaegi run "$f.go")
    cmp -s "$TMP/out" "$TMP/zerl.out" || echo "$f: yaegi's output differs" >&2
    [ "$g" != "-" ] && ry=$(echo "scale=1; $y / $g" | bc)
  fi
  printf "%-10s %9s %9s %9s %9s %9s\n" "$f" "$z" "$g" "$r" "$y" "$ry"
done

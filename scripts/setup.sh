#!/usr/bin/env bash
# Installs, idempotently, every Debian package that building and testing zerl needs.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libgmp-dev libgc-dev libre2-dev libssl-dev libcurl4-openssl-dev
  clang libclang-rt-14-dev
  golang-1.19-src
  openssl tzdata xclip xvfb
  libsqlite3-dev libmariadb-dev mariadb-server freetds-dev
  zlib1g-dev libssh-dev openssh-server
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

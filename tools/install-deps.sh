#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Uses sudo when not run as root. Safe to run again and again.
set -euo pipefail

packages=(
  cmake make g++ pkg-config git
  libtinyxml-dev libcurl4-openssl-dev zlib1g-dev libminizip-dev rapidjson-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-wqy-microhei fontconfig
  libfontconfig-dev
  libssl-dev libasio-dev libcpp-httplib-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless clang libclang-rt-14-dev
  sox libsox-fmt-base espeak-ng
  xvfb
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

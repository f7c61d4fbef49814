#!/usr/bin/env bash
# Installs from Debian the packages the build needs, when any is missing.
set -euo pipefail
packages=(cmake ninja-build g++ libsdl2-dev libwxgtk3.2-dev libgtest-dev libbenchmark-dev xvfb xauth console-setup-linux)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

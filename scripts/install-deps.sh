#!/usr/bin/env bash
# Installs from Debian the packages the build, the tests and the programs need,
# when any of them is missing. Runs as root (CI, containers) or through sudo.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libwxgtk3.2-dev libgtest-dev libbenchmark-dev xvfb xauth
  libxtst-dev # the tests on a virtual display press keys as a person does
  zenity      # kadmi-lite's file chooser
  console-setup-linux) # its console font becomes the debugger's font at build time
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

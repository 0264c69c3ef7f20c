#!/usr/bin/env bash
# Installs every system package the build, the run and the tests need (Debian 12, as root or
# with sudo). Idempotent and quiet when everything is there.
set -euo pipefail

packages=(
    build-essential g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev libgl-dev
    qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    lrzsz srecord binutils
    ca-certificates openssl libssl3
    iproute2
    clang libclang-rt-14-dev
    xvfb xauth locales
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Polish locale (comma decimals): the program's numbers must not follow the process locale,
# and the tests check that under it.
locale -a 2>/dev/null | grep -qix 'pl_PL.utf8' || "${sudo_cmd[@]}" localedef -i pl_PL -f UTF-8 pl_PL.UTF-8

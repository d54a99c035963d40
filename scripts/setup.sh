#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and any named on its
# command line (scripts/fuzz.sh names clang's); skips what is present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libgl-dev libgl1-mesa-dri
  libopenal-dev libogg-dev libvorbis-dev libsndfile1-dev
  liblua5.1-0-dev libstb-dev libfreetype-dev fonts-dejavu-core fonts-liberation
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xfonts-base xdg-utils
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Run this script as root (or install them with apt-get) and try again." >&2
  exit 1
fi

# Another package installation (an upgrade at boot, another terminal) may hold apt's locks: the
# script waits for them this long, then gives up.
lock_seconds=300
lock_files=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/cache/apt/archives/lock /var/lib/apt/lists/lock)

# "/var/lib/dpkg/lock-frontend, held by process 2937 (apt-get)" for the first of apt's locks that
# a process holds; nothing when none is held.
lock_holder() {
  lslocks -r -n -o PID,COMMAND,PATH 2>/dev/null |
    awk -v files=" ${lock_files[*]} " 'index(files, " " $NF " ") { print $NF ", held by process " $1 " (" $2 ")"; exit }'
}

# apt-get, once apt's locks are free; it has a wait of its own (DPkg::Lock::Timeout) for the
# package database's locks only, not for the package lists' lock that an update takes.
apt_get() {
  local deadline=$((SECONDS + lock_seconds)) holder said=
  while holder=$(lock_holder) && [ -n "$holder" ] && [ $SECONDS -lt $deadline ]; do
    if [ -z "$said" ]; then
      echo "Waiting up to $((lock_seconds / 60)) minutes for another package installation to finish: $holder."
      said=1
    fi
    sleep 2
  done
  [ -z "$holder" ] || return 1
  apt-get -q -o DPkg::Lock::Timeout=$lock_seconds "$@"
}

# What apt-get could not do, and why when another installation holds the lock.
failed() {
  local holder
  holder=$(lock_holder)
  if [ -n "$holder" ]; then
    echo "Another package installation still holds apt's lock: $holder." >&2
    echo "Let it finish, then run this script again." >&2
  else
    echo "apt-get could not $1 (its message is above)." >&2
  fi
  exit 1
}

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update || failed "update the package lists"
apt_get install -y --no-install-recommends "${missing[@]}" || failed "install ${missing[*]}"

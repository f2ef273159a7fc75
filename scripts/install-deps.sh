#!/usr/bin/env bash
# Installs the Debian packages the project needs for a goal, and only what is missing:
# when everything is present no apt command runs at all.
#   scripts/install-deps.sh [build|package|test]
#     build    the program's build, and what it needs to run and look right (make run,
#              make install)
#     package  build, and the tools that make the Debian package (make package)
#     test     everything: the tests, benchmarks, fuzzers and desktop tier too (make test;
#              the default)
set -euo pipefail

goal=${1:-test}

BUILD=(
  # build
  g++ cmake ninja-build ccache pkg-config make
  # Qt 6 (platform layer)
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  # the X server's key map (the Esc poll of long drawings)
  libxcb1-dev
  # the sans face of the program's look (gauges, remarks, dialogs)
  fonts-dejavu-core
  # Japanese glyphs (FFT title, channel comments)
  fonts-ipafont-gothic
  # faces of the sizes of those that the program's fonts name (Times New Roman, Arial, Courier)
  fonts-liberation2 fonts-urw-base35
  # make install: the desktop database that the installed entry joins
  desktop-file-utils
)
PACKAGE=(
  # the package's shared-library dependencies (dpkg-shlibdeps, and file to find the programs)
  dpkg-dev file
)
TEST=(
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # independent readers used by the tests
  python3 python3-nmea2 python3-numpy python3-pil libxml2-utils poppler-utils emf2svg
  # the install tier: the desktop entry's checker, the file-type and desktop databases, and
  # the file type as gio and as xdg-utils outside a desktop (mimetype) name it
  shared-mime-info libglib2.0-bin xdg-utils libfile-mimeinfo-perl
  # fuzzing (libFuzzer with AddressSanitizer)
  clang libclang-rt-14-dev
  # the desktop tier: an X server, a window manager and the X clients that drive them
  xvfb openbox xdotool x11-utils
)

case $goal in
build) PACKAGES=("${BUILD[@]}") ;;
package) PACKAGES=("${BUILD[@]}" "${PACKAGE[@]}") ;;
test) PACKAGES=("${BUILD[@]}" "${PACKAGE[@]}" "${TEST[@]}") ;;
*)
  echo "usage: $0 [build|package|test]" >&2
  exit 2
  ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

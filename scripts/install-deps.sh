#!/usr/bin/env bash
# Installs the Debian packages the project needs for a goal, and only what is missing:
# when everything is present no apt command runs at all. Packages are named as every
# supported release names them; an entry "NAME?FILE" stands for a file that some releases
# ship in a package of its own: it is missing while no installed package holds FILE, and is
# then installed as NAME where the release has NAME (elsewhere a package already in the list
# brings FILE).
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
  # Qt's SVG icon engine and image reader, which draw the pictures of the buttons and menus:
  # a package of their own where the release splits them from the SVG library
  'qt6-svg-plugins?qt6/plugins/iconengines/libqsvgicon.so'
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
  # fuzzing (libFuzzer with AddressSanitizer): the default clang and its run-time libraries
  clang libclang-rt-dev
  # the desktop tier: an X server, a window manager and the X clients that drive them
  xvfb openbox xdotool x11-utils
  # a FAT volume through FUSE (its driver changes no mode), where the release has the driver
  dosfstools fusefat?bin/fusefat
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
optional=()
for p in "${PACKAGES[@]}"; do
  if [[ $p == *\?* ]]; then
    # dpkg-query -S finds the file whichever package installed it.
    dpkg-query -S "*/${p#*\?}" >/dev/null 2>&1 || optional+=("${p%%\?*}")
  elif ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
for p in "${optional[@]}"; do
  if apt-cache show "$p" >/dev/null 2>&1; then missing+=("$p"); fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

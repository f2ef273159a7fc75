#!/usr/bin/env bash
# InstallTest.sh PART BUILD_DIR WRITE_FAMILIES
# The program as a user gets it: installed from the build tree into a scratch folder, with
# no source or build tree in reach at run time.
#   files    the installed files; the desktop entry passes the validator; the desktop
#            (gio, and xdg-mime outside a desktop environment) names our file type for a
#            file of every family under each extension it uses, and leaves sound .wav files
#            and RealMedia .rms files to their own types
#   open     under an X server: opening a recording from the desktop starts the program;
#            a second start from the command line, and two recordings opened together from
#            the desktop, hand their files to the running one
#   package  the Debian package holds the same files, states its dependencies, and the
#            program unpacked from it runs
set -u
part=$1 build=$(cd "$2" && pwd) write_families=$3

fails=0 checks=0
check() { # check WHAT COMMAND...: one check, reported when it fails
  local what=$1
  shift
  checks=$((checks + 1))
  # Said before it runs: a part that CTest ends for its time shows which step it was in.
  echo "-- $what"
  if ! "$@"; then
    echo "FAILED: $what"
    fails=$((fails + 1))
  fi
}
same() { [ "$1" = "$2" ] || { echo "  got:      $1"; echo "  expected: $2"; false; }; }
finish() {
  echo "$((checks - fails)) passed, $fails failed"
  [ "$fails" -eq 0 ]
  exit
}

# A short scratch folder: the program's local socket path must stay short.
tmp=$(mktemp -d /tmp/lm-install-XXXXXX)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$tmp"
}
trap cleanup EXIT

source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
root=$tmp/root
prefix=$root/usr
files=$tmp/files
mkdir -p "$files" "$tmp/runtime" "$tmp/config" "$tmp/home/.local/share"
chmod 700 "$tmp/runtime"

# Everything the program or a desktop tool looks at goes to the scratch folder.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/runtime
export XDG_DATA_HOME=$tmp/home/.local/share
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset QT_QPA_PLATFORM XDG_CURRENT_DESKTOP DISPLAY WAYLAND_DISPLAY

install_into() { # install_into ROOT: the build tree installed under ROOT/usr
  DESTDIR=$1 cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log"; false; }
}

# The desktop databases of the installed tree, searched before the system's own.
use_installed_desktop() {
  update-mime-database "$prefix/share/mime" &&
    update-desktop-database -q "$prefix/share/applications" &&
    export XDG_DATA_DIRS=$prefix/share:/usr/share
}

content_type() { gio info -a standard::content-type "$1" 2>&1 | sed -n 's/^ *standard::content-type: //p'; }
# The type xdg-utils names with no desktop environment: its generic method asks `mimetype`.
xdg_type() {
  env -u XDG_CURRENT_DESKTOP -u XDG_SESSION_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION \
    -u GNOME_DESKTOP_SESSION_ID -u MATE_DESKTOP_SESSION_ID xdg-mime query filetype "$1" 2>&1
}

# A type under the name the system's database gives it: releases rename types and keep the
# old names as aliases (a .wav is audio/x-wav on one, audio/vnd.wave on the next).
canonical() {
  awk -v t="$1" '$1 == t { print $2; found = 1; exit } END { if (!found) print t }' \
    /usr/share/mime/aliases 2>/dev/null || echo "$1"
}

# The settings file the program writes when it ends.
profile() { cat "$tmp/config/Tavro Corporation/5849 Lumetra English.conf" 2>/dev/null; }
recent() { profile | sed -n "s/^File$1=//p"; }

# The program's listening socket in the runtime folder, once it is there.
wait_for_instance() {
  local i f
  for ((i = 0; i < 200; i++)); do
    for f in "$tmp/runtime"/LmtrMainFrameWndClass-*; do
      [ -S "$f" ] && return 0
    done
    sleep 0.1
  done
  false
}

# The processes whose command line names PATH (the desktop starts the program, not us). One
# grep over every command line, since a fork per process is too slow on a busy machine; the
# path comes from a file so that grep's own command line does not name it.
processes_with() {
  grep -lzxF -f <(printf '%s\n' "$1") /proc/[0-9]*/cmdline 2>/dev/null | sed 's|^/proc/\([0-9]*\)/cmdline$|\1|'
}

wait_gone() { # wait_gone PID: true once the process has ended (within 20 s)
  local i
  for ((i = 0; i < 200; i++)); do
    [ -d "/proc/$1" ] && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ] || return 0
    sleep 0.1
  done
  false
}

# Ends the program as the session's end does: it closes and writes its settings.
terminate() { kill -TERM "$1" && wait_gone "$1"; }

case $part in
files)
  check "cmake --install into a scratch root" install_into "$root"
  expected="usr/bin/lumetra
usr/share/applications/lumetra.desktop
usr/share/doc/lumetra/changelog.gz
usr/share/doc/lumetra/copyright
usr/share/man/man1/lumetra.1.gz
usr/share/icons/hicolor/scalable/apps/lumetra.svg
usr/share/mime/packages/lumetra.xml"
  for s in 16 22 24 32 48 64 128 256; do
    expected+=$'\n'"usr/share/icons/hicolor/${s}x${s}/apps/lumetra.png"
    check "the ${s}x${s} icon is a picture of that size" \
      grep -q "PNG image data, $s x $s," <(file "$prefix/share/icons/hicolor/${s}x${s}/apps/lumetra.png")
  done
  check "exactly the program, the desktop's files and the documents are installed" \
    same "$(cd "$root" && find . -type f | sed 's|^\./||' | sort)" "$(sort <<<"$expected")"
  check "the program is executable" test -x "$prefix/bin/lumetra"
  # The only way to the source or build tree would be a path compiled into the program.
  for tree in "$source_dir" "$build"; do
    check "the program names no path under $tree" \
      test -z "$(grep -aoF -- "$tree" "$prefix/bin/lumetra" | head -1)"
  done
  check "the scalable icon is the program's own" cmp -s "$source_dir/resources/icons/lumetra.svg" \
    "$prefix/share/icons/hicolor/scalable/apps/lumetra.svg"
  check "desktop-file-validate accepts the entry" desktop-file-validate "$prefix/share/applications/lumetra.desktop"
  entry=$prefix/share/applications/lumetra.desktop
  check "the entry starts the installed program" test -x "$prefix/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
  check "the entry's icon is installed" \
    test -f "$prefix/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "$entry").svg"

  check "the desktop databases of the install" use_installed_desktop
  "$write_families" "$files" >"$tmp/families" || { echo "cannot write the fixtures"; finish; }
  types=$(sed 's/.* //' "$tmp/families" | grep '^application/x-lumetra' | sort -u)
  check "the entry opens every file type of ours" \
    same "$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n' | sed '/^$/d' | sort)" "$types"
  check "mimetype is there for xdg-mime to ask" test -x "$(command -v mimetype)"
  while read -r name type; do
    check "the file type of $name (gio)" same "$(canonical "$(content_type "$files/$name")")" "$(canonical "$type")"
    check "the file type of $name (xdg-mime)" same "$(canonical "$(xdg_type "$files/$name")")" "$(canonical "$type")"
  done <"$tmp/families"
  ;;

open)
  check "cmake --install into a scratch root" install_into "$root"
  check "the desktop databases of the install" use_installed_desktop
  "$write_families" "$files" >/dev/null || { echo "cannot write the fixtures"; finish; }
  cp "$files/A.MEM" "$files/B.MEM"
  cp "$files/A.MEM" "$files/C.MEM"
  export PATH=$prefix/bin:$PATH
  # A display of our own: the X server picks a free number and tells it.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  pids+=($!)
  for ((i = 0; i < 100; i++)); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  [ -s "$tmp/display" ] || { cat "$tmp/xvfb.log"; echo "FAILED: no X server"; exit 1; }
  export DISPLAY=:$(cat "$tmp/display")

  # A double click on a recording while the program does not run: it starts with the file.
  check "gio open starts the program" gio open "$files/A.MEM"
  check "the started program listens for a second start" wait_for_instance
  first=$(processes_with "$files/A.MEM")
  check "one program holds the file" test "$(wc -w <<<"$first")" -eq 1
  [ "$(wc -w <<<"$first")" -eq 1 ] || finish
  pids+=("$first")
  check "the program runs from the installed tree" \
    same "$(readlink "/proc/$first/exe")" "$prefix/bin/lumetra"

  # A second start from the command line hands its file over and ends.
  check "a second start ends at once, with 0" timeout 20 lumetra "$files/B.MEM"
  # Two recordings opened together in the file manager (one launch with both files): each
  # reaches the running program.
  check "gio launch of the entry with two files" gio launch "$prefix/share/applications/lumetra.desktop" \
    "$files/a.rec" "$files/C.MEM"
  for ((i = 0; i < 100; i++)); do
    others=$(processes_with "$files/a.rec")$(processes_with "$files/C.MEM")
    [ -z "$others" ] && break
    sleep 0.1
  done
  check "the programs started for the two files have ended" test -z "$others"
  check "the first program still runs" test -d "/proc/$first"
  check "the first program ends when asked" terminate "$first"
  # The recent-file list the program writes at its end: every file opened in it, newest first
  # (the two opened together in either order).
  check "the program opened the file it started with and the three handed over" \
    same "$(printf '%s\n' "$(recent 1)" "$(recent 2)" | LC_ALL=C sort | tr '\n' ' ')$(recent 3) $(recent 4) $(recent 5)" \
    "$files/C.MEM $files/a.rec $files/B.MEM $files/A.MEM "
  ;;

package)
  echo "-- cpack"
  cpack --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1
  check "cpack builds the package" test $? -eq 0
  deb=$(ls "$tmp"/package/*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || { cat "$tmp/cpack.log"; echo "FAILED: no .deb"; finish; }
  listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for f in ./usr/bin/lumetra ./usr/share/applications/lumetra.desktop ./usr/share/mime/packages/lumetra.xml \
    ./usr/share/icons/hicolor/scalable/apps/lumetra.svg ./usr/share/icons/hicolor/48x48/apps/lumetra.png; do
    check "the package holds $f" grep -qxF -- "$f" <<<"$listing"
  done
  check "cmake --install into a scratch root" install_into "$tmp/staged"
  check "the package holds the installed files, and only those" \
    same "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)" "$(cd "$tmp/staged" && find . -type f | sort)"
  version=$(sed -n 's/^5000\t.*Version \([0-9.]*\)$/\1/p' "$source_dir/resources/strings.tsv")
  check "the package's version is the program's" same "$(dpkg-deb -f "$deb" Version)" "$version"
  check "the changelog's last entry is the package's version" \
    same "$(zcat "$tmp/staged/usr/share/doc/lumetra/changelog.gz" | sed -n '1s/^lumetra (\([^)]*\)).*/\1/p')" "$version"
  check "the manual page is lumetra(1)" \
    grep -q '^\.TH LUMETRA 1 ' <(zcat "$tmp/staged/usr/share/man/man1/lumetra.1.gz")
  check "the package depends on the Qt libraries the program links" \
    grep -q 'libqt6widgets6' <<<"$(dpkg-deb -f "$deb" Depends)"
  svg_owner=$(dpkg-query -S '*/qt6/plugins/iconengines/libqsvgicon.so' 2>/dev/null | sed -n '1s/[:,].*//p')
  check "the package depends on the package of Qt's SVG icon engine ($svg_owner)" \
    grep -qE "(^|, )${svg_owner:-none}( |,|\$)" <<<"$(dpkg-deb -f "$deb" Depends)"
  check "the package unpacks" dpkg -x "$deb" "$root"
  # The unpacked program opens a recording and keeps it in its recent files.
  "$write_families" "$files" >/dev/null || { echo "cannot write the fixtures"; finish; }
  QT_QPA_PLATFORM=offscreen "$root/usr/bin/lumetra" "$files/A.MEM" >"$tmp/run.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  check "the unpacked program starts" wait_for_instance
  check "the unpacked program ends when asked" terminate "$pid"
  # Its code, once it has ended; a program that did not end fails here instead of hanging.
  if wait_gone "$pid"; then wait "$pid"; else kill -KILL "$pid"; false; fi
  check "the unpacked program ends with 0" test $? -eq 0
  check "the unpacked program opened the recording" same "$(recent 1)" "$files/A.MEM"
  ;;

*)
  echo "unknown part $part"
  exit 2
  ;;
esac
finish

#!/usr/bin/env bash
# Twenty waveform detail print previews of the demo recording, ten with the page settings on
# portrait and ten on landscape, both fit to one page; while each page renders a key is
# pressed (every other one Esc, which stops the page). The program must stay alive through
# all of them and never paint a window inside its own paint.
#
#   PreviewEscape.sh PROGRAM DEMO_WRITER WORK_DIR      (run inside an X server: xvfb-run)
set -u
prog=$1 writer=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
demo=$("$writer" "$work/demo") || { echo "the demo could not be written"; exit 1; }
export QT_QPA_PLATFORM=xcb
# A runtime folder of its own: no other running copy takes the file over.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
openbox >/dev/null 2>&1 &
wm=$!
pid=
trap 'kill -9 $pid 2>/dev/null; kill $wm 2>/dev/null' EXIT
sleep 1

failed=0
fail() { echo "FAIL: $*"; failed=1; }
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }

for orientation in portrait landscape; do
  export XDG_CONFIG_HOME="$work/config-$orientation"
  conf="$XDG_CONFIG_HOME/Tavro Corporation"
  mkdir -p "$conf"
  portrait=0
  [ "$orientation" = portrait ] && portrait=1
  printf '[Print]\nPortrait=%s\nFit1Page=1\n' "$portrait" >"$conf/5849 Lumetra English.conf"
  log="$work/$orientation.log"
  "$prog" "$demo" 2>"$log" &
  pid=$!
  for _ in $(seq 1 300); do
    [ "$(windows)" -ge 1 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ "$(windows)" -ge 1 ] || { fail "$orientation: the program showed no window"; continue; }
  sleep 2
  main=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
  opened=0
  for i in $(seq 1 10); do
    xdotool windowactivate --sync "$main" >/dev/null 2>&1
    xdotool key --clearmodifiers ctrl+shift+v
    sleep 0.15
    if [ $((i % 2)) -eq 0 ]; then xdotool key Escape; else xdotool key a; fi
    sleep 1
    kill -0 "$pid" 2>/dev/null || { fail "$orientation: the program ended during preview $i"; break; }
    # After a plain key the preview is open; after Esc it is open when Esc came while the
    # page rendered (the page stopped), closed when it came after.
    [ $((i % 2)) -eq 1 ] && [ "$(windows)" -ge 2 ] && opened=$((opened + 1))
    # Closes the preview.
    xdotool key Escape
    sleep 0.5
  done
  kill -0 "$pid" 2>/dev/null && [ "$opened" -lt 5 ] && fail "$orientation: only $opened of 5 previews opened"
  if grep -q "Recursive repaint" "$log"; then fail "$orientation: a window painted inside its own paint"; fi
  if grep -q "bad_alloc\|terminate called" "$log"; then fail "$orientation: $(grep -m1 'bad_alloc\|terminate' "$log")"; fi
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
done
[ "$failed" = 0 ] && echo "20 previews: the program stayed alive, no recursive paint"
exit "$failed"

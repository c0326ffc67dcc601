#!/usr/bin/env bash
# Drives the real tovelka window under Xvfb: clicks and types like a user,
# reads the clipboard from outside while the window runs, closes the window
# the way a window manager does, and checks TOVELKA.INI beside the executable.
# With no clipboard manager running, the code stays on the clipboard after the
# window has ended, served by tovelka's own background process until another
# program copies something.
# It also ends the window the hard ways (its X window destroyed from outside,
# its X server killed), leaves the save dialog in folders whose entries block
# a reader, and races clipboard servers against each other: at most one may
# be left.
# Usage: window_e2e_test.sh TOVELKA_EXECUTABLE CLOSE_WINDOW_TOOL FAKE_CLIPBOARD_MANAGER
set -euo pipefail

tovelka_built=$(realpath "$1")
close_window=$(realpath "$2")
fake_clipboard_manager=$(realpath "$3")

if [ -z "${TOVELKA_E2E_INNER:-}" ]; then
  # Re-run this script inside a private X server.
  export TOVELKA_E2E_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$tovelka_built" "$close_window" "$fake_clipboard_manager"
fi

work=$(realpath "$(mktemp -d)")
# The clipboard servers of this run only: they run this copy of the executable.
servers() { pgrep -f "^$work/tovelka --serve-clipboard\$" || true; }
manager=""
own_xvfb=""
cleanup() {
  for p in $(servers) $manager $own_xvfb; do kill "$p" 2>/dev/null || true; done
  [ -z "$manager" ] || wait "$manager" 2>/dev/null || true
  [ -z "$own_xvfb" ] || wait "$own_xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$tovelka_built" "$work/tovelka"

fail() { echo "FAIL: $*" >&2; exit 1; }

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; }
copy_elsewhere() { printf '%s' "$1" | xclip -i -selection clipboard >/dev/null 2>&1; }

# Waits until the clipboard holds exactly the expected text.
expect_clipboard() {
  local expected=$1 got=""
  for _ in $(seq 1 50); do
    got=$(clipboard | od -An -c | tr -s ' \n' ' ')
    [ "$got" = "$(printf '%s' "$expected" | od -An -c | tr -s ' \n' ' ')" ] && return 0
    sleep 0.1
  done
  fail "clipboard: expected $(printf '%q' "$expected"), got: $got"
}

# Waits up to two seconds until no more than the given number of clipboard servers run.
expect_servers_at_most() {
  local found
  for _ in $(seq 1 20); do
    found=$(servers)
    [ "$(printf '%s\n' "$found" | grep -c .)" -le "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: $(printf '%s\n' "$found" | grep -c .) clipboard servers run, at most $1 may"
}

# Prints the one clipboard server that runs.
the_server() {
  local found
  found=$(servers)
  [ "$(printf '%s\n' "$found" | grep -c .)" -eq 1 ] || fail "expected one clipboard server, found: ${found:-none}"
  echo "$found"
}

# Waits up to a second for the process to end. Its parent has ended before
# it, so it may stay a zombie where nothing reaps orphans (a container).
expect_gone_soon() {
  for _ in $(seq 1 10); do
    case "$(ps -o stat= -p "$1" 2>/dev/null)" in "" | Z*) return 0 ;; esac
    sleep 0.1
  done
  fail "$2"
}

# Starts tovelka and waits for its window: sets pid and window.
start_window() {
  ./tovelka >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Learned code generator' | head -n 1) ||
    fail "the window did not appear ($1)"
}

# Space on the focused Exit button; tovelka must end with status 0.
exit_with_space() {
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" space
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "Space on the Exit button did not end tovelka ($1)"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after Exit ($1); stderr: $(cat "$work/stderr")"
}

cd "$work"
start_window "first run"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y: the client area's top left

click_at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; }

# Row 1: tick Enabled (box at the right of its 24 x 17 area at 48, 32).
click_at 66 40
first_row='0000 0070 000D 0000 0021 0021 0042 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 039D'
expect_clipboard "$first_row"$'\r\n'
[ "$(xdotool getwindowname "$window")" = "Learned code generator RC5 IrDA device on parallel port (Pronto format)" ] ||
  fail "caption: $(xdotool getwindowname "$window")"

# Row 1, Command: select its text and type 12.
click_at 350 36
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 12
command12='0000 0070 000C 0000 0021 0021 0042 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0042 0021 0021 0042 0021 0021 039D'
expect_clipboard "$command12"$'\r\n'

# Close the window as a window manager's close button would.
"$close_window" "$window"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "tovelka did not end after the close request"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status; stderr: $(cat "$work/stderr")"

ini="$work/TOVELKA.INI"
[ -f "$ini" ] || fail "no TOVELKA.INI beside the executable"
grep -q $'^chkEnabled1=1\r$' "$ini" || fail "chkEnabled1 not saved: $(cat -A "$ini" | head -40)"
grep -q $'^cbCommand1=12\r$' "$ini" || fail "cbCommand1 not saved"
grep -q $'^grpFormat=0\r$' "$ini" || fail "grpFormat not saved"
# The window is gone; the line is still on the clipboard.
expect_clipboard "$command12"$'\r\n'
server=$(the_server)

# A second run restores the row from TOVELKA.INI, builds its line once at the
# start, and saves again when it is told to end with SIGTERM.
./tovelka >"$work/stdout" 2>"$work/stderr" &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Learned code generator' >/dev/null ||
  fail "the window did not appear the second time"
expect_clipboard "$command12"$'\r\n'
expect_gone_soon "$server" "the clipboard server outlived the next run's copy"
rm "$ini"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM; stderr: $(cat "$work/stderr")"
grep -q $'^cbCommand1=12\r$' "$ini" || fail "settings not saved on SIGTERM"
expect_clipboard "$command12"$'\r\n'
server=$(the_server)

# The focus starts on Exit: Space at once ends the run, and the settings are saved.
start_window "third run"
expect_clipboard "$command12"$'\r\n'  # restored and built: the file has been read
expect_gone_soon "$server" "the clipboard server outlived the next run's copy"
rm "$ini"
exit_with_space "third run"
grep -q $'^cbCommand1=12\r$' "$ini" || fail "settings not saved after Exit"
expect_clipboard "$command12"$'\r\n'
server=$(the_server)
[ -z "$(ps -o tty= -p "$server" | tr -d ' ?')" ] || fail "the clipboard server holds a terminal"
[ "$(ps -o sid= -p "$server" | tr -d ' ')" = "$server" ] || fail "the clipboard server has no session of its own"
for fd in 0 1 2; do
  [ "$(readlink "/proc/$server/fd/$fd")" = /dev/null ] || fail "the clipboard server's descriptor $fd is not /dev/null"
done
copy_elsewhere other
expect_gone_soon "$server" "the clipboard server did not end when another program took the clipboard"
expect_clipboard other

# Another program's copy before the end is left alone: no server starts.
start_window "fourth run"
expect_clipboard "$command12"$'\r\n'
copy_elsewhere other
expect_clipboard other
exit_with_space "fourth run"
[ -z "$(servers)" ] || fail "a clipboard server started though another program had taken the clipboard"
expect_clipboard other

# A clipboard manager takes the text over itself (Qt offers it): no server starts.
"$fake_clipboard_manager" >"$work/manager" &
manager=$!
for _ in $(seq 1 50); do grep -q ready "$work/manager" && break; sleep 0.1; done
grep -q ready "$work/manager" || fail "the fake clipboard manager did not start"
start_window "fifth run, with a clipboard manager"
expect_clipboard "$command12"$'\r\n'
exit_with_space "fifth run, with a clipboard manager"
[ -z "$(servers)" ] || fail "a clipboard server started though a clipboard manager runs"
kill "$manager"
wait "$manager" 2>/dev/null || true
manager=""
copy_elsewhere other

# Waits for the process to end; sets status.
wait_for_end() {
  for _ in $(seq 1 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && fail "tovelka did not end ($2)"
  status=0
  wait "$1" || status=$?
}

# The window destroyed from outside (xdotool windowclose is XDestroyWindow):
# the run ends in order and saves what the user set.
start_window "destroyed from outside"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
click_at 66 72  # row 2: Enabled
xdotool windowclose "$window"
wait_for_end "$pid" "its window was destroyed from outside"
[ "$status" -eq 0 ] || fail "exit status $status after the window was destroyed; stderr: $(cat "$work/stderr")"
grep -q $'^chkEnabled2=1\r$' "$ini" || fail "settings not saved when the window was destroyed from outside"
copy_elsewhere other
expect_servers_at_most 0 "after the window was destroyed and another program copied"

# The save dialog in a folder of FIFOs without writers and in /proc: the
# window goes on serving its clipboard, and SIGTERM still ends it in order.
mkdir "$work/fifos"
mkfifo "$work/fifos/a" "$work/fifos/b"
start_window "save dialog"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
for _ in $(seq 1 50); do
  two_rows=$(clipboard)
  [ -n "$two_rows" ] && [ "$two_rows" != other ] && break
  sleep 0.1
done
click_at 288 569  # Save as binary
dialog=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" --name '^$' | grep -v "^$window\$" | head -n 1) ||
  fail "the save dialog did not open"
for folder in "$work/fifos/" /proc/; do
  xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$folder"
  xdotool key Return
  sleep 1
  [ "$(timeout 1 xclip -o -selection clipboard 2>/dev/null)" = "$two_rows" ] ||
    fail "the clipboard was not served within a second with the save dialog in $folder"
done
rm "$ini"
kill -TERM "$pid"
wait_for_end "$pid" "SIGTERM with the save dialog open"
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM in the save dialog; stderr: $(cat "$work/stderr")"
grep -q $'^cbCommand1=12\r$' "$ini" || fail "settings not saved on SIGTERM with the save dialog open"
copy_elsewhere other
expect_servers_at_most 0 "after the save dialog run"

# A signal's end whose save fails: no box waits, the message goes to
# standard error and the exit status is 1.
start_window "failing save at a signal"
rm "$ini"
mkdir "$ini"
kill -TERM "$pid"
wait_for_end "$pid" "SIGTERM with a save that fails"
rmdir "$ini"
[ "$status" -eq 1 ] || fail "exit status $status after SIGTERM with a failing save"
grep -q "^tovelka: Unable to write to $ini\.\$" "$work/stderr" || fail "stderr: $(cat "$work/stderr")"
printf '[CheckBoxes]\r\nchkEnabled1=1\r\n[ComboBoxes]\r\ncbCommand1=12\r\n' >"$ini"
copy_elsewhere other

# Started with -display and no DISPLAY, the clipboard server still finds the
# display, and ps knows it by the program's name.
display=$DISPLAY
env -u DISPLAY ./tovelka -display "$display" >"$work/stdout" 2>"$work/stderr" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Learned code generator' | head -n 1) ||
  fail "the window did not appear with -display"
expect_clipboard "$command12"$'\r\n'
kill -TERM "$pid"
wait_for_end "$pid" "-display"
[ "$status" -eq 0 ] || fail "exit status $status with -display; stderr: $(cat "$work/stderr")"
expect_clipboard "$command12"$'\r\n'
server=$(the_server)
[ "$(ps -o comm= -p "$server")" = tovelka ] || fail "the clipboard server is called $(ps -o comm= -p "$server")"
ps -C tovelka -o pid= | grep -qw "$server" || fail "ps -C tovelka misses the clipboard server"

# A new hand-over replaces a server of ours that still runs.
printf '4\nnext' | ./tovelka --serve-clipboard &
expect_clipboard next
expect_gone_soon "$server" "the older clipboard server outlived a newer one"
expect_servers_at_most 1 "after a second hand-over"

# Races: two servers started at the same moment, two windows ended by one
# kill, a window closed while the next one starts. At most one server is
# left each time, and none once another program copies.
for round in 1 2 3 4 5; do
  printf '5\nfirst' | ./tovelka --serve-clipboard &
  printf '6\nsecond' | ./tovelka --serve-clipboard &
  sleep 0.5
  expect_servers_at_most 1 "two servers started at once (round $round)"
  copy_elsewhere other
  expect_servers_at_most 0 "two servers started at once, then another program copied (round $round)"
done
for round in 1 2 3; do
  ./tovelka >/dev/null 2>&1 &
  first=$!
  ./tovelka >/dev/null 2>&1 &
  second=$!
  for _ in $(seq 1 200); do
    [ "$(xdotool search --onlyvisible --name '^Learned code generator' | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  [ "$(xdotool search --onlyvisible --name '^Learned code generator' | wc -l)" -ge 2 ] ||
    fail "the two windows did not appear (round $round)"
  kill -TERM "$first" "$second"
  wait_for_end "$first" "two windows ended by one kill"
  wait_for_end "$second" "two windows ended by one kill"
  expect_servers_at_most 1 "two windows ended by one kill (round $round)"
  copy_elsewhere other
  expect_servers_at_most 0 "two windows ended by one kill, then another program copied (round $round)"
done
for round in 1 2 3; do
  start_window "close then start (round $round)"
  kill -TERM "$pid"
  ./tovelka >/dev/null 2>&1 &
  next=$!
  wait_for_end "$pid" "close then start"
  timeout 20 xdotool search --sync --onlyvisible --name '^Learned code generator' >/dev/null ||
    fail "the next window did not appear (round $round)"
  expect_clipboard "$command12"$'\r\n'
  kill -TERM "$next"
  wait_for_end "$next" "close then start"
  expect_servers_at_most 1 "a window closed while the next one started (round $round)"
  copy_elsewhere other
  expect_servers_at_most 0 "close then start, then another program copied (round $round)"
done

# The X server goes away two seconds after a change: the change is in
# TOVELKA.INI all the same. On an X server of its own, which this kills.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display_number" >/dev/null 2>&1 &
own_xvfb=$!
own_display=""
for _ in $(seq 1 100); do
  own_display=$(tr -dc 0-9 <"$work/display_number")
  [ -n "$own_display" ] && break
  sleep 0.1
done
[ -n "$own_display" ] || fail "no X server of its own"
DISPLAY=:$own_display ./tovelka >"$work/stdout" 2>"$work/stderr" &
pid=$!
window=$(DISPLAY=:$own_display timeout 20 xdotool search --sync --onlyvisible --name '^Learned code generator' |
  head -n 1) || fail "the window did not appear on its own X server"
eval "$(DISPLAY=:$own_display xdotool getwindowgeometry --shell "$window")"
DISPLAY=:$own_display xdotool mousemove --sync $((X + 66)) $((Y + 104)) click 1  # row 3: Enabled
sleep 2
kill -KILL "$own_xvfb"
wait "$own_xvfb" 2>/dev/null || true
own_xvfb=""
wait_for_end "$pid" "its X server went away"
grep -q $'^chkEnabled3=1\r$' "$ini" || fail "the change made two seconds before the X server went away is lost"
echo "window end-to-end: passed"

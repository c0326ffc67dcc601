#!/usr/bin/env bash
# tovelka-gen against LIRC's own encoder and decoder, run without a daemon
# or hardware: irsimsend writes what it would send for every code of a
# lircd.conf to ./simsend.out as mode2 text, and irsimreceive decodes mode2
# text with a lircd.conf, printing one "CODE REPEAT NAME REMOTE" line per
# frame. Both exit 1 only for a file they cannot read.
#  - irsimsend sends exactly our mode2 durations from our lirc output;
#  - irsimreceive reads our mode2 output as the right RC5 codes;
#  - tovelka-gen --decode reads what irsimsend sends for an RC5 remote.
# Usage: lirc_tools_test.sh TOVELKA_GEN RC5_LIRCD_CONF
set -euo pipefail

gen=$(realpath "$1")
rc5_conf=$(realpath "$2")

if ! command -v irsimsend >/dev/null || ! command -v irsimreceive >/dev/null; then
  echo "SKIP: irsimsend and irsimreceive (Debian package lirc) are not installed"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"                          # irsimsend always writes ./simsend.out
export XDG_CACHE_HOME="$work/cache" # their debug logs

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Compares two texts, showing the difference.
expect_same() {
  local what=$1 expected=$2 got=$3
  [ "$expected" = "$got" ] || fail "$what"$'\n'"$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got") | head -20)"
}

# tovelka-gen ARGS: status 4 is a warning (a saturated delay) and passes.
generate() {
  local status=0
  "$gen" "$@" 2>/dev/null || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 4 ] || fail "tovelka-gen $* exited with $status"
}

# Codes as rows: toggles, commands of 64 and up, delays 0 (between frames
# and last), saturated (a lead-out past FFFF periods), several frames.
row_sets=(
  "0,12"
  "0,12,25,1"
  "5,70,100,1 31,127,2000"
  "20,33,0,1"
  "1,2,0 3,4,0 5,6,25"
)

# 1. Our lircd.conf through irsimsend gives our mode2 text: one remote per
# code carries each code's last lead-out as the remote's gap.
for rows in "${row_sets[@]}"; do
  # shellcheck disable=SC2086 # rows are separate arguments
  generate --format lirc $rows >code.lircd.conf
  irsimsend code.lircd.conf >sent.txt || fail "irsimsend refused the lirc output of $rows"
  # shellcheck disable=SC2086
  expect_same "irsimsend of the lirc output of $rows" "$(generate --format mode2 $rows)" "$(cat simsend.out)"
done
# Several codes in one file, each with a last lead-out of its own.
printf '%s\n' "power: 0,12" "up: 5,70,100,1 31,127,2000" "0,1,0" >batch.txt
generate --format lirc --batch batch.txt >batch.lircd.conf
irsimsend batch.lircd.conf >sent.txt || fail "irsimsend refused the lirc output of a batch"
expect_same "irsimsend of the lirc output of a batch" "$(generate --format mode2 --batch batch.txt)" "$(cat simsend.out)"

# 2. irsimreceive decodes our mode2 text with LIRC's RC5 description. It
# finds a frame after a space of about its gap, so the capture begins with
# silence and the frames keep delays of 25 ms.
while IFS='|' read -r rows expected; do
  # shellcheck disable=SC2086
  { echo "space 100000"; generate --format mode2 $rows; } >capture.mode2
  got=$(irsimreceive "$rc5_conf" capture.mode2 | awk '{print $3}' | paste -sd' ' -)
  expect_same "irsimreceive of the mode2 output of $rows" "$expected" "$got"
done <<'EOF'
0,12|S0_C12
0,12,25,1|S0_C12_T
5,70,25,1|S5_C70_T
31,127|S31_C127
0,12,25,1 5,70,25,1 20,33,100,1 31,127,25|S0_C12_T S5_C70_T S20_C33_T S31_C127
EOF

# 3. What irsimsend sends from LIRC's RC5 description (889 us halves, the
# gap as each frame's lead-out) reads back as our rows, in file order.
irsimsend "$rc5_conf" >sent.txt || fail "irsimsend refused $rc5_conf"
expect_same "keys irsimsend sent" "S0_C12 S0_C12_T S5_C70_T S31_C127 S20_C33_T" "$(paste -sd' ' - <sent.txt)"
got=$("$gen" --decode --from simsend.out) || fail "tovelka-gen --decode --from simsend.out exited with $?"
expect_same "tovelka-gen --decode of irsimsend's RC5 frames" \
  "$(printf '%s\n' 0,12,25,0 0,12,25,1 5,70,25,1 31,127,25,0 20,33,25,1)" "$got"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"

#!/usr/bin/env bash
# Remakes docs/window.png: the window under Xvfb with two rows enabled.
# Usage: scripts/screenshot.sh [TOVELKA_EXECUTABLE]   (default: the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build/release/src/ui/tovelka}")
out=$(realpath docs)/window.png

if [ -z "${TOVELKA_SHOT_INNER:-}" ]; then
  export TOVELKA_SHOT_INNER=1
  exec xvfb-run -a -s "-screen 0 900x760x24" "$0" "$exe"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cp "$exe" "$work/tovelka"
# A settings file so the picture shows a real sequence.
printf '%s\r\n' '[CheckBoxes]' 'chkEnabled1=1' 'chkEnabled2=1' 'chkToggle2=1' \
  '[ComboBoxes]' 'cbSystem1=0' 'cbCommand1=12' 'cbSystem2=5' 'cbCommand2=12' \
  '[MaskEditBoxes]' 'mskDelay2=0100' '[RadioGroups]' 'grpFormat=0' > "$work/TOVELKA.INI"
(cd "$work" && ./tovelka) &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Learned code generator' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "wrote $out"

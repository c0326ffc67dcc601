#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what lands there: the
# list of files, the desktop file, the AppStream metadata, the manual pages,
# the bash completion and the version both executables print. Fails at the
# first difference, saying what it was.
#
#   scripts/check-install.sh [BUILD_DIR]     (default build/test; any build
#                                             with the window will do)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}

fail() {
  echo "check-install: FAILED: $*" >&2
  exit 1
}

version=$(sed -n 's/^project(tovelka VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
app_id=io.github.tovelka.tovelka

prefix=$(mktemp -d "${TMPDIR:-/tmp}/tovelka-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install $build"

expected=(
  bin/tovelka
  bin/tovelka-gen
  share/applications/tovelka.desktop
  share/bash-completion/completions/tovelka-gen
  share/doc/tovelka/LICENSE
  share/icons/hicolor/scalable/apps/tovelka.svg
  share/man/man1/tovelka-gen.1
  share/man/man1/tovelka.1
  share/metainfo/$app_id.metainfo.xml
)
if ! list_diff=$(diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) \
  <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)); then
  echo "$list_diff" >&2
  fail "the installed files differ from the expected list (< expected, > installed)"
fi

share=$prefix/share
desktop-file-validate "$share/applications/tovelka.desktop" || fail "desktop-file-validate"
grep -qx 'Icon=tovelka' "$share/applications/tovelka.desktop" || fail "the desktop file names another icon"
if ! report=$(appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" 2>&1); then
  echo "$report" >&2
  fail "appstreamcli validate"
fi
grep -q "<launchable type=\"desktop-id\">tovelka.desktop</launchable>" "$share/metainfo/$app_id.metainfo.xml" ||
  fail "the metadata does not launch tovelka.desktop"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$share/metainfo/$app_id.metainfo.xml" | head -n 1)
[ "$newest" = "$version" ] || fail "the metadata's newest release is '$newest', the project's version $version"
cmp -s src/ui/resources/tovelka.svg "$share/icons/hicolor/scalable/apps/tovelka.svg" ||
  fail "the installed icon is not the window's"

for page in "$share"/man/man1/*.1; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff $page"
  [ -z "$warnings" ] || fail "groff warns about $(basename "$page"): $warnings"
  MANWIDTH=80 man -l "$page" 2>&1 >/dev/null | grep . >&2 && fail "man -l $(basename "$page") warns"
  head -n 1 "$page" | grep -q "\"tovelka $version\"" || fail "$(basename "$page") is not of version $version"
done

out=$("$prefix/bin/tovelka-gen" --version) || fail "tovelka-gen --version"
[ "$out" = "tovelka-gen $version" ] || fail "tovelka-gen --version printed '$out'"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/tovelka" --version) || fail "tovelka --version"
[ "$out" = "tovelka $version" ] || fail "tovelka --version printed '$out'"

# An installed copy never writes into its program folder, even as root, who
# may: run the installed tovelka from the bin folder the build was configured
# for (the installed one mounted over it, in a mount namespace of its own),
# end it with SIGTERM and look where the settings went. Needs root and unshare.
configured_bin=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")/bin
if [ "$(id -u)" -eq 0 ] && [ -d "$configured_bin" ] && unshare --mount true 2>/dev/null; then
  config=$prefix/config
  unshare --mount env configured_bin="$configured_bin" prefix="$prefix" config="$config" sh -c '
    mount --bind "$prefix/bin" "$configured_bin" || exit 1
    XDG_CONFIG_HOME=$config XDG_CONFIG_DIRS=$prefix/none QT_QPA_PLATFORM=offscreen "$configured_bin/tovelka" &
    pid=$!
    sleep 3
    kill -TERM "$pid"
    wait "$pid"' >/dev/null 2>&1 || fail "the installed tovelka did not run and end in order from $configured_bin"
  [ ! -e "$prefix/bin/TOVELKA.INI" ] || fail "the installed tovelka, run as root, wrote TOVELKA.INI into its bin folder"
  [ -f "$config/tovelka/TOVELKA.INI" ] || fail "the installed tovelka saved no settings under XDG_CONFIG_HOME"
  rm -rf "$config"
  echo "check-install: the installed tovelka, run as root, keeps its settings under XDG_CONFIG_HOME"
fi

# The completion as bash runs it, with and without bash-completion loaded;
# it offers the formats the installed tovelka-gen names when refusing one.
formats=$({ "$prefix/bin/tovelka-gen" --format none 2>&1 || true; } | sed -n "s/.*(expected \(.*\))\$/\1/p" | sed 's/, / /g; s/ or / /')
[ -n "$formats" ] || fail "tovelka-gen --format none named no formats"
completion=$share/bash-completion/completions/tovelka-gen
for loader in /usr/share/bash-completion/bash_completion /dev/null; do
  out=$(bash --norc -c 'source "$1"; source "$2"
    COMP_WORDS=(tovelka-gen --format ""); COMP_CWORD=2; _tovelka_gen; echo "${COMPREPLY[*]}"
    COMP_WORDS=(tovelka-gen --vers); COMP_CWORD=1; _tovelka_gen; echo "${COMPREPLY[*]}"
    COMP_WORDS=(tovelka-gen --rep); COMP_CWORD=1; _tovelka_gen; echo "${COMPREPLY[*]}"
    cd "$3"; COMP_WORDS=(tovelka-gen --from = "LIC"); COMP_CWORD=3; _tovelka_gen; echo "${COMPREPLY[*]}"
    COMP_WORDS=(tovelka-gen --batch "LIC"); COMP_CWORD=2; _tovelka_gen; echo "${COMPREPLY[*]}"
    COMP_WORDS=(tovelka-gen -o "LIC"); COMP_CWORD=2; _tovelka_gen; echo "${COMPREPLY[*]}"' \
    _ "$loader" "$completion" "$share/doc/tovelka") || fail "bash completion with $loader"
  [ "$out" = "$formats"$'\n--version\n--repeat\nLICENSE\nLICENSE\nLICENSE' ] ||
    fail "bash completion with $loader completed: $out"
done

echo "check-install: ${#expected[@]} files installed and checked (version $version)"

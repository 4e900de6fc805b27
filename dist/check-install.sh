#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a desktop user
# and a package manager get: exactly the expected files, a valid desktop entry
# and AppStream file, icons of the sizes their folders claim, a manual page and
# a bash completion that cover every command and option of the usage texts.
#   check-install.sh BUILD_DIR QUILLON_EXECUTABLE
set -uo pipefail
build=$1
exe=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QUILLON_HOME=$tmp/home-for-help
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR=$tmp/root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
}
usr=$tmp/root/usr

# Exactly these files, nothing else (no test programs, nothing in bin but the program).
sizes=(16 22 24 32 48 64 128 256)
expected=(
  bin/quillon
  share/applications/quillon.desktop
  share/bash-completion/completions/quillon
  share/doc/quillon/Readme.txt
  share/icons/hicolor/scalable/apps/quillon.svg
  share/man/man1/quillon.1
  share/metainfo/org.quillon.quillon.metainfo.xml
)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/quillon.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$tmp/root" && find . -type f -o -type l | sed 's|^\./usr/||' | sort) \
  || fail "installed files differ from the expected list (< expected, > installed)"
[ -x "$usr/bin/quillon" ] || fail "bin/quillon is not executable"

# Icons: PNGs of the size their folder names, rendered from our SVG.
for s in "${sizes[@]}"; do
  png=$usr/share/icons/hicolor/${s}x${s}/apps/quillon.png
  [ -f "$png" ] || continue
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$s" ] && [ "$h" = "$s" ] || fail "icon ${s}x${s} is ${w}x${h}"
done
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/quillon.svg" || fail "the scalable icon is no SVG"

# Desktop entry.
desktop=$usr/share/applications/quillon.desktop
desktop-file-validate "$desktop" >"$tmp/dfv.log" 2>&1 || { cat "$tmp/dfv.log" >&2; fail "desktop-file-validate"; }
grep -qx 'Exec=quillon %F' "$desktop" || fail "desktop entry: Exec"
grep -qx 'Icon=quillon' "$desktop" || fail "desktop entry: Icon"
grep -q '^MimeType=.*audio/x-mpegurl;' "$desktop" || fail "desktop entry: playlists"
grep -q '^MimeType=.*text/plain;' "$desktop" || fail "desktop entry: text lists"
for c in AudioVideo Graphics Utility; do grep -q "^Categories=.*$c;" "$desktop" || fail "desktop entry: category $c"; done

# AppStream metainfo, with the program's version.
metainfo=$usr/share/metainfo/org.quillon.quillon.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$tmp/as.log" 2>&1 || { cat "$tmp/as.log" >&2; fail "appstreamcli validate"; }
version=$(QT_QPA_PLATFORM=offscreen "$usr/bin/quillon" --version 2>/dev/null | awk '{print $2}')
[ -n "$version" ] || fail "quillon --version printed no version"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo does not name version $version"

# Manual page: renders without warnings and covers the usage texts.
man1=$usr/share/man/man1/quillon.1
warnings=$(groff -man -Tutf8 -ww -z "$man1" 2>&1)
[ -z "$warnings" ] || fail "groff warnings: $warnings"
grep -q "^\.TH QUILLON 1 .*Quillon $version" "$man1" || fail "manual page: title or version"
text=$(groff -man -Tascii -rLL=250n -P -cbou "$man1" 2>/dev/null)
help=$("$exe" --help 2>/dev/null)
commands=$(sed -n '/^Commands:/,/^$/p' <<<"$help" | awk 'NF && $1 != "Commands:" {print $1}')
[ "$(wc -w <<<"$commands")" -ge 5 ] || fail "quillon --help lists too few commands: $commands"
for c in $commands; do
  grep -qxE "[[:space:]]*$c" <<<"$text" || fail "manual page: no section for command $c"
  for opt in $("$exe" "$c" --help 2>/dev/null | grep -oE '(^|[^[:alnum:]-])--[a-z][a-z0-9-]*' | grep -oE -- '--[a-z0-9-]+' | sort -u); do
    grep -qF -- "$opt" <<<"$text" || fail "manual page: $c option $opt missing"
  done
done
# Every option a command reads appears in some usage text, hence in the page.
src=$(cd "$(dirname "$0")/.." && pwd)
for opt in $(grep -ohE '(Take|TakeFlag)\("--[a-z0-9-]+"' "$src"/src/app/cli/*.cpp | grep -oE -- '--[a-z0-9-]+' | sort -u); do
  grep -qF -- "$opt" <<<"$text" || fail "option $opt is read by a command but missing from its usage text"
done
for section in "HOME FOLDER" FILES "EXIT STATUS" ENVIRONMENT; do
  grep -q "^$section" <<<"$text" || fail "manual page: no $section section"
done
grep -q 'quillon.ini' <<<"$text" || fail "manual page: settings file not named"
grep -q '\.local/share/quillon' <<<"$text" || fail "manual page: home folder not named"

# Bash completion: commands, options, option values and sub-commands.
completion=$usr/share/bash-completion/completions/quillon
bash -n "$completion" || fail "completion: syntax"
complete_words() { # words of the command line; the last one is being completed
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _quillon; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" "$@"
}
got=$(complete_words quillon '')
for c in $commands; do grep -qx "$c" <<<"$got" || fail "completion: command $c missing"; done
grep -qx -- '--help' <<<"$(complete_words quillon --)" || fail "completion: --help"
expect_completion() { # expected-word words...
  local want=$1
  shift
  grep -qx -- "$want" <<<"$(complete_words "$@")" || fail "completion of '$*': $want missing"
}
for c in $commands; do expect_completion --help quillon "$c" --; done
expect_completion --start quillon photos rename --s
expect_completion rename quillon photos ''
expect_completion titlecase quillon rules show ''
expect_completion date quillon photos rename --by ''
expect_completion --format quillon tag --
[ -z "$(complete_words quillon fetch '')" ] || fail "completion: fetch URL should leave file names to bash"

# The installed program keeps its home folder in ~/.local/share/quillon.
home=$tmp/user
mkdir -p "$home"
env -u QUILLON_HOME -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  "$usr/bin/quillon" rules show titlecase >/dev/null 2>&1 || fail "installed program: rules show"
[ -d "$home/.local/share/quillon" ] || fail "installed program: no home folder in ~/.local/share/quillon"
[ "$(ls "$usr/bin")" = quillon ] || fail "installed program wrote beside itself: $(ls "$usr/bin")"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "install tree OK ($version)"

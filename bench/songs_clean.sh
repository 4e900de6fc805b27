#!/usr/bin/env bash
# The song clean-up's simulation over a generated collection of 20,000 tracks
# in 20 folders (every fourth with a cover beside it), offline options only,
# beside `find` over the same tree, on the same warm tree: the best of several
# runs of each (wall and CPU time) and their ratio.
#
#   bench/songs_clean.sh [path/to/quillon] [tree folder] [runs]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
QUILLON=${1:-$ROOT/build/quillon}
TREE=${2:-/tmp/quillon-songs-tree}
RUNS=${3:-7}
[ -x "$QUILLON" ] || { echo "missing: $QUILLON (build first)" >&2; exit 1; }

if [ ! -f "$TREE/.complete" ]; then
  echo "generating $TREE ..." >&2
  rm -rf "$TREE"
  python3 - "$TREE" <<'PY'
import os, sys
root = sys.argv[1]
n = 0
for a in range(20):
    d = os.path.join(root, f"Artist Folder {a:02d}")
    os.makedirs(d, exist_ok=True)
    for i in range(1000):
        name = f"{i % 99 + 1:02d} - artist number {n % 700} - song title number {n} feat. guest {n % 13}.mp3"
        open(os.path.join(d, name), "w").close()
        if n % 4 == 0:
            open(os.path.join(d, name[:-4] + ".jpg"), "w").close()
        n += 1
PY
  find "$TREE" -name '*.mp3' | sort >"$TREE/list.txt"
  touch "$TREE/.complete"
fi

export QUILLON_HOME=${QUILLON_HOME:-$(mktemp -d)}
clean=("$QUILLON" songs clean --simulate --no-verify --no-year --no-cover-url --no-download-covers --list "$TREE/list.txt")
peer=(find "$TREE" -name '*.mp3')

best() { # command... -> "wall-ms cpu-ms", the best of $RUNS runs each
  local bw=999999 bc=999999
  for _ in $(seq 1 "$RUNS"); do
    local out w c
    out=$( { TIMEFORMAT="%R %U %S"; time "$@" >/dev/null 2>/dev/null; } 2>&1 | tail -1)
    w=$(awk '{ printf "%d", $1 * 1000 }' <<<"$out")
    c=$(awk '{ printf "%d", ($2 + $3) * 1000 }' <<<"$out")
    ((w < bw)) && bw=$w
    ((c < bc)) && bc=$c
  done
  echo "$bw $bc"
}

lines=$("${clean[@]}" 2>/dev/null | wc -l)
echo "tracks: $(wc -l <"$TREE/list.txt"), lines printed: $lines"
read -r qw qc < <(best "${clean[@]}")
read -r fw fc < <(best "${peer[@]}")
echo "quillon songs clean --simulate: wall ${qw} ms, cpu ${qc} ms"
echo "find:                           wall ${fw} ms, cpu ${fc} ms"
awk -v qw="$qw" -v fw="$fw" -v qc="$qc" -v fc="$fc" \
  'BEGIN { printf "ratio quillon/find: wall %.2f, cpu %.2f\n", qw / (fw ? fw : 1), qc / (fc ? fc : 1) }'

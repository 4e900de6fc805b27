#!/usr/bin/env bash
# Browses a generated tree of 200,000 files in 20,000 folders for two file
# types with `quillon list browse` and with `find` using the same name
# patterns (case ignored), side by side on the same warm tree, and prints the
# best of several runs of each and their ratio.
#
#   bench/collection_browse.sh [path/to/quillon] [tree folder] [runs]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
QUILLON=${1:-$ROOT/build/quillon}
TREE=${2:-/tmp/quillon-browse-tree}
RUNS=${3:-5}
[ -x "$QUILLON" ] || { echo "missing: $QUILLON (build first)" >&2; exit 1; }

# 20 top folders x 10 x 100 leaves = 20,000 folders below the root (20,220
# with the inner levels), 10 files in each leaf: 200,000 files of eight types.
if [ ! -f "$TREE/.complete" ]; then
  echo "generating $TREE ..." >&2
  rm -rf "$TREE"
  python3 - "$TREE" <<'PY'
import os, sys
root = sys.argv[1]
exts = ["mp3", "MP3", "wav", "jpg", "txt", "ogg", "mkv", "avi", "pdf", "wma"]
n = 0
for a in range(20):
    for b in range(10):
        for c in range(100):
            d = os.path.join(root, f"Artist {a:02d}", f"Album {b}", f"Disc {c:03d}")
            os.makedirs(d, exist_ok=True)
            for f in range(10):
                ext = exts[(a + b + c + f) % len(exts)]
                open(os.path.join(d, f"{f:02d} Track title number {n}.{ext}"), "w").close()
                n += 1
print(n, "files", file=sys.stderr)
PY
  touch "$TREE/.complete"
fi

export QUILLON_HOME=${QUILLON_HOME:-$(mktemp -d)}
best() { # command... -> best wall time in ms over $RUNS runs
  local bestms=999999999
  for _ in $(seq 1 "$RUNS"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    local ms=$(((t1 - t0) / 1000000))
    ((ms < bestms)) && bestms=$ms
  done
  echo $bestms
}

# Warm the cache and check both find the same files.
q=$("$QUILLON" list browse "$TREE" --types "*.mp3,*.wav" 2>/dev/null | wc -l)
f=$(find "$TREE" \( -iname '*.mp3' -o -iname '*.wav' \) -type f | wc -l)
echo "files found: quillon $q, find $f"
[ "$q" = "$f" ] || { echo "result counts differ" >&2; exit 1; }

tq=$(best "$QUILLON" list browse "$TREE" --types "*.mp3,*.wav")
tf=$(best find "$TREE" \( -iname '*.mp3' -o -iname '*.wav' \) -type f)
echo "quillon list browse: ${tq} ms"
echo "find:                ${tf} ms"
awk -v q="$tq" -v f="$tf" 'BEGIN { printf "ratio quillon/find:  %.2f\n", q / f }'

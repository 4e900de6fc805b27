#!/usr/bin/env bash
# Tags 300 copies (by default) of a 4 MB MP3 with ID3v1 and ID3v2 (both
# cleared first) three ways and reports files per second:
#   - bench_tagging (the tagging job's core, in one process),
#   - `quillon tag --list` (the command line, end to end),
#   - id3v2, invoked per file: `id3v2 -D` then `id3v2 -a -t -T -A`.
# Quillon writes each file through a verified copy; the copies of a batch go
# to disk with one flush before they replace the originals, so a crash leaves
# every file old or new. id3v2 rewrites in place without syncing.
#
#   bench/tagging_compare.sh [build folder] [work folder] [count]
#
# Installs ffmpeg (to make the MP3) and id3v2 when they are missing (Debian
# packages; needs root or sudo).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
WORK=${2:-/tmp/quillon-tag-bench}
COUNT=${3:-300}

need=()
for tool in ffmpeg id3v2 bc; do
  command -v $tool >/dev/null || need+=($tool)
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${need[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
for exe in "$BUILD/quillon" "$BUILD/bench/bench_tagging"; do
  [ -x "$exe" ] || { echo "missing: $exe (build first)" >&2; exit 1; }
done

mkdir -p "$WORK"
cd "$WORK"
MASTER=$WORK/master.mp3
if [ ! -f "$MASTER" ]; then
  # About 4 MB: 250 seconds of a tone at 128 kbit/s.
  ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=250" -ac 2 -c:a libmp3lame -b:a 128k "$MASTER"
fi
echo "master: $(stat -c %s "$MASTER") bytes, $COUNT copies"

copies() { # folder
  rm -rf "$1" && mkdir -p "$1"
  for i in $(seq -w 1 "$COUNT"); do cp "$MASTER" "$1/Lanterns - Song $i.mp3"; done
  sync
}
rate() { # files seconds
  awk -v n="$1" -v s="$2" 'BEGIN { printf "%.1f", n / s }'
}
now() { date +%s.%N; }

echo "== bench_tagging"
core=$(QUILLON_BENCH_MP3="$MASTER" QUILLON_BENCH_FILES="$COUNT" "$BUILD/bench/bench_tagging" \
  --benchmark_format=csv 2>/dev/null | awk -F, '/BM_TagFiles/ { print $NF }' | tr -d '"')
echo "files per second: $core"

echo "== quillon tag --list"
copies q
ls "$WORK"/q/*.mp3 > list.txt
export QUILLON_HOME=$WORK/home
mkdir -p "$QUILLON_HOME"
t0=$(now)
"$BUILD/quillon" tag --format "%A% - %T%" --default-track 7 --default-album "Blue Harbor" --list list.txt \
  > quillon.log 2> quillon.err
t1=$(now)
cli=$(rate "$COUNT" "$(echo "$t1 - $t0" | bc)")
echo "files per second: $cli ($(grep -c '^OK - ' quillon.log) OK)"

echo "== id3v2 per file"
copies i
t0=$(now)
for f in i/*.mp3; do
  name=$(basename "$f" .mp3)
  id3v2 -D "$f" > /dev/null
  id3v2 -a "${name%% - *}" -t "${name#* - }" -T 7 -A "Blue Harbor" "$f"
done
t1=$(now)
ref=$(rate "$COUNT" "$(echo "$t1 - $t0" | bc)")
echo "files per second: $ref"

echo "== ratio (quillon / id3v2)"
awk -v a="$core" -v b="$cli" -v r="$ref" \
  'BEGIN { printf "core %.2f, command line %.2f (goal >= 4)\n", a / r, b / r }'
rm -rf q i

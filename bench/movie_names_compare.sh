#!/usr/bin/env bash
# Names 100,000 movie paths (by default) two ways, in the same run, and reports both times:
#   - `quillon movies name --list` (the command line, end to end: settings, rules, every path),
#   - bench/movie_names.py, a python3 script applying the same movie rules the same way
#     (rule after rule, in list order, to every name).
# The paths are realistic release names (years, tags, groups, episodes, discs, brackets);
# the rules are the ones the program uses, dumped with `quillon rules show movie`.
# Both outputs are compared line by line.
#
#   bench/movie_names_compare.sh [build folder] [work folder] [count]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
WORK=${2:-/tmp/quillon-names-bench}
COUNT=${3:-100000}
[ -x "$BUILD/quillon" ] || { echo "missing: $BUILD/quillon (build first)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "missing: python3" >&2; exit 1; }

mkdir -p "$WORK"
export QUILLON_HOME="$WORK/home"
mkdir -p "$QUILLON_HOME"
export QT_QPA_PLATFORM=offscreen

"$BUILD/quillon" rules show movie > "$WORK/rules.txt"

python3 - "$COUNT" > "$WORK/paths.txt" <<'PY'
import random, sys
random.seed(7)
words = ("The Dark Knight Return of the King Spider-Man X-Men Alien Matrix Reloaded Star Wars Empire Strikes Back "
         "Good Bad Ugly Once Upon Time West Amelie City Lights Fish Chips Blade Runner Final Cut Lord Rings Fellowship "
         "Two Towers Casablanca Vertigo Psycho Jaws Heat Fargo Memento Inception Gladiator Titanic Avatar Up").split()
tags = ("720p 1080p BluRay x264 XviD DVDRip BRRip HDTV WEB-DL AAC AC3 DTS PROPER REPACK UNRATED LIMITED EXTENDED "
        "iNTERNAL DVDSCR R5 HDRip 2CD CD1").split()
groups = "YIFY SPARKS aXXo FXG KLAXXON DiAMOND ETRG GECKOS".split()
out = []
for i in range(int(sys.argv[1])):
    title = random.sample(words, random.randint(1, 4))
    year = str(random.randint(1930, 2024))
    sep = random.choice([".", " ", "_", "."])
    form = random.randrange(10)
    t = sep.join(title)
    ext = random.choice(["mkv", "avi", "mp4", "m4v"])
    folder = "/media/films/%s/" % random.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
    picked = random.sample(tags, random.randint(0, 4))
    if form == 0:
        out.append("%s%s (%s)/VIDEO_TS/VTS_01_%d.VOB" % (folder, " ".join(title), year, random.choice([1, 1, 2])))
    elif form == 1:
        out.append("%s%s.%s/BDMV/index.bdmv" % (folder, ".".join(title), year))
    elif form == 2:
        out.append("%s%s%sS%02dE%02d%s%s.%s" % (folder, t, sep, random.randint(1, 9), random.randint(1, 24), sep,
                                             sep.join(picked), ext))
    elif form == 3:
        out.append("%s%s (%s) [%s].%s" % (folder, " ".join(title), year, random.choice(tags), ext))
    elif form == 4:
        out.append("%s%s [ID IMDB %07d].%s" % (folder, " ".join(title), random.randint(1, 9999999), ext))
    elif form == 5:
        out.append("%s%s - %s (%s).%s" % (folder, " ".join(title), random.choice(["Extras", "Part One", "CD1"]), year, ext))
    else:
        out.append("%s%s%s%s%s%s-%s.%s" % (folder, t, sep, year, sep, sep.join(picked), random.choice(groups), ext))
print("\n".join(out))
PY

best() {  # best of three wall-clock runs, in seconds
  local b=""
  for _ in 1 2 3; do
    local s e
    s=$(date +%s.%N)
    "$@" > "$WORK/out.tmp"
    e=$(date +%s.%N)
    local t
    t=$(echo "$e - $s" | bc)
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; fi
  done
  echo "$b"
}

q=$(best "$BUILD/quillon" movies name --list "$WORK/paths.txt")
cp "$WORK/out.tmp" "$WORK/quillon.txt"
p=$(best python3 "$ROOT/bench/movie_names.py" "$WORK/rules.txt" "$WORK/paths.txt")
cp "$WORK/out.tmp" "$WORK/python.txt"

differ=$(diff "$WORK/quillon.txt" "$WORK/python.txt" | grep -c '^<' || true)
echo "paths: $(wc -l < "$WORK/paths.txt"), movie rules: $(grep -c '|' "$WORK/rules.txt")"
printf 'quillon movies name --list: %.3f s\n' "$q"
printf 'python3 movie_names.py:     %.3f s\n' "$p"
printf 'ratio quillon/python:       %.3f\n' "$(echo "$q / $p" | bc -l)"
echo "lines that differ: $differ"

#!/usr/bin/env bash
# Builds Mede8er.db over a collection of 10,000 movie folders (by default), each
# with an XML detail file as the About-image run writes it, and times three ways
# in the same run (median wall time of RUNS runs each, after one warm-up):
#   - `quillon movies db TOP` (the whole command, start-up included),
#   - `find TOP -name '*.xml' | xargs cat > /dev/null` (reading the same files),
#   - a python script (os.walk, xml.etree, hashlib, sqlite3) doing the whole job.
# Goal: quillon at most 1.3 x find | xargs cat.
#
#   bench/movies_db_compare.sh [build folder] [work folder] [count] [runs]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
WORK=${2:-/tmp/quillon-db-bench}
COUNT=${3:-10000}
RUNS=${4:-7}
[ -x "$BUILD/quillon" ] || { echo "missing: $BUILD/quillon (build first)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "missing: python3" >&2; exit 1; }

TOP=$WORK/Movies
mkdir -p "$WORK"
if [ "$(find "$TOP" -name Movieinfo.xml 2>/dev/null | wc -l)" != "$COUNT" ]; then
  rm -rf "$TOP"
  python3 - "$TOP" "$COUNT" <<'PY'
import os, sys
top, count = sys.argv[1], int(sys.argv[2])
genres = ["Action", "Comedy", "Drama", "Crime", "Thriller", "War", "Western", "Family"]
for i in range(count):
    # A few category folders with the movies below them, as collections are kept.
    folder = os.path.join(top, genres[i % len(genres)], "Movie %05d (%d)" % (i, 1950 + i % 70))
    os.makedirs(folder)
    g = "".join("<genre>%s</genre>\r\n" % genres[(i + k) % len(genres)] for k in range(1 + i % 4))
    cast = "".join("<actor>Actor %d&#x2e;%d</actor>\r\n" % (i, k) for k in range(10))
    xml = ('<?xml version="1.0" encoding="utf-8" ?>\r\n<details>\r\n<movie>\r\n'
           "<title>Movie %05d</title>\r\n<year>%d</year>\r\n<rating>%d</rating>\r\n"
           "<plot>A retired sailor takes the keeper&#x27;s post on a northern island&#x2e; %s</plot>\r\n"
           "<runtime>%d min</runtime>\r\n<genres>\r\n%s</genres>\r\n<director>Mara Quist</director>\r\n"
           "<cast>\r\n%s</cast>\r\n</movie>\r\n</details>\r\n") % (
        i, 1950 + i % 70, 10 + i % 90, "Storms come. " * 20, 80 + i % 60, g, cast)
    with open(os.path.join(folder, "Movieinfo.xml"), "w", newline="") as f:
        f.write(xml)
PY
fi
echo "collection: $COUNT XML files, $(du -sh "$TOP" | cut -f1)"

cat > "$WORK/peer.py" <<'PY'
# The same job in python: every *.xml below the top folder's sub-folders, breadth first,
# genre (up to three), year and rating read, one row each in MovieData.
import hashlib, os, sqlite3, sys, time
import xml.etree.ElementTree as ET
top = sys.argv[1].rstrip("/") + "/"
db = sqlite3.connect(top + "Mede8er.db")
db.execute("DROP TABLE IF EXISTS MovieData")
db.execute("CREATE TABLE IF NOT EXISTS MovieData  (HashCode TEXT,Genre TEXT,Year TEXT,Rating TEXT,Folder TEXT,"
           "Timestamp TEXT)")
rows = []
queue = [top]
while queue:
    folder = queue.pop(0)
    with os.scandir(folder) as it:
        entries = sorted(it, key=lambda e: e.name)
    for e in entries:
        if e.name.startswith("."):
            continue
        if e.is_dir(follow_symlinks=False):
            queue.append(e.path + "/")
        elif folder != top and e.name.lower().endswith(".xml"):
            try:
                movie = ET.parse(e.path).getroot().find("movie")
            except ET.ParseError:
                continue
            genre = "/".join((g.text or "").strip() for g in movie.findall("genres/genre")[:3])
            year = (movie.findtext("year") or "").strip()
            rating = (movie.findtext("rating") or "").strip().replace(".", "").replace(",", "")
            try:
                r = int(rating)
                rating = "5" if r >= 80 else "4" if r >= 60 else "3" if r >= 40 else "2" if r >= 20 else "1"
            except ValueError:
                rating = "1" if rating else ""
            t = e.stat().st_mtime
            stamp = int(t) + (3600 if time.localtime(t).tm_isdst > 0 else 0)
            rel = folder[len(top):].strip("/")
            rows.append((hashlib.md5(rel.encode()).hexdigest(), genre, year, rating, rel, str(stamp)))
db.executemany("INSERT INTO MovieData VALUES (?,?,?,?,?,?)", rows)
db.commit()
PY

export QUILLON_HOME=$WORK/home
mkdir -p "$QUILLON_HOME"
# Median wall milliseconds of RUNS runs of a shell command, after one warm-up.
median_ms() {
  local times=() t0 t1
  bash -c "$1" >/dev/null 2>&1
  for _ in $(seq "$RUNS"); do
    t0=$(date +%s%N)
    bash -c "$1" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}
q=$(median_ms "'$BUILD/quillon' movies db '$TOP'")
c=$(median_ms "find '$TOP' -name '*.xml' -print0 | xargs -0 cat")
p=$(median_ms "python3 '$WORK/peer.py' '$TOP'")
echo "quillon movies db:      $q ms"
echo "find | xargs cat:       $c ms"
echo "python (etree, sqlite): $p ms"
awk -v q="$q" -v c="$c" -v p="$p" 'BEGIN { printf "quillon / cat %.2f (goal <= 1.3), quillon / python %.2f\n", q / c, q / p }'

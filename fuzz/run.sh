#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build: first each seed once (whole files,
# whatever their size), then SECONDS of fuzzing from the seeds and the corpus
# kept in BUILD/fuzz/corpus/. A target fails on a crash, a sanitizer report, a
# property it checks, an input slower than the time bound or more memory than
# the limit; the input is saved in BUILD/fuzz/artifacts/TARGET/.
#
#   fuzz/run.sh BUILD [SECONDS] [TARGET...]     (QUILLON_FUZZ_SEED=N repeats the same mutations)
#
# fuzz/known-failing.txt (temporary) names faults being fixed elsewhere: a
# target with property tags reports those properties as known faults and goes
# on fuzzing (anything else still fails it); a target without tags may fail
# without failing the run. QUILLON_FUZZ_STRICT=1 ignores the list. The inputs
# in fuzz/findings/TARGET/ are run with the seeds, so a fixed fault stays fixed.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$(realpath "${1:?usage: fuzz/run.sh BUILD [SECONDS] [TARGET...]}")
SECONDS_EACH=${2:-20}
shift $(($# >= 2 ? 2 : 1))
SHARED=$(realpath -m "$ROOT/../shared/fixtures/web")
TIMEOUT=5        # seconds one input may take
RSS_MB=2560      # memory one run may use
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/fuzz/lsan.supp}
export QUILLON_FUZZ_TIME_MS=$((TIMEOUT * 1000))  # the targets' own bound, in CPU time

# target  max_len  seed sources (fuzz/seeds/TARGET is always used; web: is the shared saved pages,
#                  page: the same with a raw answer's headers dropped and .gz unpacked)
TABLE="
inifile      1048576  -
textfiles    1048576  -
playlists    262144   -
searchpage   524288   page:imdb-search
titlepage    1048576  page:imdb-title
plotcredits  524288   page:imdb-plotsummary page:imdb-fullcredits
songjson     262144   web:discogs-search
moviefiles   65536    -
template     65536    -
aboutrender  65536    fuzz/seeds/template/template.ait
id3          65536    tests/fixtures/tagging
jpeghead     65536    src/aboutimages/art/*.jpg
"

# Copies the seeds of one target into dir.
prepare_seeds() { # target dir sources...
  local target=$1 dir=$2; shift 2
  rm -rf "$dir" && mkdir -p "$dir"
  [ -d "fuzz/seeds/$target" ] && cp fuzz/seeds/"$target"/* "$dir"/ 2>/dev/null
  local src f
  for src in "$@"; do
    case "$src" in
      -|tests-ini) ;;
      page:*)
        [ -d "$SHARED" ] || continue
        for f in "$SHARED"/${src#page:}/*; do
          case "$f" in
            *.gz) zcat "$f" >"$dir/$(basename "${f%.gz}")" ;;
            *.http) awk 'body { print; next } /^\r?$/ { body = 1 }' "$f" >"$dir/$(basename "$f").body" ;;
            *) cp "$f" "$dir/" ;;
          esac
        done
        ;;
      web:*)
        [ -d "$SHARED" ] || continue
        for f in "$SHARED"/${src#web:}; do [ -f "$f" ] && cp "$f" "$dir/$(basename "$(dirname "$f")")-$(basename "$f")"; done
        ;;
      *)
        for f in $src; do
          if [ -d "$f" ]; then cp "$f"/* "$dir/"; elif [ -f "$f" ]; then cp "$f" "$dir/"; fi
        done
        ;;
    esac
  done
}

# The known-failing line of a target without its comment: "TARGET [TAG...]", or nothing.
known_entry() {
  [ "${QUILLON_FUZZ_STRICT:-0}" = 1 ] && return 0
  sed -e 's/#.*//' fuzz/known-failing.txt 2>/dev/null | awk -v t="$1" '$1 == t { $1 = $1; print; exit }'
}

passed=() failed=() allowed=()
while read -r target maxlen sources; do
  [ -n "$target" ] || continue
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$target"; then continue; fi
  bin="$BUILD/fuzz/fuzz_$target"
  if [ ! -x "$bin" ]; then
    echo "fuzz_$target: not built in $BUILD" >&2
    failed+=("$target")
    continue
  fi
  seeds="$BUILD/fuzz/seeds/$target" corpus="$BUILD/fuzz/corpus/$target" artifacts="$BUILD/fuzz/artifacts/$target/"
  # shellcheck disable=SC2086
  prepare_seeds "$target" "$seeds" $sources
  mkdir -p "$corpus" "$artifacts"
  log="$BUILD/fuzz/$target.log"
  known=$(known_entry "$target")
  export QUILLON_FUZZ_KNOWN="${known#"$target"}"
  opts=(-timeout=$TIMEOUT -rss_limit_mb=$RSS_MB -artifact_prefix="$artifacts")
  # A fixed QUILLON_FUZZ_SEED makes the mutations repeat from run to run (CI); unset, each run differs.
  [ -n "${QUILLON_FUZZ_SEED:-}" ] && opts+=(-seed="$QUILLON_FUZZ_SEED")
  echo "== fuzz_$target: $(find "$seeds" -type f | wc -l) seeds, then ${SECONDS_EACH}s (max_len $maxlen)"
  ok=1
  mapfile -t seedfiles < <(find "$seeds" fuzz/findings/"$target" -type f 2>/dev/null | sort)
  : >"$log"
  if [ ${#seedfiles[@]} -gt 0 ]; then
    # A hang that the bounds miss still ends: the whole pass has a limit of its own.
    timeout -k 10 $((${#seedfiles[@]} * TIMEOUT * 4 + 120)) "$bin" "${opts[@]}" "${seedfiles[@]}" >>"$log" 2>&1 || ok=0
  fi
  if [ "$SECONDS_EACH" -gt 0 ]; then
    timeout -k 10 $((SECONDS_EACH + TIMEOUT * 4 + 120)) \
      "$bin" "${opts[@]}" -max_len="$maxlen" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
      "$corpus" "$seeds" >>"$log" 2>&1 || ok=0
  fi
  grep -h 'known fault \[' "$log" | sort -u | sed 's/^/   !! /'
  if [ $ok = 1 ]; then
    grep -E '^stat::number_of_executed_units' "$log" | tail -1 | sed "s/^/   /"
    passed+=("$target")
  else
    grep -E 'ERROR: libFuzzer|ERROR: AddressSanitizer|runtime error|property violated|^  [^ ]|Test unit written|SUMMARY' "$log" |
      head -8 | sed 's/^/   /'
    if [ -n "$known" ] && [ -z "$QUILLON_FUZZ_KNOWN" ]; then
      echo "!! fuzz_$target FAILED, allowed for now by fuzz/known-failing.txt (full log: $log)"
      allowed+=("$target")
    else
      echo "!! fuzz_$target FAILED (full log: $log)"
      failed+=("$target")
    fi
  fi
done <<<"$TABLE"

echo "fuzz targets passed: ${#passed[@]}; failed: ${#failed[@]} ${failed[*]}"
if [ ${#allowed[@]} -gt 0 ]; then
  echo "!! KNOWN FAILING fuzz targets (fuzz/known-failing.txt, temporary): ${allowed[*]}"
fi
for t in "${passed[@]}"; do
  if [ -n "$(known_entry "$t")" ] && ! grep -q 'known fault \[' "$BUILD/fuzz/$t.log"; then
    echo "note: fuzz_$t showed none of its known faults: take it out of fuzz/known-failing.txt?"
  fi
done
[ ${#failed[@]} -eq 0 ]

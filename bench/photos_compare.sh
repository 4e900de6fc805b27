#!/usr/bin/env bash
# Fits 20 photos of 6000 x 4000 (with EXIF, XMP, IPTC, ICC and a comment)
# into 1920 x 1080 at quality 90, keeping metadata, with quillon,
# vipsthumbnail and (when present) ImageMagick's mogrify. Reports for each the
# time per photo (best wall-clock of ROUNDS runs, taken in turns so that load
# from elsewhere hits all alike; CPU time and peak memory of that run) and the
# mean PSNR of its outputs against a Lanczos-resized reference of the same
# size made from the full-size photo.
#
# The reference is kept at 16 bits a channel ("PSNR dB"). ImageMagick's 8-bit
# copy of it is shown too ("8-bit ref"): it truncates instead of rounding, so
# every value sits about half a step low (52.9 dB against its own 16-bit
# source), which rewards outputs that err downwards over exact ones.
#
#   bench/photos_compare.sh [path/to/quillon] [work folder]
#   ROUNDS=3 (default) runs per tool
#
# Installs vipsthumbnail, ImageMagick (reference and PSNR) and exiftool when
# they are missing (Debian packages; needs root or sudo).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
QUILLON=${1:-$ROOT/build/quillon}
WORK=${2:-/tmp/quillon-photo-bench}
ROUNDS=${ROUNDS:-3}
COUNT=20
MASTERS=4

need=()
command -v vipsthumbnail >/dev/null || need+=(libvips-tools)
{ command -v compare >/dev/null && command -v identify >/dev/null; } || need+=(imagemagick)
command -v exiftool >/dev/null || need+=(libimage-exiftool-perl)
[ -x /usr/bin/time ] || need+=(time)
command -v bc >/dev/null || need+=(bc)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${need[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
HAVE_MOGRIFY=0
command -v mogrify >/dev/null && HAVE_MOGRIFY=1
[ -x "$QUILLON" ] || { echo "missing: $QUILLON (build first)" >&2; exit 1; }
QUILLON=$(cd "$(dirname "$QUILLON")" && pwd)/$(basename "$QUILLON")

ICC=""
for f in /usr/share/color/icc/ghostscript/srgb.icc /usr/share/color/icc/colord/sRGB.icc; do
  [ -f "$f" ] && { ICC=$f; break; }
done

mkdir -p "$WORK/masters"
cd "$WORK"

# A few different 24-megapixel pictures with camera-like detail and noise.
for m in $(seq 1 $MASTERS); do
  f=masters/m$m.jpg
  [ -f $f ] && continue
  echo "generating $f"
  convert -seed $m -size 1500x1000 plasma:fractal -resize '6000x4000!' -attenuate 0.4 +noise Gaussian \
    -quality 92 $f
  exiftool -q -overwrite_original -Make=Bench -Model="Camera $m" -DateTimeOriginal="2023:07:0$m 10:20:30" \
    -ExifImageWidth=6000 -ExifImageHeight=4000 -XMP-dc:Title="Photo $m" -XMP-dc:Creator="Bench" \
    -IPTC:Caption-Abstract="Caption $m" -IPTC:Keywords=bench -Comment="comment $m" \
    ${ICC:+"-ICC_Profile<=$ICC"} $f
done
for m in $(seq 1 $MASTERS); do
  [ -f masters/ref16_$m.png ] || convert masters/m$m.jpg -filter Lanczos -resize '1620x1080!' -depth 16 masters/ref16_$m.png
  [ -f masters/ref$m.png ] || convert masters/m$m.jpg -filter Lanczos -resize '1620x1080!' masters/ref$m.png
done

fresh() { # dir
  rm -rf "$1" && mkdir -p "$1"
  for i in $(seq -w 1 $COUNT); do cp masters/m$(( (10#$i - 1) % MASTERS + 1 )).jpg "$1/p$i.jpg"; done
}

# Keeps the best wall-clock of the rounds, with that run's CPU (user + system)
# time and peak memory: <name>_wall, <name>_cpu (ms per photo), <name>_mem (MB).
timed() { # name command...
  local name=$1; shift
  /usr/bin/time -f "%e %U %S %M" -o "$WORK/$name.time" "$@" >/dev/null 2>&1
  local wall user sys rss
  read -r wall user sys rss <"$WORK/$name.time"
  wall=$(echo "$wall * 1000 / $COUNT" | bc -l)
  local best=${name}_wall
  if [ -z "${!best:-}" ] || [ "$(echo "$wall < ${!best}" | bc -l)" = 1 ]; then
    printf -v "${name}_wall" "%.0f" "$wall"
    printf -v "${name}_cpu" "%.0f" "$(echo "($user + $sys) * 1000 / $COUNT" | bc -l)"
    printf -v "${name}_mem" "%.0f" "$(echo "$rss / 1024" | bc -l)"
  fi
}

export QUILLON_HOME="$WORK/home"
mkdir -p "$QUILLON_HOME"
for r in $(seq 1 "$ROUNDS"); do
  fresh quillon
  fresh vips && mkdir -p vips/out
  [ $HAVE_MOGRIFY = 1 ] && fresh magick
  sync
  timed q "$QUILLON" photos resize --pixels 1920x1080 --keep-aspect --quality 90 --no-backup quillon/*.jpg
  timed v vipsthumbnail -s 1920x1080 -o "$WORK/vips/out/%s.jpg[Q=90]" vips/*.jpg
  [ $HAVE_MOGRIFY = 1 ] && timed g mogrify -resize 1920x1080 -quality 90 magick/*.jpg
done

psnr() { # out reference
  compare -metric PSNR "$1" "$2" null: 2>&1 || true
}
mean_psnr() { # dir-with-outputs [reference prefix]
  local sum=0 n=0 ref=${2:-ref16_}
  for i in $(seq -w 1 $COUNT); do
    local m=$(( (10#$i - 1) % MASTERS + 1 ))
    local p
    p=$(psnr "$1/p$i.jpg" masters/$ref$m.png)
    sum=$(echo "$sum + $p" | bc -l); n=$((n + 1))
  done
  echo "$sum / $n" | bc -l | xargs printf "%.2f"
}

meta() { # file
  exiftool -s3 -ExifImageWidth -ExifImageHeight -XMP-dc:Title -IPTC:Caption-Abstract -ICC_Profile:ProfileDescription \
    -Comment "$1" | paste -sd'|'
}

q_psnr=$(mean_psnr quillon)
v_psnr=$(mean_psnr vips/out)
echo
echo "20 photos 6000x4000 -> fit 1920x1080, quality 90 ($(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)," \
  "best of $ROUNDS)"
row='%-14s %8s %8s %8s %8s %10s  %s\n'
printf "$row" tool "wall ms" "CPU ms" "peak MB" "PSNR dB" "8-bit ref" "metadata kept (EXIF size|XMP|IPTC|ICC|comment)"
printf "$row" quillon "$q_wall" "$q_cpu" "$q_mem" "$q_psnr" "$(mean_psnr quillon ref)" "$(meta quillon/p01.jpg)"
printf "$row" vipsthumbnail "$v_wall" "$v_cpu" "$v_mem" "$v_psnr" "$(mean_psnr vips/out ref)" "$(meta vips/out/p01.jpg)"
if [ $HAVE_MOGRIFY = 1 ]; then
  printf "$row" mogrify "$g_wall" "$g_cpu" "$g_mem" "$(mean_psnr magick)" "$(mean_psnr magick ref)" "$(meta magick/p01.jpg)"
fi
echo "(per photo; output $(identify -format '%wx%h' quillon/p01.jpg) for quillon," \
  "$(identify -format '%wx%h' vips/out/p01.jpg) for vipsthumbnail)"
echo "quillon time / vipsthumbnail time: $(echo "$q_wall / $v_wall" | bc -l | xargs printf '%.2f') (goal <= 0.80)"
echo "quillon peak memory / vipsthumbnail peak memory: $(echo "$q_mem / $v_mem" | bc -l | xargs printf '%.2f') (goal <= 1.00)"
echo "quillon PSNR - vipsthumbnail PSNR: $(echo "$q_psnr - $v_psnr" | bc -l | xargs printf '%+.2f') dB (goal >= 0)"

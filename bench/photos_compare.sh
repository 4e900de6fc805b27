#!/usr/bin/env bash
# Fits 20 photos of 6000 x 4000 (with EXIF, XMP, IPTC, ICC and a comment)
# into 1920 x 1080 at quality 90, keeping metadata, with quillon, vipsthumbnail
# and ImageMagick's mogrify, and reports time per photo and the PSNR of each
# output against a Lanczos-resized reference of the same size.
#
#   bench/photos_compare.sh [path/to/quillon] [work folder]
#
# Needs ImageMagick (convert, mogrify, compare), vipsthumbnail and exiftool.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
QUILLON=${1:-$ROOT/build/quillon}
WORK=${2:-/tmp/quillon-photo-bench}
ICC=/usr/share/color/icc/ghostscript/srgb.icc
COUNT=20
MASTERS=4

for tool in convert mogrify compare vipsthumbnail exiftool; do
  command -v $tool >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$QUILLON" ] || { echo "missing: $QUILLON (build first)" >&2; exit 1; }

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
  convert $f -filter Lanczos -resize '1620x1080!' masters/ref$m.png
done

fresh() { # dir
  rm -rf "$1" && mkdir -p "$1"
  for i in $(seq -w 1 $COUNT); do cp masters/m$(( (10#$i - 1) % MASTERS + 1 )).jpg "$1/p$i.jpg"; done
}

# Wall-clock and CPU (user + system) milliseconds per photo of one command.
timed() { # name command...
  local name=$1; shift
  /usr/bin/time -f "%e %U %S" -o "$WORK/$name.time" "$@" >/dev/null 2>&1
  read -r wall user sys <"$WORK/$name.time"
  printf -v "${name}_wall" "%.0f" "$(echo "$wall * 1000 / $COUNT" | bc -l)"
  printf -v "${name}_cpu" "%.0f" "$(echo "($user + $sys) * 1000 / $COUNT" | bc -l)"
}

fresh quillon
fresh vips && mkdir -p vips/out
fresh magick
sync

export QUILLON_HOME="$WORK/home"
mkdir -p "$QUILLON_HOME"
timed q "$QUILLON" photos resize --pixels 1920x1080 --keep-aspect --quality 90 --no-backup quillon/*.jpg
timed v vipsthumbnail -s 1920x1080 -o "$WORK/vips/out/%s.jpg[Q=90]" vips/*.jpg
timed g mogrify -resize 1920x1080 -quality 90 magick/*.jpg

psnr() { # out master-number
  compare -metric PSNR "$1" masters/ref$2.png null: 2>&1 || true
}
mean_psnr() { # dir-with-outputs
  local sum=0 n=0
  for i in $(seq -w 1 $COUNT); do
    local m=$(( (10#$i - 1) % MASTERS + 1 ))
    local p=$(psnr "$1/p$i.jpg" $m)
    sum=$(echo "$sum + $p" | bc -l); n=$((n + 1))
  done
  echo "$sum / $n" | bc -l | xargs printf "%.2f"
}

meta() { # file
  exiftool -s3 -ExifImageWidth -ExifImageHeight -XMP-dc:Title -IPTC:Caption-Abstract -ICC_Profile:ProfileDescription \
    -Comment "$1" | paste -sd'|'
}

echo
echo "20 photos 6000x4000 -> fit 1920x1080, quality 90 ($(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
printf "%-14s %9s %9s %8s  %s\n" tool "wall ms" "CPU ms" "PSNR dB" "metadata kept (EXIF size|XMP|IPTC|ICC|comment)"
printf "%-14s %9s %9s %8s  %s\n" quillon "$q_wall" "$q_cpu" "$(mean_psnr quillon)" "$(meta quillon/p01.jpg)"
printf "%-14s %9s %9s %8s  %s\n" vipsthumbnail "$v_wall" "$v_cpu" "$(mean_psnr vips/out)" "$(meta vips/out/p01.jpg)"
printf "%-14s %9s %9s %8s  %s\n" mogrify "$g_wall" "$g_cpu" "$(mean_psnr magick)" "$(meta magick/p01.jpg)"
echo "(per photo; output $(identify -format '%wx%h' quillon/p01.jpg) for all three)"
echo "wall-clock speed-up: $(echo "$v_wall / $q_wall" | bc -l | xargs printf '%.2f')x vs vipsthumbnail," \
  "$(echo "$g_wall / $q_wall" | bc -l | xargs printf '%.2f')x vs mogrify"

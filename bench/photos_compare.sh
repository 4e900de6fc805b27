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

now() { date +%s.%N; }
per_photo_ms() { echo "($2 - $1) * 1000 / $COUNT" | bc -l | xargs printf "%.0f"; }

fresh quillon
fresh vips && mkdir -p vips/out
fresh magick
sync

export QUILLON_HOME="$WORK/home"
mkdir -p "$QUILLON_HOME"
t0=$(now)
"$QUILLON" photos resize --pixels 1920x1080 --keep-aspect --quality 90 --no-backup quillon/*.jpg >/dev/null 2>&1
t1=$(now)
vipsthumbnail -s 1920x1080 -o "$WORK/vips/out/%s.jpg[Q=90]" vips/*.jpg
t2=$(now)
mogrify -resize 1920x1080 -quality 90 magick/*.jpg
t3=$(now)

q=$(per_photo_ms $t0 $t1)
v=$(per_photo_ms $t1 $t2)
g=$(per_photo_ms $t2 $t3)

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
echo "20 photos 6000x4000 -> fit 1920x1080, quality 90 ($(nproc) cores)"
printf "%-14s %10s %10s  %s\n" tool "ms/photo" "PSNR dB" "metadata kept (EXIF size|XMP|IPTC|ICC|comment)"
printf "%-14s %10s %10s  %s\n" quillon "$q" "$(mean_psnr quillon)" "$(meta quillon/p01.jpg)"
printf "%-14s %10s %10s  %s\n" vipsthumbnail "$v" "$(mean_psnr vips/out)" "$(meta vips/out/p01.jpg)"
printf "%-14s %10s %10s  %s\n" mogrify "$g" "$(mean_psnr magick)" "$(meta magick/p01.jpg)"
echo "output size: $(identify -format '%wx%h' quillon/p01.jpg) (quillon), $(identify -format '%wx%h' vips/out/p01.jpg) (vips), $(identify -format '%wx%h' magick/p01.jpg) (mogrify)"
echo "speed-up: $(echo "$v / $q" | bc -l | xargs printf '%.2f')x vs vipsthumbnail, $(echo "$g / $q" | bc -l | xargs printf '%.2f')x vs mogrify"

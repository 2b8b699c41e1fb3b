#!/bin/sh
# Renders the program's images from their SVG sources in resources/src/ to the PNG and ICO
# files that res.qrc compiles in. The build does not run this; run it after editing a source
# and commit the rendered files with it. Needs rsvg-convert (librsvg2-bin) and ImageMagick.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
src="$root/resources/src"
res="$root/resources"

# render <source name> <target path> <width> <height>
render() {
    rsvg-convert --format=png --width="$3" --height="$4" "$src/$1.svg" --output="$res/$2.tmp"
    # 32-bit RGBA, no time stamps, so that a re-render of an unchanged source is byte-identical.
    convert "$res/$2.tmp" -strip -define png:exclude-chunks=date,time "PNG32:$res/$2"
    rm -f "$res/$2.tmp"
}

# opaque <target path>: drops the alpha channel of an image whose background is opaque.
opaque() {
    convert "$res/$1" -background white -alpha remove -alpha off -strip \
        -define png:exclude-chunks=date,time "PNG24:$res/$1"
}

mkdir -p "$res/icones" "$res/toolbar" "$res/instituicoes"

render coronaLogo icones/coronaLogo128.png 128 128
# The window icon: one 32-bit 128 x 128 image.
convert "$res/icones/coronaLogo128.png" -define icon:auto-resize=128 "ICO:$res/icones/coronaLogo.ico"

for name in expPDF expCSV expExcel expJSON relatorio; do
    render "$name" "toolbar/$name.png" 330 435
done
for name in expJpg expPng expSVG; do
    render "$name" "toolbar/$name.png" 420 375
done
for name in ajuda sobre; do
    render "$name" "toolbar/$name.png" 69 69
done
for name in play pause; do
    render "$name" "toolbar/$name.png" 100 100
done
for name in close undock; do
    render "$name" "toolbar/$name.png" 64 64
done
render marca icones/marca.png 14 14

render neru instituicoes/neru.png 212 419
opaque instituicoes/neru.png
render tolmTransp instituicoes/tolmTransp.png 418 419

#!/usr/bin/env bash
# Renders the front end's pictures from their SVG sources and writes the flat models that show them.
#   sample/art/make_front_end.sh <atlas_writer program>
set -euo pipefail
cd "$(dirname "$0")"
writer=$1
data=../data
# picture  render size  model size  looks
while read -r name pw ph mw mh columns rows; do
    rsvg-convert -w "$pw" -h "$ph" "$name.svg" -o "$data/$name.png"
    "$writer" model "$data" "$name" "$mw" "$mh" "$columns" "$rows"
done <<'LIST'
menu_back 256 192 1024 768 1 1
panel 128 128 400 400 1 1
menu_button 256 64 160 36 2 2
small_button 48 48 24 24 2 2
check_box 96 48 24 24 4 2
slider_track 64 8 120 8 1 1
LIST

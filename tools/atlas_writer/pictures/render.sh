#!/usr/bin/env bash
# Renders the pictures of the main menu, the options window, the profile menu and the message boxes' buttons into
# the sample data (needs rsvg-convert, Debian's librsvg2-bin), then writes the models that show their looks. Run with
# the atlas writer built:
#   tools/atlas_writer/pictures/render.sh <atlas_writer binary>
set -euo pipefail
writer=$(realpath "$1")
cd "$(dirname "$0")"
data=../../../sample/data
# picture  render size  model size  looks
while read -r name pw ph mw mh columns rows; do
    rsvg-convert -w "$pw" -h "$ph" "$name.svg" -o "$data/$name.png"
    "$writer" model "$data" "$name" "$mw" "$mh" "$columns" "$rows"
done <<'LIST'
menu_back 256 192 1024 768 1 1
panel 128 128 400 400 1 1
menu_button 256 64 160 36 2 2
small_button 48 48 24 24 2 2
box_button 240 64 120 32 2 2
check_box 96 48 24 24 4 2
slider_track 64 8 120 8 1 1
LIST

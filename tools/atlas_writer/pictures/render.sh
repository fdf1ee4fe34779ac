#!/usr/bin/env bash
# Renders the pictures of the main menu, the options window, the profile menu, the message boxes' buttons, the game
# panel (its hint objects and aims journal too), the inventory items, the quay's objects and the lighthouse's lock
# keys and mechanism into the sample data (needs rsvg-convert, Debian's librsvg2-bin), then writes the models that
# show their looks. Run with the atlas writer built:
#   tools/atlas_writer/pictures/render.sh <atlas_writer binary>
set -euo pipefail
writer=$(realpath "$1")
cd "$(dirname "$0")"
data=../../../sample/data
# picture  render size  model size  looks  [SVG source, when it is not named like the picture]
while read -r name pw ph mw mh columns rows source; do
    rsvg-convert -w "$pw" -h "$ph" "${source:-$name}.svg" -o "$data/$name.png"
    "$writer" model "$data" "$name" "$mw" "$mh" "$columns" "$rows"
done <<'LIST'
menu_back 256 192 1024 768 1 1
panel 128 128 400 400 1 1
menu_button 256 64 160 36 2 2
small_button 48 48 24 24 2 2
box_button 240 64 120 32 2 2
check_box 96 48 24 24 4 2
slider_track 64 8 120 8 1 1
gp_strip 1024 120 1024 120 1 1
gp_frame 440 100 440 100 1 1
gp_arrows 80 120 40 60 2 2
gp_arrows_back 80 120 40 60 2 2
gp_menu 128 128 64 64 2 2
gp_hint 64 64 64 64 1 1
gp_diary 72 80 72 80 1 1
gp_room 112 112 56 56 2 2
gp_tab 192 56 96 28 2 2
gp_sparkle 96 96 96 96 1 1
boat_hook 128 128 64 64 1 1
grapple 128 128 64 64 1 1
(7)statue 96 128 48 64 1 1 carving
l01_boat_hook 200 50 200 50 1 1
l01_carving 48 64 48 64 1 1 carving
l01_water 180 64 180 64 1 1
l02_lock_key_1 56 56 28 28 1 1
l02_lock_key_2 56 56 28 28 1 1
l02_lock_key_3 56 56 28 28 1 1
l02_mechanism 192 152 96 76 1 1
hint_button 128 128 64 64 2 2
hint_charge 96 16 48 8 1 1
hint_fx 96 96 96 96 1 1
hint_arrow 48 64 48 64 1 1
hint_exit 64 64 64 64 1 1
aims_back 300 140 300 140 1 1
aims_row 260 26 260 26 1 1
aims_up 48 48 24 24 2 2
aims_down 48 48 24 24 2 2
LIST

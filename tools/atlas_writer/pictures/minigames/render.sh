#!/usr/bin/env bash
# Renders the mini-games' and the arcade's pictures into the sample data (needs rsvg-convert, Debian's
# librsvg2-bin), then writes the flat models that show them. Run with the atlas writer built:
#   tools/atlas_writer/pictures/minigames/render.sh <atlas_writer binary>
set -euo pipefail
writer=$(realpath "$1")
cd "$(dirname "$0")"
data=../../../../sample/data
# picture  render size  model size  [centred: the model is centred on its origin, for what turns]
list=$(cat <<'LIST'
mg_frame 400 300 800 600
mg_close 40 40 40 40
mg_skip 110 36 110 36
mg_skip_bar 64 8 110 8
mg_wires_back 372 272 744 544
mg_coins_back 372 272 744 544
mg_coin_sign 30 30 30 30
mg_toy 210 230 420 460
mg_thread 140 14 140 14
mg_patch 96 96 96 96
mg_keyhole 44 64 44 64
mg_lock_key 44 64 44 64
mg_key_item 80 40 80 40
mg_wire_red 90 14 90 14
mg_wire_green 90 14 90 14
mg_wire_blue 90 14 90 14
mg_wire_main 120 16 120 16
mg_arrow_left 56 56 56 56
mg_arrow_right 56 56 56 56
mg_counter 44 36 44 36
mg_basement_back 372 272 744 544
mg_crate_h 220 40 220 40
mg_crate_v 40 220 40 220
mg_walker 36 36 36 36 centred
mg_crash 64 64 64 64 centred
mg_dark 16 16 744 544
mg_finish 100 100 100 100
mg_victory 420 160 420 160
l90_arcade_back 512 384 1024 768
mg_cabinet 72 120 72 120
mg_cabinet_lit 72 120 72 120
mg_arcade_sign 100 56 100 56
LIST
)
for n in 1 2 3; do
    list+=$'\n'"mg_fuse_$n 100 48 100 48"$'\n'"mg_fuse_socket_$n 100 48 100 48"
done
for n in 1 2 3 4 5 6 7 8 9; do
    list+=$'\n'"mg_coin_$n 72 72 72 72"$'\n'"mg_coin_place_$n 72 72 72 72"
done
while read -r name pw ph mw mh centred; do
    rsvg-convert -w "$pw" -h "$ph" "$name.svg" -o "$data/$name.png"
    "$writer" model "$data" "$name" "$mw" "$mh" 1 1 $centred
done <<<"$list"
# The bomb's normal map: a texture it only holds, no model.
rsvg-convert -w 64 -h 64 normal_map.svg -o "$data/normal_map.png"

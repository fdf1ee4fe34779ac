#!/usr/bin/env bash
# Renders the pictures of the moving mini-games (bats, filter, helicopter, boat, worms, fish) into the sample data (needs
# rsvg-convert, Debian's librsvg2-bin), then writes the flat models that show them. Run with the atlas writer built:
#   tools/atlas_writer/pictures/minigames/render_moving.sh <atlas_writer binary>
set -euo pipefail
writer=$(realpath "$1")
cd "$(dirname "$0")"
data=../../../../sample/data
# picture  render size  model size  [centred: the model is centred on its origin, for what moves and turns]
# A last word names the SVG source when it is not named like the picture ("-" for a model that is not centred).
while read -r name pw ph mw mh centred source; do
    [ "$centred" = "-" ] && centred=""
    rsvg-convert -w "$pw" -h "$ph" "${source:-$name}.svg" -o "$data/$name.png"
    "$writer" model "$data" "$name" "$mw" "$mh" 1 1 $centred
done <<'LIST'
mg_bats_back 372 272 744 544
mg_bats_rock 160 80 160 80
mg_bats_exit 100 200 100 200
mg_bat 48 32 48 32 centred
mg_lantern 64 64 64 64 centred
mg_bats_frame_h 400 14 800 28
mg_bats_frame_v 14 300 28 600
mg_bats_wall 93 3 744 24
mg_bats_wall_short 23 3 180 24 - mg_bats_wall
mg_filter_back 372 272 744 544
mg_filter_chamber 111 62 444 246 centred
mg_filter_gate 90 50 90 50 centred
mg_filter_plate 130 3 520 12
mg_filter_wall 136 6 544 24
mg_filter_water 20 20 20 20 centred
mg_filter_poison 20 20 20 20 centred
mg_filter_line 16 120 16 120
mg_heli_sky 256 96 2048 768
mg_heli_far 384 55 1536 220
mg_heli_hills 448 40 1792 160
mg_heli_ground 512 15 2048 60
mg_heli_grass 640 10 2560 40
mg_heli_rock 120 220 120 220
mg_heli_spike 120 160 120 160
mg_heli_pad 120 60 120 60
mg_heli_home 120 80 120 80
mg_heli_crate 50 40 50 40 centred
mg_heli_body 96 48 96 48 centred
mg_heli_box 8 8 80 44 centred
mg_heli_probe 8 8 70 30 centred mg_heli_box
mg_wide_frame 512 384 1024 768
mg_boat_river 384 136 1536 544
mg_boat_bank 768 30 1536 60
mg_boat_jetty 160 40 160 40
mg_boat_rock 100 80 100 80
mg_boat_ship 200 70 200 70
mg_boat_hull 8 8 200 70 - mg_heli_box
mg_boat_cloud 60 272 120 544
mg_boat_buoy 80 120 80 120
mg_boat_boat 40 100 40 100 centred
mg_boat_dial 90 90 90 90 centred
mg_boat_lever 40 100 40 100 centred
mg_boat_rain 372 272 744 544
mg_worms_back 372 272 744 544
mg_worms_carrier 60 30 60 30 centred
mg_worms_body 8 8 70 60 centred mg_heli_box
mg_worms_hunt 70 60 70 60 centred
mg_worms_shocked 70 60 70 60 centred
mg_worms_worm 40 24 40 24 centred
mg_worms_zone 160 30 160 30
mg_worms_flash 160 30 160 30
mg_fish_back 372 272 744 544
mg_fish_water 372 190 744 380
mg_fish_fish 60 24 60 24 centred
mg_fish_fish2 60 24 60 24 centred
mg_fish_head 8 8 14 14 centred mg_heli_box
mg_fish_token 30 30 30 30
mg_fish_bar 120 12 120 12
mg_fish_rod 10 140 10 140
mg_fish_float 20 20 20 20 centred
mg_fish_hook 36 36 36 36 centred
LIST
# The fishing line's texture: a picture alone, with no model.
rsvg-convert -w 8 -h 8 white_background_8x8.svg -o "$data/white_background_8x8.png"

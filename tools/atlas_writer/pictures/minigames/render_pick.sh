#!/usr/bin/env bash
# Renders the pictures of the boots, map, weights, box, doubles and iron heat games into the sample data (needs
# rsvg-convert, Debian's librsvg2-bin), writes the flat models that show them, and writes their sounds. Run with
# the atlas writer and the sound writer built:
#   tools/atlas_writer/pictures/minigames/render_pick.sh <atlas_writer binary> <sound_writer binary>
set -euo pipefail
writer=$(realpath "$1")
sounds=$(realpath "$2")
cd "$(dirname "$0")"
data=../../../../sample/data
# picture  render size  model size  [centred]
list=$(cat <<'LIST'
mg_boots_back 372 272 744 544
mg_boot_a 90 150 90 150
mg_boot_b 90 150 90 150
mg_boot_c 90 150 90 150
mg_boot_d 90 150 90 150
mg_boot_glow 110 170 110 170
mg_map_back 372 272 744 544
mg_map_piece 240 280 240 280 centred
mg_map_sheet 170 170 170 170 centred
mg_map_point 24 24 24 24 centred
mg_map_target 64 64 64 64 centred
mg_weights_back 372 272 744 544
mg_weights_hex 130 112 130 112 centred
mg_weights_hex_hl 130 112 130 112 centred
mg_weights_hex_glow 130 112 130 112 centred
mg_weights_hole 90 90 90 90 centred
mg_weights_hole_hl 90 90 90 90 centred
mg_weight_sel 80 80 80 80 centred
mg_weight_1 80 80 80 80 centred
mg_weight_2 80 80 80 80 centred
mg_weight_3 80 80 80 80 centred
mg_weight_4 80 80 80 80 centred
mg_box_back 372 272 744 544
mg_box_reset 56 56 56 56
mg_box_tile 256 128 56 56 centred
mg_box_pad_yellow 256 128 56 56 centred
mg_box_pad_orange 256 128 56 56 centred
mg_box_pad_green 256 128 56 56 centred
mg_box_pad_red 256 128 56 56 centred
mg_box_pad_blue 256 128 56 56 centred
mg_doubles_view_1 600 400 600 400
mg_doubles_view_2 600 400 600 400
mg_doubles_view_3 600 400 600 400
mg_doubles_view_4 600 400 600 400
mg_doubles_stroke 70 70 70 70 centred
mg_doubles_back 372 272 744 544
mg_iron_back 372 272 744 544
mg_iron_body_1 440 300 440 300
mg_iron_body_2 440 300 440 300
mg_iron_hot 440 300 440 300
mg_iron_door 120 100 120 100
mg_iron_hook 60 16 60 16
mg_iron_zone 16 16 16 16
mg_iron_glow 16 16 16 16
mg_iron_cap 200 50 200 50
mg_iron_coal 180 40 180 40
mg_iron_paper 100 60 100 60
mg_iron_flame 110 90 110 90
mg_iron_charcoal 80 80 80 80
mg_iron_match 80 80 80 80
mg_iron_paper_item 80 80 80 80
mg_cursor_light 32 32 32 32 centred
LIST
)
while read -r name pw ph mw mh centred; do
    rsvg-convert -w "$pw" -h "$ph" "$name.svg" -o "$data/$name.png"
    looks="1 1"
    [[ $name == mg_box_tile || $name == mg_box_pad_* ]] && looks="4 2"
    "$writer" model "$data" "$name" "$mw" "$mh" $looks $centred
done <<<"$list"
# sound  file
while read -r sound file; do
    "$sounds" "$sound" "$data/$file.ogg"
done <<'SOUNDS'
put insert_plug
turn less_time
take take_box
put metal_put
turn electro_move
success bingo
turn wire_rotate
take take_cloth1
success success2
page pen
turn metal_move_hard
take coal_take
page paper
success set_fire
SOUNDS

#!/usr/bin/env bash
# Renders the puzzle mini-games' pictures (shadows, dashboard, lock, lamps, keys, ...) into the sample data (needs
# rsvg-convert), then writes the flat models that show them. Run with the atlas writer built:
#   tools/atlas_writer/pictures/minigames/render_puzzles.sh <atlas_writer binary>
set -euo pipefail
writer=$(realpath "$1")
cd "$(dirname "$0")"
data=../../../../sample/data
# picture  render size  model size  [centred: the model is centred on its origin, for what turns]
list=$(cat <<'LIST'
mg_shadows_back 372 272 744 544
mg_shadows_win 100 100 100 100
mg_shadows_win_pressed 100 100 100 100
mg_dashboard_back 372 272 744 544
mg_dashboard_slot 130 130 130 130 centred
mg_dashboard_place 130 130 130 130 centred
mg_lock_back 372 272 744 544
mg_lock_wheel 200 200 400 400 centred
mg_lock_pad 70 70 70 70 centred
mg_lock_place 80 80 80 80 centred
mg_lock_glow 80 80 80 80 centred
mg_lock_cat 56 56 56 56 centred
mg_lock_target 40 40 40 40 centred
mg_lock_mouse 40 40 40 40 centred
mg_sunrabbit_back 372 272 744 544
mg_sunrabbit_sky 480 480 480 480
mg_sunrabbit_spot 120 120 120 120 centred
mg_lamps_back 372 272 744 544
mg_lamps_track_h 500 20 500 20 centred
mg_lamps_track_v 20 560 20 560 centred
mg_lamps_point 12 12 12 12 centred
mg_lamps_chip 50 50 50 50 centred
mg_lamps_chip_red 50 50 50 50 centred
mg_lamps_chip_blue 50 50 50 50 centred
mg_lamps_chip_green 50 50 50 50 centred
mg_lamps_base_red 64 64 64 64 centred
mg_lamps_base_blue 64 64 64 64 centred
mg_lamps_base_green 64 64 64 64 centred
mg_lamps_light_red 64 64 64 64 centred
mg_lamps_light_blue 64 64 64 64 centred
mg_lamps_light_green 64 64 64 64 centred
mg_keys_back 372 272 744 544
mg_keys_initial 340 420 340 420
mg_keys_changed 340 420 340 420
mg_keys_divider 48 440 48 440
mg_keys_cursor 40 40 40 40 centred
mg_keys_item_1 50 50 50 50 centred
mg_keys_item_2 90 50 90 50 centred
mg_keys_item_3 50 50 50 50 centred
mg_keys_item_4 40 40 40 40 centred
LIST
)
for n in 1 2 3 4 5; do
    list+=$'\n'"mg_shadows_stage_$n 200 150 400 300"
done
for n in 1 2 3 4; do
    list+=$'\n'"mg_shadows_button_$n 100 100 100 100"
done
for n in 3 4 5 6; do
    list+=$'\n'"mg_dashboard_gauge_$n 130 130 130 130 centred"
done
for n in 1 2 3; do
    list+=$'\n'"mg_keys_key_$n 40 90 40 90 centred"
done
while read -r name pw ph mw mh centred; do
    rsvg-convert -w "$pw" -h "$ph" "$name.svg" -o "$data/$name.png"
    "$writer" model "$data" "$name" "$mw" "$mh" 1 1 $centred
done <<<"$list"
# The sun rabbit's pieces: 160 x 160 each, every one showing its own cell of the screen-sized picture it is given.
for g in 1 2 3; do
    for k in 1 2 3; do
        read -r u0 v0 u1 v1 < <(awk -v g="$g" -v k="$k" 'BEGIN {
            cx = 352 + 160 * (k - 1); cy = 544 - 160 * (g - 1);
            printf "%.6f %.6f %.6f %.6f\n", (cx - 80) / 1024, 1 - (cy + 80) / 768, (cx + 80) / 1024, 1 - (cy - 80) / 768 }')
        "$writer" piece "$data" "mg_sunrabbit_piece_${g}_$k" mg_sunrabbit_sky 160 160 "$u0" "$v0" "$u1" "$v1"
    done
done

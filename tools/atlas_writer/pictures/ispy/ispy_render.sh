#!/usr/bin/env bash
# Renders the hidden-object pictures (the net-mender's stall, the lamp room with its fuse box, lens frame and lamp,
# the find pages and slots) into the sample data (needs rsvg-convert, Debian's librsvg2-bin), then writes the models
# that show them. Run with the atlas writer built:
#   tools/atlas_writer/pictures/ispy/ispy_render.sh <atlas_writer binary>
set -euo pipefail
writer=$(realpath "$1")
cd "$(dirname "$0")"
data=../../../../sample/data
# picture  render size  model size  [SVG source, when it is not named like the picture]
while read -r name pw ph mw mh source; do
    rsvg-convert -w "$pw" -h "$ph" "${source:-$name}.svg" -o "$data/$name.png"
    "$writer" model "$data" "$name" "$mw" "$mh" 1 1
done <<'LIST'
ns_back 1024 768 1024 768
lr_back 1024 768 1024 768
ns_anchor 64 64 64 64
ns_lantern 64 64 64 64
ns_bottle 64 64 64 64
ns_starfish 64 64 64 64
ns_fish 64 64 64 64
ns_shell 56 56 56 56
ns_fish_hook 56 56 56 56
ns_compass 56 56 56 56
ns_glass_float 64 64 64 64
lr_wick 48 48 48 48
lr_fuse 48 48 48 48
lr_lens 48 48 48 48
lr_brush 48 48 48 48
lr_cloth 48 48 48 48
lr_screw 40 40 40 40
lr_match 48 48 48 48
lr_oil_can 48 48 48 48
lr_fuse_box 96 120 96 120
lr_lens_frame 120 160 120 160
lr_lamp 192 256 192 256
lr_lamp_lit 192 256 192 256
lr_wick_icon 40 40 40 40 lr_wick
lr_fuse_icon 40 40 40 40 lr_fuse
lr_lens_icon 40 40 40 40 lr_lens
lr_brush_icon 64 64 64 64 lr_brush
lr_cloth_icon 64 64 64 64 lr_cloth
lr_screw_icon 64 64 64 64 lr_screw
lr_match_icon 64 64 64 64 lr_match
lr_oil_can_icon 64 64 64 64 lr_oil_can
ispy_page 440 100 440 100
ispy_slot 96 88 96 88
ispy_strip 1024 120 1024 120
LIST

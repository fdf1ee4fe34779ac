#!/usr/bin/env bash
# Renders the pictures of the dialogs, the help arrows, the diary, the quay's opening comic and the lamp room's
# ending page into the sample data (needs rsvg-convert, Debian's librsvg2-bin), then writes the models that show
# them. Run with the atlas writer built:
#   tools/atlas_writer/pictures/dlg_render.sh <atlas_writer binary>
set -euo pipefail
writer=$(realpath "$1")
cd "$(dirname "$0")"
data=../../../sample/data
# picture  render size  model size  looks
while read -r name pw ph mw mh columns rows; do
    rsvg-convert -w "$pw" -h "$ph" "$name.svg" -o "$data/$name.png"
    "$writer" model "$data" "$name" "$mw" "$mh" "$columns" "$rows"
done <<'LIST'
dlg_cloud_master 240 65 480 130 1 1
dlg_cloud_narrator 240 65 480 130 1 1
dlg_bubble 240 55 480 110 1 1
dlg_arrow_d 64 64 64 64 1 1
dlg_arrow_lt 64 64 64 64 1 1
dlg_arrow_rt 64 64 64 64 1 1
dlg_diary_book 400 280 800 560 1 1
dlg_comic_1 256 192 1024 768 1 1
dlg_comic_2 256 192 1024 768 1 1
dlg_comic_3 256 192 1024 768 1 1
dlg_comic_4 256 192 1024 768 1 1
LIST

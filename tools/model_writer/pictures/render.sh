#!/usr/bin/env bash
# Renders the front end's pictures into the sample data (needs rsvg-convert, Debian's librsvg2-bin), then writes
# the models that show them. Run from the repository with the model writer built:
#   tools/model_writer/pictures/render.sh <model_writer binary>
set -euo pipefail
cd "$(dirname "$0")/../../.."
for svg in tools/model_writer/pictures/*.svg; do
    rsvg-convert "$svg" -o "sample/data/$(basename "${svg%.svg}").png"
done
"$1" front sample/data

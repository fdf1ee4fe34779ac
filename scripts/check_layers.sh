#!/usr/bin/env bash
# Fails when an #include runs against the layers, naming the file and line. Each floor includes only floors below:
#   engine: platform < foundation < graphics, sound (neither includes the other) < scene < particles < kinds
#   game:   profile < panel < minigames < scenario < shell
# No engine or tool code includes game/.
set -uo pipefail
cd "$(dirname "$0")/.."

# upward <folder> <pattern of the folders above it>
upward()
{
    [ -d "$1" ] || return 0
    grep -rnE "#include \"($2)/" "$1"
}

bad=$( {
    upward engine/platform 'engine/(foundation|graphics|sound|scene|particles|kinds)|game'
    upward engine/foundation 'engine/(graphics|sound|scene|particles|kinds)|game'
    upward engine/graphics 'engine/(sound|scene|particles|kinds)|game'
    upward engine/sound 'engine/(graphics|scene|particles|kinds)|game'
    upward engine/scene 'engine/(particles|kinds)|game'
    upward engine/particles 'engine/kinds|game'
    upward engine 'game'
    upward tools 'game'
    upward game/profile 'game/(panel|minigames|scenario|shell)'
    upward game/panel 'game/(minigames|scenario|shell)'
    upward game/minigames 'game/(scenario|shell)'
    upward game/scenario 'game/shell'
} 2>/dev/null | sort -u)
if [ -n "$bad" ]; then
    echo "Includes that run against the layers:"
    echo "$bad"
    exit 1
fi

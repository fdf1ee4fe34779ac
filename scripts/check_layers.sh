#!/usr/bin/env bash
# Fails when an #include runs against the layers: platform includes nothing of the engine; foundation no
# graphics, sound, scene, particles or game; graphics and sound no game; no engine or tool code includes game/.
set -uo pipefail
cd "$(dirname "$0")/.."
bad=$( {
    grep -rnE '#include "(engine/(foundation|graphics|sound|scene|particles|kinds)|game)/' engine/platform
    grep -rnE '#include "(engine/(graphics|sound|scene|particles|kinds)|game)/' engine/foundation
    grep -rnE '#include "game/' engine tools
} 2>/dev/null | sort -u)
if [ -n "$bad" ]; then
    echo "Includes that run against the layers:"
    echo "$bad"
    exit 1
fi

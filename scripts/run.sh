#!/usr/bin/env bash
# Builds the runtime and the sample game's content, then starts the game in a
# window. Only the content is rewritten: the player's screenshots stay.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)" --target murkwell make_sample_game
game="$root/build/game"
mkdir -p "$game"
"$root/build/make_sample_game" "$game"
cd "$game"
status=0
"$root/build/murkwell" || status=$?
# The user folder the runtime picks: XDG_DATA_HOME, else ~/.local/share,
# else the working directory.
base="${XDG_DATA_HOME:-}"
[ -n "$base" ] || base="${HOME:+$HOME/.local/share}"
[ -n "$base" ] || base="."
log="$base/MurkwellSample/Console.txt"
if [ -f "$log" ]; then
  echo "--- $log"
  cat "$log"
fi
exit $status

#!/usr/bin/env bash
# Starts Orvane from its build folder. A machine without a sound card (a server or a
# container) gets a private JACK server with its dummy driver, so the program has
# devices to record from and play to.
set -uo pipefail
BIN_DIR=${1:?usage: run.sh <folder of the program>}
TOOLS_DIR=$(cd "$(dirname "$0")" && pwd)

has_sound_card() {
  [[ -r /proc/asound/cards ]] && ! grep -q "no soundcards" /proc/asound/cards && [[ -s /proc/asound/cards ]]
}
has_sound_server() {
  [[ -n "${XDG_RUNTIME_DIR:-}" ]] && { [[ -S "$XDG_RUNTIME_DIR/pulse/native" ]] || [[ -S "$XDG_RUNTIME_DIR/pipewire-0" ]]; }
}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Orvane is a desktop program and needs a display; none is set (DISPLAY / WAYLAND_DISPLAY)." >&2
  exit 1
fi

cd "$BIN_DIR" || exit 1
if has_sound_card || has_sound_server || pgrep -x jackd >/dev/null 2>&1; then
  exec ./Orvane
fi
echo "No sound card found: starting Orvane with a JACK server on its dummy driver."
exec "$TOOLS_DIR/with-jack.sh" ./Orvane

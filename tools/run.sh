#!/usr/bin/env bash
# Starts Orvane as a desktop launcher would, from the user's home folder (the program
# finds its settings beside itself). Where the program would find no sound device at
# all (no sound card, no sound server, no JACK server of the name it asks for) it gets
# a private JACK server on its dummy driver.
set -uo pipefail
BIN_DIR=$(cd "${1:?usage: run.sh <folder of the program>}" && pwd) || exit 1
TOOLS_DIR=$(cd "$(dirname "$0")" && pwd)

# /proc files report no size, so the list is read rather than measured.
has_sound_card() {
  [[ -r /proc/asound/cards ]] && grep -q '[^[:space:]]' /proc/asound/cards && ! grep -q "no soundcards" /proc/asound/cards
}
has_sound_server() {
  [[ -n "${XDG_RUNTIME_DIR:-}" ]] && { [[ -S "$XDG_RUNTIME_DIR/pulse/native" ]] || [[ -S "$XDG_RUNTIME_DIR/pipewire-0" ]]; }
}
# The server the program itself will ask for: JACK_DEFAULT_SERVER, else the default one.
has_jack_server() {
  [[ $(JACK_NO_START_SERVER=1 jack_wait -c 2>/dev/null) == running ]]
}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Orvane is a desktop program and needs a display; none is set (DISPLAY / WAYLAND_DISPLAY)." >&2
  exit 1
fi

cd "${HOME:-/}" 2>/dev/null || cd /
if has_sound_card || has_sound_server || has_jack_server; then
  exec "$BIN_DIR/Orvane"
fi
echo "No sound device found: starting Orvane with a JACK server on its dummy driver."
# The server is named after this checkout, not after the home folder every checkout starts in.
ORV_JACK_FOLDER=$(dirname "$TOOLS_DIR") exec "$TOOLS_DIR/with-jack.sh" "$BIN_DIR/Orvane"

#!/usr/bin/env bash
# Makes the sound reader's seed corpus: 30 ms of a tone in each container and subtype a
# take can come in. Needs sox.
set -euo pipefail
cd "$(dirname "$0")/corpus"
tone=(synth 0.03 sine 440)
sox -n -r 8000 -c 1 -b 8 -e unsigned-integer pcm8.wav "${tone[@]}"
sox -n -r 11025 -c 2 -b 16 -e signed-integer pcm16_stereo.wav "${tone[@]}"
sox -n -r 22050 -c 1 -b 24 -e signed-integer pcm24.wav "${tone[@]}"
sox -n -r 8000 -c 1 -b 32 -e floating-point float.wav "${tone[@]}"
sox -n -r 8000 -c 1 -e u-law ulaw.wav "${tone[@]}"
sox -n -r 8000 -c 1 -e a-law alaw.wav "${tone[@]}"
sox -n -r 8000 -c 1 -e ima-adpcm ima_adpcm.wav "${tone[@]}"
sox -n -r 8000 -c 1 -e ms-adpcm ms_adpcm.wav "${tone[@]}"
sox -n -r 8000 -c 1 -e gsm-full-rate gsm.wav "${tone[@]}"
sox -n -r 8000 -c 1 -b 16 pcm16.aiff "${tone[@]}"
sox -n -r 8000 -c 1 -b 16 pcm16.flac "${tone[@]}"

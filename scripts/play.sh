#!/usr/bin/env bash
# Starts the game in a window; with no display at all it plays headless in the terminal.
set -uo pipefail
exe="$1"; shift
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  echo "没有找到图形显示（DISPLAY/WAYLAND_DISPLAY 未设置），改为在终端中无界面运行。按 Ctrl-C 退出。"
  exec "$exe" --headless --demo "$@"
fi
exec "$exe" "$@"

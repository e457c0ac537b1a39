#!/usr/bin/env bash
# Installs the built .deb with apt (so its dependencies are checked), plays a
# second of it headless, removes it and checks nothing of it is left.
# Changes the system's packages: needs root or sudo, and run it on purpose.
set -euo pipefail
deb=$(readlink -f "$1")
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
if dpkg-query -W -f='${Status}' slime-dungeon 2>/dev/null | grep -q "install ok installed"; then
  echo "slime-dungeon is already installed: not touching it" >&2
  exit 1
fi
lintian --fail-on error "$deb"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >/dev/null
files=$(dpkg -L slime-dungeon)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
(cd "$home" && HOME="$home" XDG_DATA_HOME="$home/data" slime-dungeon --headless --seconds 1 >/dev/null)
[[ -f "$home/data/slime-dungeon/settings.json" || -d "$home/data/slime-dungeon" ]] ||
  { echo "the installed game kept nothing in its data folder" >&2; exit 1; }
desktop-file-validate /usr/share/applications/*SlimeDungeon.desktop
appstreamcli validate --no-net /usr/share/metainfo/*SlimeDungeon.metainfo.xml >/dev/null
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq slime-dungeon >/dev/null
left=""
while read -r f; do
  [[ -f "$f" || -L "$f" ]] && left+="$f "
done <<<"$files"
[[ -z "$left" ]] || { echo "left behind: $left" >&2; exit 1; }
echo "installed, ran, validated and removed cleanly: $deb"

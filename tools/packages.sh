#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The one list of Debian packages this project needs, by purpose, and the
# routine that installs whichever of them are missing.
#
#   tools/packages.sh install [run|build|test|tools|helpfile]...   install what is missing
#   tools/packages.sh list    [run|build|test|tools|helpfile]...   print the names
#
# "run" is what the trainer needs on a learner's machine, "build" what
# compiling it needs, "test" what the test suite drives it with, "tools" what
# regenerating the committed word files and pinyin table needs (the tests
# check them against it), "helpfile" what recompiling help.chm needs.
set -euo pipefail

run_packages=(
  libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins
  libespeak-ng1 espeak-ng-data libpcaudio0 libasound2
  libchm1
  libx11-6 libxtst6
  fonts-noto-cjk
  xdg-utils
  fcitx5-frontend-qt6
)
build_packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libx11-dev libxtst-dev libxdamage-dev libfontconfig-dev
  libespeak-ng-dev libpcaudio-dev libasound2-dev
  libchm-dev
  libbenchmark-dev
)
test_packages=(
  xvfb xauth openbox xdotool x11-utils x11-xserver-utils
  mutter kwin-x11 kwin-style-breeze
  dbus dbus-x11 at-spi2-core python3 python3-gi python3-pyatspi gir1.2-atspi-2.0
  ibus ibus-libpinyin gir1.2-ibus-1.0
  fcitx5 fcitx5-chinese-addons
  espeak-ng sox
  appstream desktop-file-utils dpkg-dev file lintian
  clang libclang-rt-14-dev clang-format
  mutter kwin-x11 kwin-style-breeze
)
tools_packages=(
  python3 python3-jieba unicode-data
)
# chmcmd brings the Pascal compiler (hundreds of MB): only rebuilding
# help.chm from its sources needs it.
helpfile_packages=(
  fp-utils
)

want=()
action=${1:-install}
shift || true
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(run build)
for g in "${groups[@]}"; do
  case "$g" in
    run) want+=("${run_packages[@]}") ;;
    build) want+=("${build_packages[@]}") ;;
    test) want+=("${test_packages[@]}") ;;
    tools) want+=("${tools_packages[@]}") ;;
    helpfile) want+=("${helpfile_packages[@]}") ;;
    *) echo "packages.sh: unknown group '$g' (run, build, test, tools, helpfile)" >&2; exit 2 ;;
  esac
done

case "$action" in
  list) printf '%s\n' "${want[@]}" | sort -u; exit 0 ;;
  install) ;;
  *) echo "packages.sh: unknown action '$action' (install, list)" >&2; exit 2 ;;
esac

missing=()
for p in $(printf '%s\n' "${want[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "packages.sh: run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The one list of Debian packages this project needs, by purpose, and the
# routine that installs whichever of them are missing.
#
#   tools/packages.sh install [run|build|test|tools|helpfile]...   install what is missing
#   tools/packages.sh list    [run|depends|recommends|build|test|tools|helpfile]...   print the names
#
# "run" is what the trainer needs on a learner's machine: what its Debian
# package depends on ("depends") and what it recommends ("recommends");
# cmake/Install.cmake reads both for the .deb. "build" is what compiling it
# needs, "test" what the test suite drives it with, "tools" what regenerating
# the committed word files and pinyin table needs (the tests check them
# against it), "helpfile" what recompiling help.chm needs. An entry "a|b" is
# met by either package; install brings the first.
set -euo pipefail

# The libraries the programs and the speech module link (the .deb takes
# their versions from dpkg-shlibdeps), what they open or read at run time
# (XTest at the keeper's first click, the Qt platform plugins, the voice
# data, the CJK fonts the window's faces map to), and xdg-open for the web
# address.
depends_packages=(
  libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins
  libespeak-ng1 espeak-ng-data libpcaudio0 libasound2
  libchm1
  libx11-6 libxtst6
  "fonts-noto-cjk|fonts-wqy-microhei"
  xdg-utils
)
# Qt's ibus plugin ships in libqt6gui6; fcitx5 brings its own.
recommends_packages=(
  "fcitx5-frontend-qt6|ibus"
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
  orca speech-dispatcher speech-dispatcher-espeak-ng
  ibus ibus-libpinyin gir1.2-ibus-1.0
  fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6
  espeak-ng sox
  appstream desktop-file-utils dpkg-dev file lintian
  qt6-gtk-platformtheme adwaita-qt6
  clang libclang-rt-14-dev clang-format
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
    run) want+=("${depends_packages[@]}" "${recommends_packages[@]}") ;;
    depends) want+=("${depends_packages[@]}") ;;
    recommends) want+=("${recommends_packages[@]}") ;;
    build) want+=("${build_packages[@]}") ;;
    test) want+=("${test_packages[@]}") ;;
    tools) want+=("${tools_packages[@]}") ;;
    helpfile) want+=("${helpfile_packages[@]}") ;;
    *) echo "packages.sh: unknown group '$g' (run, depends, recommends, build, test, tools, helpfile)" >&2; exit 2 ;;
  esac
done

case "$action" in
  list) printf '%s\n' "${want[@]}" | sort -u; exit 0 ;;
  install) ;;
  *) echo "packages.sh: unknown action '$action' (install, list)" >&2; exit 2 ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q '^install ok installed$'; }
missing=()
for entry in $(printf '%s\n' "${want[@]}" | sort -u); do
  met=0
  IFS='|' read -ra alternatives <<<"$entry"
  for p in "${alternatives[@]}"; do
    if installed "$p"; then met=1; break; fi
  done
  [ $met = 1 ] || missing+=("${alternatives[0]}")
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

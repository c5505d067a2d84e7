#!/usr/bin/env bash
# Makes the scratch Wine prefix WINEPREFIX names, once, with Wine's own fonts
# in its Fonts folder: Debian's wine64 does not find them where fonts-wine
# puts them, and without them Tahoma (the Windows interface face) and Marlett
# (the title bars' buttons) are missing and Qt falls back to a serif face.
# "MS Sans Serif" is there as Windows has it, the bitmap face sserife.fon, and
# text is smoothed as Windows 10 and 11 smooth it out of the box (ClearType),
# so that the windows look under Wine as they do on Windows.
#   WINEPREFIX=/path/to/prefix scripts/wine-prefix.sh
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to a scratch Wine prefix}"
cd "$(dirname "$0")/.."
if ! dpkg-query -W -f='${Status}' fonts-wine 2>/dev/null | grep -q "install ok installed"; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -o DPkg::Lock::Timeout=600 -y -q fonts-wine
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX"
  scripts/wine-run.sh wineboot --init >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w
fi
[ -f "$WINEPREFIX/system.reg" ] || { echo "Could not create the Wine prefix $WINEPREFIX" >&2; exit 1; }
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
for font in /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/sserife.fon; do
  [ -e "$fonts/${font##*/}" ] || cp "$font" "$fonts/"
done
if ! grep -q '^"FontSmoothingType"=dword:00000002' "$WINEPREFIX/user.reg"; then
  scripts/wine-run.sh reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d 2 /f >/dev/null
  /usr/lib/wine/wineserver -w
fi

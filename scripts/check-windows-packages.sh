#!/usr/bin/env bash
# Checks the Windows packages in OUT_DIR as a user gets them, under Wine in a
# scratch prefix: the installer installs silently into Program Files\Trivane,
# registers its uninstaller and the .LGE files; the installed programs run
# (trivane.exe --version, trivane-cli.exe on a demo league in a folder named
# with a space and non-ASCII letters); the uninstaller takes it all away.
# The zip's programs run from wherever it is unpacked.
#   scripts/check-windows-packages.sh OUT_DIR [SCRATCH_DIR]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: scripts/check-windows-packages.sh OUT_DIR [SCRATCH_DIR]" >&2; exit 2; }
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
scratch=${2:-build-windows/package-check}
rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
export WINEPREFIX=$scratch/wine-prefix
runner=$PWD/scripts/wine-run.sh
run() { "$runner" "$@"; }
fail() { echo "check-windows-packages: $*" >&2; exit 1; }

setup=$(ls "$out"/Trivane-*-win64-setup.exe)
zip=$(ls "$out"/Trivane-*-win64.zip)
version=${setup##*/Trivane-}
version=${version%-win64-setup.exe}

scripts/wine-prefix.sh
trap "/usr/lib/wine/wineserver -k 2>/dev/null || true" EXIT

echo "Installing $setup silently"
run "$setup" /S
/usr/lib/wine/wineserver -w
dir="$WINEPREFIX/drive_c/Program Files/Trivane"
for f in trivane.exe trivane-cli.exe README.txt Uninstall.exe; do
  [ -f "$dir/$f" ] || fail "the installation has no $f in Program Files\\Trivane"
done
stray=$(cd "$dir" && find . \( -name usr -o -name share -o -name bin -o -name '*.desktop' -o -name '*.xml' -o -name '*.1' \) -print)
[ -z "$stray" ] || fail "the installation holds Linux files: $stray"
grep -qi 'Uninstall\\\\Trivane Setup\]' "$WINEPREFIX/system.reg" || fail "no uninstaller is listed in Apps"
grep -qi 'Classes\\\\.LGE\]' "$WINEPREFIX/system.reg" || fail ".LGE files are not offered to Trivane"
find "$WINEPREFIX/drive_c" -iname 'Trivane*.lnk' | grep -q . || fail "no Start-menu entry"

answer=$(run "$dir/trivane.exe" --version)
[ "$answer" = "trivane $version" ] || fail "the installed trivane.exe --version said: $answer"
echo "installed trivane.exe --version: $answer"
# A folder with spaces and letters outside ASCII (Š is not in Latin-1, only
# in the Windows code page), as a Windows path.
league_dir='C:\Ligas de Núñez\Škoda Ærø'
run "$dir/trivane-cli.exe" demo "$league_dir"
info=$(run "$dir/trivane-cli.exe" info "$league_dir\\DEMO.LGE")
echo "$info" | cut -c1-200
[ -f "$WINEPREFIX/drive_c/Ligas de Núñez/Škoda Ærø/DEMO.LGE" ] || fail "the demo league is not where it was asked to go"
echo "$info" | grep -q . || fail "trivane-cli.exe info said nothing"

echo "Uninstalling"
run "$dir/Uninstall.exe" /S
/usr/lib/wine/wineserver -w
for _ in $(seq 1 20); do [ -e "$dir/trivane.exe" ] || break; sleep 1; done
[ ! -e "$dir/trivane.exe" ] || fail "the uninstaller left trivane.exe"
! grep -qi 'Uninstall\\\\Trivane Setup\]' "$WINEPREFIX/system.reg" || fail "the uninstaller is still listed"
! grep -qi 'Classes\\\\.LGE\]' "$WINEPREFIX/system.reg" || fail "the .LGE entry stayed"

echo "Unpacking $zip"
mkdir -p "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$zip")
folder="$scratch/unpacked/Trivane-$version-win64"
for f in trivane.exe trivane-cli.exe README.txt; do
  [ -f "$folder/$f" ] || fail "the zip has no $f in Trivane-$version-win64"
done
[ -z "$(cd "$folder" && find . -name usr -o -name share -o -name '*.desktop')" ] || fail "the zip holds Linux files"
answer=$(cd / && run "$folder/trivane-cli.exe" --version)
echo "unpacked trivane-cli.exe --version: $answer"
answer=$(cd / && run "$folder/trivane.exe" --version)
[ "$answer" = "trivane $version" ] || fail "the unpacked trivane.exe --version said: $answer"
echo "The Windows packages are sound"

#!/usr/bin/env bash
# Checks what an installation gets, from a finished build (default: build/):
# validates the desktop entry and the AppStream metadata, makes the .deb with
# CPack, unpacks it into a scratch root and runs both programs' --version
# from there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

version=$(sed -n 's/^#define TRIVANE_VERSION_TEXT "\(.*\)"$/\1/p' "$build/generated/TrivaneVersion.h")
[ -n "$version" ] || { echo "check-install: no version in $build/generated/TrivaneVersion.h" >&2; exit 1; }

desktop-file-validate "$build/share/trivane.desktop"
appstreamcli validate --no-net "$build/share/invalid.trivane.Trivane.metainfo.xml"

rm -f "$build"/trivane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/trivane_*.deb)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

for file in usr/bin/trivane usr/bin/trivane-cli \
            usr/share/applications/trivane.desktop \
            usr/share/metainfo/invalid.trivane.Trivane.metainfo.xml \
            usr/share/mime/packages/trivane.xml \
            usr/share/icons/hicolor/scalable/apps/trivane.svg \
            usr/share/icons/hicolor/48x48/apps/trivane.png \
            usr/share/man/man1/trivane-cli.1; do
  [ -s "$root/$file" ] || { echo "check-install: $deb lacks $file" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/trivane.desktop"

# Neither needs a display for --version.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/trivane" --version)" = "trivane $version" ]
[ "$("$root/usr/bin/trivane-cli" --version)" = "trivane-cli $version" ]
echo "check-install: $(basename "$deb") installs trivane and trivane-cli $version"

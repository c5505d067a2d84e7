#!/usr/bin/env bash
# Checks what an installation gets, from a finished build (default: build/):
# validates the desktop entry and the AppStream metadata, checks that the
# programs link no test code, makes the .deb with CPack and runs lintian on
# it, unpacks it into a scratch root, reads its man pages and runs both
# programs' --version from there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

version=$(sed -n 's/^#define TRIVANE_VERSION_TEXT "\(.*\)"$/\1/p' "$build/generated/TrivaneVersion.h")
[ -n "$version" ] || { echo "check-install: no version in $build/generated/TrivaneVersion.h" >&2; exit 1; }

id=$(sed -n 's/^#define TRIVANE_APP_ID "\(.*\)"$/\1/p' "$build/generated/TrivaneVersion.h")
desktop-file-validate "$build/share/$id.desktop"
appstreamcli validate --strict --no-net "$build/share/$id.metainfo.xml"

# The shipped programs link no test code (testing/); their unstripped builds show it.
for program in "$build/app/trivane" "$build/cli/trivane-cli"; do
  if nm -C "$program" | grep -q 'trivane::testing::'; then
    echo "check-install: $program links test code:" >&2
    nm -C "$program" | grep 'trivane::testing::' | head -n 5 >&2
    exit 1
  fi
done

rm -f "$build"/trivane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/trivane_*.deb)
# Errors and warnings fail; so does an executable built without the hardening
# flags, which lintian reports as information only.
lintian --fail-on error,warning --display-info "$deb" | tee "$build/lintian.txt"
if grep -E '^I: .*hardening-' "$build/lintian.txt" >&2; then
  echo "check-install: $(basename "$deb"): built without the hardening flags" >&2
  exit 1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

for file in usr/bin/trivane usr/bin/trivane-cli \
            "usr/share/applications/$id.desktop" \
            "usr/share/metainfo/$id.metainfo.xml" \
            usr/share/mime/packages/trivane.xml \
            usr/share/icons/hicolor/scalable/apps/trivane.svg \
            usr/share/icons/hicolor/48x48/apps/trivane.png \
            usr/share/man/man1/trivane.1.gz usr/share/man/man1/trivane-cli.1.gz \
            usr/share/doc/trivane/README.md usr/share/doc/trivane/copyright; do
  [ -s "$root/$file" ] || { echo "check-install: $deb lacks $file" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/$id.desktop"

# The man pages: read without a groff warning, no paragraph of prose twice,
# and every page they refer to is in the package. Headings, and an argument
# with its description (indented below it) such as LEAGUE's, which recurs
# under each subcommand that takes it, are not prose.
prose='
  function indent(s) { match(s, /^ */); return RLENGTH }
  BEGIN { RS = "" }
  {
    text = ""; first = -1; argument = 0
    n = split($0, line, "\n")
    for (k = 1; k <= n; k++) {
      if (indent(line[k]) < 7) continue
      if (first < 0) first = indent(line[k]); else if (indent(line[k]) > first) argument = 1
      text = text " " line[k]
    }
    gsub(/[ \t]+/, " ", text)
    if (!argument && length(text) > 20) print text
  }'
for page in "$root"/usr/share/man/man1/*.1.gz; do
  name=$(basename "$page")
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$root/man-warnings" | col -bx)
  if [ -s "$root/man-warnings" ]; then
    echo "check-install: man $name warns:" >&2
    cat "$root/man-warnings" >&2
    exit 1
  fi
  twice=$(awk "$prose" <<<"$text" | sort | uniq -d)
  if [ -n "$twice" ]; then
    echo "check-install: man $name has a paragraph more than once: $twice" >&2
    exit 1
  fi
  for ref in $(grep -oE '[a-z][a-z-]*\([1-8]\)' <<<"$text" | sort -u); do
    section=${ref##*(}
    section=${section%)}
    [ -f "$root/usr/share/man/man$section/${ref%(*}.$section.gz" ] ||
      { echo "check-install: man $name refers to $ref, which the package lacks" >&2; exit 1; }
  done
done

# Neither needs a display for --version.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/trivane" --version)" = "trivane $version" ]
[ "$("$root/usr/bin/trivane-cli" --version)" = "trivane-cli $version" ]
echo "check-install: $(basename "$deb") installs trivane and trivane-cli $version"

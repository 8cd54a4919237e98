#!/usr/bin/env bash
# The .tar.gz that CPack makes holds one folder: the program, level.dat, the
# README, the desktop files under share/, the licences of the built-in faces under
# licenses/, and nothing else; nothing in it depends on
# who packed it or when.
# Usage: package.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
packages=("$out"/*.tar.gz)
[[ ${#packages[@]} -eq 1 && -f "${packages[0]}" ]] || fail "expected one .tar.gz, found: ${packages[*]}"

id=invalid.quaderkaskade.Quaderkaskade
expected=(quaderkaskade level.dat README.md share/applications/$id.desktop share/metainfo/$id.metainfo.xml
          share/icons/hicolor/scalable/apps/$id.svg
          licenses/LiberationSans.txt licenses/RobotoCondensed.txt licenses/Apache-2.0.txt)
for size in 16 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done

listing=$(tar -tzf "${packages[0]}" | grep -v '/$' | sort)
top=$(basename "${packages[0]}" .tar.gz)
want=$(printf "$top/%s\n" "${expected[@]}" | sort)
[[ "$listing" == "$want" ]] || fail "the package holds"$'\n'"$listing"$'\n'"instead of"$'\n'"$want"
tar -tvzf "${packages[0]}" "$top/quaderkaskade" | grep -q '^-rwx' || fail "the program is not executable"

# The same commit gives the same bytes: root owns every entry by number, every
# entry has the one time of the commit, and the gzip header holds no time.
owners=$(tar --numeric-owner -tvzf "${packages[0]}" | awk '{print $2}' | sort -u)
[[ "$owners" == "0/0" ]] || fail "the entries are owned by"$'\n'"$owners"
times=$(tar --full-time -tvzf "${packages[0]}" | awk '{print $4, $5}' | sort -u)
[[ $(wc -l <<<"$times") -eq 1 ]] || fail "the entries carry different times:"$'\n'"$times"
gzip_time=$(od -A n -t x1 -j 4 -N 4 "${packages[0]}" | tr -d ' ')
[[ "$gzip_time" == 00000000 ]] || fail "the gzip header holds a time ($gzip_time)"
echo "ok: ${packages[0]##*/}"

#!/usr/bin/env bash
# The .tar.gz that CPack makes holds one folder: the program, level.dat, the
# README, the desktop files under share/, the licences of the built-in faces under
# licenses/, and nothing else; nothing in it depends on
# who packed it or when.
# Usage: package.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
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

# The packing step itself, given a folder as another builder leaves it: owned
# by someone other than root, files and folders writable by the group (a
# umask of 002), and names that the file system lists out of order. The test
# runs as root under a umask of 022, where the package above would look right
# even if the step took owners and modes from the files. Without root the
# folder stays the builder's own, who is not root either.
packing=$out/packing
stage=$packing/quaderkaskade-staged
mkdir -p "$stage/share/second" "$stage/share/first"
for name in 09 08 07 06 05 04 03 02 01 00 z y x w v u t s r q p o n m l k j i h g f e d c b a; do
    echo "$name" >"$stage/share/$name.txt"
done
printf '#!/bin/sh\n' >"$stage/quaderkaskade"
echo level >"$stage/level.dat"
find "$stage" -type d -exec chmod 775 {} +
find "$stage" -type f -exec chmod 664 {} +
chmod 775 "$stage/quaderkaskade"
[[ $(id -u) -ne 0 ]] || chown -R 65534:65534 "$stage"
unordered=$(cd "$stage" && find . -mindepth 1 | sed 's|^\./||')
[[ "$unordered" != "$(LC_ALL=C sort <<<"$unordered")" ]] ||
    fail "the staged folder lists its names in order and cannot show the packing's sort"
(
    umask 002
    SOURCE_DATE_EPOCH=1000000000 cmake -D CPACK_PACKAGE_FILES="$packing/staged.tar.gz" \
        -D CPACK_TOPLEVEL_DIRECTORY="$packing" -D CPACK_PACKAGE_FILE_NAME=quaderkaskade-staged \
        -D CPACK_QK_SOURCE_DIR="$here/../.." -P "$here/../../packaging/ReproducibleArchive.cmake"
)
entries=$(tar --numeric-owner -tvzf "$packing/staged.tar.gz")
names=$(tar -tzf "$packing/staged.tar.gz")
[[ "$names" == "$(LC_ALL=C sort <<<"$names")" ]] || fail "the packed names are not in order:"$'\n'"$names"
owners=$(awk '{print $2}' <<<"$entries" | sort -u)
[[ "$owners" == "0/0" ]] || fail "the packed entries of a folder not root's are owned by"$'\n'"$owners"
# The modes of a umask of 022, whatever the staged files had.
modes=$(awk '{print $1, $6}' <<<"$entries")
wrong=$(awk '$2 ~ /\/$/ { if ($1 != "drwxr-xr-x") print; next }
             $2 ~ /\/quaderkaskade$/ { if ($1 != "-rwxr-xr-x") print; next }
             $1 != "-rw-r--r--"' <<<"$modes")
[[ -z "$wrong" ]] || fail "the packed modes follow the staged folder:"$'\n'"$wrong"
# A distribution's builder names the time, and it wins over the commit's.
times=$(TZ=UTC tar --full-time -tvzf "$packing/staged.tar.gz" | awk '{print $4, $5}' | sort -u)
[[ "$times" == "2001-09-09 01:46:40" ]] ||
    fail "the packed entries carry"$'\n'"$times"$'\n'"instead of SOURCE_DATE_EPOCH's 2001-09-09 01:46:40"
echo "ok: the packing step sorts, gives root, sets the modes of a folder not root's and takes the builder's time"

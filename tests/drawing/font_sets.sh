#!/usr/bin/env bash
# Every screen is drawn with the same pixels whatever fonts the machine has:
# a full desktop's set, DejaVu alone, and no fonts at all, each a fontconfig
# set of its own.
# Usage: font_sets.sh PATH-TO-widget_tests
set -euo pipefail
tests=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

font_set() {   # font_set NAME DIR...: a fontconfig file for these folders, with a cache of its own
    local name=$1 dir
    shift
    mkdir -p "$work/$name/cache" "$work/$name/screens"
    {
        echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
        for dir in "$@"; do echo "<dir>$dir</dir>"; done
        echo "<cachedir>$work/$name/cache</cachedir></fontconfig>"
    } >"$work/$name/fonts.conf"
}
font_set full /usr/share/fonts
font_set dejavu /usr/share/fonts/truetype/dejavu
font_set none

for name in full dejavu none; do
    FONTCONFIG_FILE=$work/$name/fonts.conf QK_SCREENS_DIR=$work/$name/screens QT_QPA_PLATFORM=offscreen \
        "$tests" --gtest_filter=FontSets.WritesEveryScreen >"$work/$name/log" 2>&1 ||
        { cat "$work/$name/log"; exit 1; }
    echo "$name: $(FONTCONFIG_FILE=$work/$name/fonts.conf fc-list | wc -l) fonts, $(ls "$work/$name/screens" | wc -l) screens"
done
failed=0
for png in "$work/full/screens"/*.png; do
    screen=$(basename "$png")
    for name in dejavu none; do
        if ! cmp -s "$png" "$work/$name/screens/$screen"; then
            echo "FAILED: $screen differs between the full font set and $name"
            failed=1
        fi
    done
done
[[ $(ls "$work/full/screens" | wc -l) -eq 8 ]] || { echo "FAILED: not every screen was written"; failed=1; }
[[ $failed -eq 0 ]] && echo "ok: every screen has the same pixels with every font set"
exit $failed

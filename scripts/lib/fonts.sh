# Font sets for the benchmarks, so that a figure does not depend on what else
# the machine has. Sourced by scripts/bench-memory and scripts/bench-startup.

# noto_font_set FOLDER: a full desktop's fonts, Debian's Noto fonts
# (fonts-noto-core, fonts-noto-extra, some 1,800 files), with the machine's
# font rules, in a fontconfig set of its own whose caches are made
# beforehand, as a desktop has them. Prints the path for FONTCONFIG_FILE.
noto_font_set() {
    local folder=$1
    mkdir -p "$folder/cache"
    cat >"$folder/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <dir>/usr/share/fonts/truetype/noto</dir>
  <cachedir>$folder/cache</cachedir>
</fontconfig>
CONF
    FONTCONFIG_FILE=$folder/fonts.conf fc-cache
    echo "$folder/fonts.conf"
}

# describe_font_set: one line naming the set in force and its size.
describe_font_set() {
    local name="the machine's own"
    [[ -n "${FONTCONFIG_FILE:-}" ]] && name="Noto (fonts-noto-core, fonts-noto-extra; $FONTCONFIG_FILE)"
    echo "font set: $name, $(fc-list | wc -l) fonts"
}

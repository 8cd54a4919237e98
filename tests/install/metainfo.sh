#!/usr/bin/env bash
# The AppStream metadata validates, offline (the tests stay off the network),
# with every appstream from Debian 12's 0.16 on. The one warning let through
# is the missing homepage: the project has no web site, so it names none, and
# appstream 1.0 and later warn of that (url-homepage-missing), a warning
# AppStream lets a component without a homepage demote; 0.16 knows no such
# tag, so it is let through by name rather than demoted with --override.
# Usage: metainfo.sh FILE.metainfo.xml
set -uo pipefail
said=$(appstreamcli validate --no-net "$1" 2>&1)
echo "$said"
problems=$(grep -E '^[EW]: ' <<<"$said" | grep -vE ': url-homepage-missing$')
[[ -z $problems ]] || { echo "FAILED: the metadata has problems besides the missing homepage"; exit 1; }
echo "ok: the metadata validates"

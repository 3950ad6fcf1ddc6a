#!/usr/bin/env bash
# Packs the self-contained tarball from a build folder with scripts/make-dist and checks what a
# user gets from it: one top folder, safe member names, the player and its marker, a desktop entry
# and AppStream metadata that pass their validators, every icon size, and a program that finds
# its libraries with no path of the build machine.
#   check_install_layout.sh <scripts/make-dist> <build folder>
set -euo pipefail

make_dist=$1
build=$2
app_id=app.kestrovane.Kestrovane
icon_sizes=(16 24 32 48 64 128 256)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli readelf ldd; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

version=$(sed -n 's/^KV_APP_VERSION:INTERNAL=//p' "$build/CMakeCache.txt")
tarball=$("$make_dist" "$build" "$tmp/out")
name="kestrovane-$version-linux-x64.tar.gz"
[ "$tarball" = "$tmp/out/$name" ] || fail "make-dist printed \"$tarball\", expected $tmp/out/$name"
[ -f "$tmp/out/$name" ] || { echo "FAIL: no $name" >&2; exit 1; }
(cd "$tmp/out" && sha256sum --quiet -c "$name.sha256") || fail "$name.sha256 does not match"

# Members: all under kestrovane/, relative, without "..", owned by 0/0, and nothing beside the
# player's own folders.
while IFS= read -r member; do
  case "$member" in
    /*) fail "absolute member $member" ;;
  esac
  case "/$member/" in
    */../*) fail "member with .. in it: $member" ;;
  esac
  case "$member" in
    kestrovane/ | kestrovane/bin/* | kestrovane/share/* | kestrovane/.kestrovane-self-contained) ;;
    *) fail "unexpected member $member" ;;
  esac
done < <(tar -tzf "$tarball")
# Every member owned by 0/0 and dated alike, so that the same build packs the same bytes.
if ! tar --numeric-owner --full-time -tvzf "$tarball" | awk '
    $2 != "0/0" { bad = 1; print "not owned by 0/0: " $0 > "/dev/stderr" }
    NR == 1 { date = $4 " " $5 }
    $4 " " $5 != date { bad = 1; print "dated apart from the rest: " $0 > "/dev/stderr" }
    END { exit bad }'; then
  fail "members with other owners or dates"
fi

mkdir "$tmp/home"
tar -xzf "$tarball" -C "$tmp/home"
root="$tmp/home/kestrovane"

player="$root/bin/kestrovane"
[ -f "$player" ] && [ -x "$player" ] || fail "bin/kestrovane is missing or not executable"
[ -e "$root/bin/kestrovane-sync" ] && fail "the sync server is in the player's tarball"

marker="$root/.kestrovane-self-contained"
if [ -f "$marker" ]; then
  expected=$(printf 'Kestrovane self-contained install\nversion=%s' "$version")
  [ "$(cat "$marker")" = "$expected" ] && [ "$(wc -l <"$marker")" -eq 2 ] ||
    fail "marker reads \"$(cat "$marker")\""
else
  fail "no marker .kestrovane-self-contained"
fi

desktop="$root/share/applications/$app_id.desktop"
if [ -f "$desktop" ]; then
  # It exits with 0 on warnings: they fail the test as well.
  if ! report=$(desktop-file-validate "$desktop" 2>&1) || grep -qE 'error|warning' <<<"$report"; then
    fail "desktop-file-validate: $report"
  fi
  grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
  grep -qx "Exec=kestrovane" "$desktop" || fail "the desktop entry starts another program"
else
  fail "no share/applications/$app_id.desktop"
fi

metainfo="$root/share/metainfo/$app_id.metainfo.xml"
if [ -f "$metainfo" ]; then
  # --strict fails on warnings too; pedantic notes (such as the upper-case letter of the id) pass.
  report=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metadata launches another desktop entry"
else
  fail "no share/metainfo/$app_id.metainfo.xml"
fi

# Each icon is a PNG whose header (width and height, big-endian, at bytes 16 to 23) states its size.
for n in "${icon_sizes[@]}"; do
  icon="$root/share/icons/hicolor/${n}x${n}/apps/$app_id.png"
  if [ ! -f "$icon" ]; then
    fail "no ${n}x${n} icon"
    continue
  fi
  signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
  [ "$signature" = 89504e470d0a1a0a ] || { fail "${n}x${n} icon is not a PNG"; continue; }
  read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$icon")
  width=$(((w3 << 24) | (w2 << 16) | (w1 << 8) | w0))
  height=$(((h3 << 24) | (h2 << 16) | (h1 << 8) | h0))
  [ "$width" -eq "$n" ] && [ "$height" -eq "$n" ] || fail "${n}x${n} icon is ${width}x${height}"
done

# The program runs from wherever the folder is unpacked: every library is found, and no run path
# points outside the folder (a build machine's path least of all).
if [ -f "$player" ]; then
  missing=$(ldd "$player" | grep 'not found' || true)
  [ -z "$missing" ] || fail "libraries not found: $missing"
  while IFS= read -r path; do
    IFS=: read -ra entries <<<"$path"
    for entry in "${entries[@]}"; do
      case "$entry" in
        '$ORIGIN' | '$ORIGIN/'*) ;;
        *) fail "run path $entry outside the folder" ;;
      esac
    done
  done < <(readelf -d "$player" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "install layout OK: $name"

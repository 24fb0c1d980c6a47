#!/usr/bin/env bash
# Installs the build into a temporary prefix and packages it as a .deb; both must hold the
# program, its desktop entry, its metadata and its icons under the application id, and the
# desktop's own validators must accept the entry and the metadata. The program unpacked from
# the .deb, as dpkg installs it, must then answer and run (check_installed_program.sh).
# Usage: check_install.sh BUILD_DIR APP_ID VERSION ICON_SIZE...
set -euo pipefail
build=$1
app_id=$2
version=$3
shift 3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expected=(bin/tally-nest
          "share/applications/$app_id.desktop"
          "share/metainfo/$app_id.metainfo.xml"
          "share/icons/hicolor/scalable/apps/$app_id.svg")
for size in "$@"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in "${expected[@]}"; do
    [[ -s "$prefix/$file" ]] || fail "the install tree lacks $file"
done
desktop-file-validate "$prefix/share/applications/$app_id.desktop" ||
    fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli refused the metadata"

cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack could not build the package"; exit 1; }
debs=("$scratch"/package/*.deb)
[[ -f "${debs[0]}" ]] || { fail "cpack made no .deb"; exit 1; }
contents=$(dpkg-deb -c "${debs[0]}")
for file in "${expected[@]}"; do
    grep -q " \./usr/$file\$" <<<"$contents" || fail "the package lacks /usr/$file"
done
# The dependencies are computed from the program's libraries, so Qt's widgets must be among them.
depends=$(dpkg-deb -f "${debs[0]}" Depends)
grep -q "libqt6widgets6" <<<"$depends" || fail "the package's Depends lacks Qt Widgets: $depends"
# The amount font the cells are sized for comes with the package.
grep -q "fonts-dejavu-core" <<<"$depends" || fail "the package's Depends lacks the amount font: $depends"

dpkg -x "${debs[0]}" "$scratch/root"
bash "$(dirname "$0")/check_installed_program.sh" "$scratch/root/usr/bin/tally-nest" "$version" ||
    fail "the program from the package did not answer or run as it should"

exit $failed

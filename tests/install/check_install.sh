#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and packages it as a .deb; both must hold the
# program, its manual page, its desktop entry, its metadata and its icons under the application
# id, and the copyright and changelog files Debian asks for; the desktop's own validators must
# accept the entry and the metadata. The package's program is stripped, with its debug symbols
# in the -dbgsym package under its build id, and lintian finds no error and no warning in
# either. The program unpacked from the .deb, as dpkg installs it, must then answer and run
# (check_installed_program.sh), and its manual page must list the options its --help lists.
# Usage: check_install.sh BUILD_DIR APP_ID VERSION ICON_SIZE...
set -euo pipefail
build=$1
app_id=$2
version=$3
shift 3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expected=(bin/tally-nest
          share/man/man1/tally-nest.1.gz
          share/doc/tally-nest/copyright
          share/doc/tally-nest/changelog.gz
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
deb=$(find "$scratch/package" -maxdepth 1 -name "tally-nest_${version}_*.deb")
dbgsym=$(find "$scratch/package" -maxdepth 1 -name "tally-nest-dbgsym_${version}_*.ddeb")
[[ -f $deb ]] || { fail "cpack made no .deb: $(ls "$scratch/package")"; exit 1; }
[[ -f $dbgsym ]] || { fail "cpack made no -dbgsym .ddeb: $(ls "$scratch/package")"; exit 1; }
contents=$(dpkg-deb -c "$deb")
for file in "${expected[@]}"; do
    grep -q " \./usr/$file\$" <<<"$contents" || fail "the package lacks /usr/$file"
done
# The dependencies are computed from the program's libraries, so Qt's widgets must be among them.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q "libqt6widgets6" <<<"$depends" || fail "the package's Depends lacks Qt Widgets: $depends"
# The amount font the cells are sized for comes with the package.
grep -q "fonts-dejavu-core" <<<"$depends" || fail "the package's Depends lacks the amount font: $depends"

# Debian's own checker finds no error and no warning in either package.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" "$dbgsym" ||
    fail "lintian found errors or warnings in the packages"

dpkg -x "$deb" "$scratch/root"
dpkg -x "$dbgsym" "$scratch/dbgsym"
program=$scratch/root/usr/bin/tally-nest
# The program ships without its symbols, which wait in the -dbgsym package under its build id.
kind=$(file "$program")
[[ $kind == *", stripped"* ]] || fail "the packaged program is not stripped: $kind"
build_id=$(readelf -n "$program" 2>/dev/null | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
symbols=$scratch/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
if [[ -z $build_id || ! -f $symbols ]]; then
    fail "the -dbgsym package holds no symbols for build id '$build_id'"
else
    # The compilation units the debug information describes must include the program's own.
    units=$(readelf --debug-dump=info --dwarf-depth=1 "$symbols" 2>/dev/null || true)
    grep -q 'DW_AT_name .*src/main\.cpp' <<<"$units" ||
        fail "the -dbgsym package has no debug information for src/main.cpp: was it built with -g?"
fi

bash "$(dirname "$0")/check_installed_program.sh" "$program" "$version" ||
    fail "the program from the package did not answer or run as it should"

# The manual page is made from --help, so every option there must be on the page as well.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM "$program" --help)
page=$(LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l \
    "$scratch/root/usr/share/man/man1/tally-nest.1.gz" 2>"$scratch/man.log")
[[ ! -s $scratch/man.log ]] || fail "man warned about the manual page: $(<"$scratch/man.log")"
options=$(grep -E '^ +-' <<<"$help" | grep -oE '(^ +|, )--?[A-Za-z0-9][A-Za-z0-9-]*' |
    grep -oE -- '-.*')
[[ -n $options ]] || fail "found no option in --help: $help"
for option in $options; do
    grep -qE -- "(^|[ ,])$option([ ,=]|\$)" <<<"$page" ||
        fail "the manual page lacks $option, which --help lists"
done

exit $failed

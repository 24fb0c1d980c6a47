#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every tracked source, script and build file names the project's licence in its first three
# lines (after a #! line where there is one), as an SPDX line in its own comment syntax:
#   // SPDX-License-Identifier: GPL-3.0-or-later      (C++)
#   # SPDX-License-Identifier: GPL-3.0-or-later       (CMake, shell, Python, scripts/)
# Which files are tracked is git's to say; without git metadata (a tarball of the sources) the
# check is skipped with exit status 77.
# Usage: check_spdx_lines.sh SOURCE_DIR
set -euo pipefail
cd "$1"

if ! command -v git >/dev/null || ! git ls-files --error-unmatch CMakeLists.txt >/dev/null 2>&1
then
    echo "SKIP: $PWD is not a git clone of the project (or git is missing): no list of tracked files"
    exit 77
fi

spdx_line='SPDX-License-Identifier: GPL-3.0-or-later'
checked=0
missing=()
while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    head -n 3 -- "$file" | grep -qF "$spdx_line" || missing+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h' '*.py' '*.sh' 'CMakeLists.txt' '*/CMakeLists.txt' \
             '*.cmake' 'scripts/*' '.ci/*')

if [[ ${#missing[@]} -ne 0 ]]; then
    printf 'FAIL: no "%s" in the first three lines of:\n' "$spdx_line"
    printf '  %s\n' "${missing[@]}"
    echo "${#missing[@]} of $checked files lack it."
    exit 1
fi
echo "All $checked tracked source, script and build files carry the SPDX line."

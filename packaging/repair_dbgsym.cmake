# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once it has made the packages (CPACK_POST_BUILD_SCRIPTS). The -dbgsym package of
# CMake 3.25 lists its debug file in md5sums under the absolute path it was staged at, and has
# no copyright or changelog. It is rebuilt as Debian's own debug packages are: md5sums by
# relative path, and the documentation folder a link to the main package's, on which it
# depends in the same version.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
        continue()
    endif()
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-repair)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)

    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
    list(SORT files)
    set(md5sums "")
    foreach(file IN LISTS files)
        file(MD5 ${tree}/${file} md5)
        string(APPEND md5sums "${md5}  ${file}\n")
    endforeach()
    file(WRITE ${tree}/DEBIAN/md5sums "${md5sums}")

    file(MAKE_DIRECTORY ${tree}/usr/share/doc)
    file(CREATE_LINK ${CPACK_PACKAGE_NAME} ${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym
        SYMBOLIC)

    execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${package}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()

# Run by cpack once the package's files are staged: writes the Debian
# changelog of this release, signed by the package's maintainer, into the
# documentation, compressed as Debian wants it (gzip -9, no name or time
# inside, so the same build makes the same bytes).

set(dir "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/deivarra")
if(NOT IS_DIRECTORY "${dir}")
message(FATAL_ERROR "changelog.cmake: no ${dir}")
endif()
# The date: the source's own (SOURCE_DATE_EPOCH) when given, else now.
string(TIMESTAMP when "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
set(out "${dir}/changelog.Debian")
file(WRITE "${out}"
  "deivarra (${version}) unstable; urgency=medium\n"
  "\n"
  "  * Deivarra ${CPACK_PACKAGE_VERSION}, built from its source for ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.\n"
  "\n"
  " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${when}\n")
execute_process(COMMAND gzip -9nf "${out}" COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD "${out}.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Read by cpack as it starts: what only the package build decides.

if(CPACK_GENERATOR STREQUAL "DEB")
  # The maintainer is a setting of the build (DV_MAINTAINER), else the
  # packager's own Debian settings as cpack runs; a package names a real one.
  if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER AND DEFINED ENV{DEBEMAIL})
    if(DEFINED ENV{DEBFULLNAME})
      set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    else()
      set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{DEBEMAIL}")
    endif()
  endif()
  if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
    message(FATAL_ERROR
      "The Debian package needs its maintainer as 'Full Name <address>' "
      "(now '${CPACK_DEBIAN_PACKAGE_MAINTAINER}'): configure the build with "
      "-DDV_MAINTAINER='Your Name <you@example.org>', or set DEBFULLNAME and "
      "DEBEMAIL before running cpack.")
  endif()
  # dpkg-shlibdeps looks the libraries up for the package's architecture
  # (in a cross build, the target's multiarch packages).
  set(ENV{DEB_HOST_ARCH} "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
endif()

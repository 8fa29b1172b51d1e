# Read by cpack for each generator, when the package is made.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
  # Debian's own tools take the maintainer from these two.
  if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    message(FATAL_ERROR "The Debian package needs a maintainer: configure with "
      "-DOKUPAD_MAINTAINER=\"Name <address>\", or set DEBFULLNAME and DEBEMAIL")
  endif()
endif()

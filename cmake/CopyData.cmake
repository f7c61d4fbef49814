# Copies the run-time data (configuration files, ROMs, fonts) next to the
# programs. Run at build time, so a data folder that appears later is picked up
# without a new configure, and a tree without one still builds.
if(EXISTS "${SRC}")
  file(COPY "${SRC}/" DESTINATION "${DST}")
endif()

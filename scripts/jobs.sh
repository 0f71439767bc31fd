# shellcheck shell=bash
# The scripts' one jobs setting (sourced): GH_JOBS, by default the number of cores, is how many compile jobs
# a build runs, how many tests ctest runs at once and how many fuzz targets run side by side. Sets jobs.
jobs=${GH_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "GH_JOBS is not a whole number above 0: '$jobs'" >&2
  exit 2
fi

# What every script of scripts/ shares, so that they take their settings the
# same way. Sourced by them, never run.
#
# - The source folder is $root, whatever folder the script is started from.
# - JOBS sets the parallel build and test jobs of every script (default: the
#   number of processors); $jobs holds it, checked.
# - Each script builds in a folder of its own, `build-NAME` in the source
#   folder, which the variable TORVEL_NAME_BUILD replaces (build_folder).
#   The tests' builds are `build` and `build-asan`.
# - Bad usage ends the script with status 2 and one line on standard error
#   (usage_error, whole_number); a failure with status 1 (fail).

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
script_name=$(basename "$0")

# fail ends the script: something it tried went wrong.
fail() {
    echo "$script_name: $*" >&2
    exit 1
}

# usage_error ends the script: it was asked for something it cannot do. The
# script's own $usage line, when it has one, follows.
usage_error() {
    echo "$script_name: $*" >&2
    if [ -n "${usage:-}" ]; then echo "$usage" >&2; fi
    exit 2
}

# whole_number NAME VALUE: VALUE must be a whole number above 0.
whole_number() {
    [[ $2 =~ ^[1-9][0-9]*$ ]] || usage_error "$1 must be a whole number above 0, not \"$2\""
}

# build_folder VARIABLE DEFAULT prints the folder a build goes to: the
# variable's value when set, or DEFAULT in the source folder.
build_folder() {
    local folder=${!1:-$root/$2}
    [[ $folder == /* ]] || folder=$PWD/$folder
    printf '%s\n' "$folder"
}

jobs=${JOBS:-$(nproc)}
whole_number JOBS "$jobs"

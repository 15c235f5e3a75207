#!/usr/bin/env bash
# Fails, listing the places, when any C++ file of the project is not formatted
# as .clang-format says. `scripts/check-format.sh --fix` formats them instead.
#   environment: CLANG_FORMAT (default clang-format)
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
    echo "check-format.sh: $clang_format not found (scripts/install-deps.sh --test installs it)" >&2
    exit 2
fi
mapfile -d '' files < <(find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = "--fix" ]; then
    "$clang_format" -i "${files[@]}"
    exit 0
fi
if ! "$clang_format" --dry-run --Werror "${files[@]}" 2>"${TMPDIR:-/tmp}/torvel-format.$$"; then
    grep -E '^[^ ].*: (error|warning):' "${TMPDIR:-/tmp}/torvel-format.$$" | head -n 40 >&2
    rm -f "${TMPDIR:-/tmp}/torvel-format.$$"
    echo "check-format.sh: files not formatted; scripts/check-format.sh --fix formats them" >&2
    exit 1
fi
rm -f "${TMPDIR:-/tmp}/torvel-format.$$"
echo "check-format.sh: ${#files[@]} files formatted as .clang-format says"

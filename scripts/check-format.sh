#!/usr/bin/env bash
# Fails, naming each file, when a header or source of the program, its tools,
# tests, benchmarks or fuzzers is not as clang-format writes it with the style
# in .clang-format (clang-format 14, as Debian 12 ships it: another version may
# lay lines out differently).
# `clang-format -i <file>` mends a file it names.
#
#   bash scripts/check-format.sh
set -u
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is not installed; scripts/install-deps.sh installs it" >&2
    exit 2
fi
if [[ ! -f .clang-format ]]; then
    echo "check-format: no .clang-format at $(pwd); clang-format would check another style" >&2
    exit 2
fi

folders=(app mci syserror threadname tools vcl tests bench fuzz)
files=()
while IFS= read -r -d '' file; do
    files+=("$file")
done < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

unformatted=()
for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done

if (( ${#unformatted[@]} )); then
    echo "check-format: ${#unformatted[@]} of ${#files[@]} files are not as clang-format writes them:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check-format: all ${#files[@]} files of ${folders[*]} are as clang-format writes them"

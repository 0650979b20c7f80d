#!/usr/bin/env bash
# Fails when a C or C++ file of the tree differs from what clang-format makes
# of it with the tree's .clang-format: the look is checked, not hoped for.
# Hand-laid tables are fenced with "// clang-format off" and "on".
#
# The look is that of clang-format 14 (Debian 12's clang-format); other major
# versions lay out some constructs differently, so where no clang-format 14 is
# installed the check says so and is skipped (exit 77, which ctest reports as
# skipped), never failed. To format a file: clang-format-14 -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

fmt=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null &&
     [[ "$("$candidate" --version)" =~ version\ 14\. ]]; then
    fmt=$candidate
    break
  fi
done
if [ -z "$fmt" ]; then
  echo "format check skipped: the tree's look is clang-format 14's, and none is installed"
  exit 77
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
else
  mapfile -t files < <(find . \( -path './build*' -o -path './.git' \) -prune -o \
                           -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print)
fi
"$fmt" --dry-run --Werror "${files[@]}"
echo "format check: ${#files[@]} files in the one look"

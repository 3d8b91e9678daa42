#!/usr/bin/env bash
# House rules a machine can check: clang-format, and no non-ASCII text in
# narrow string literals (under the C locale wxWidgets turns those into
# empty strings, inside TR too; use wxString::FromUTF8, TR(L"...") (see
# common/text/uitext.h) or another wide literal).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c' 2>/dev/null || true)
[ ${#files[@]} -gt 0 ] || exit 0
clang-format --dry-run -Werror "${files[@]}"
bad=$(grep -nP '(?<![LuU8R]|FromUTF8\(|wxS\(|u8)"[^"\n]*[^\x00-\x7F][^"\n]*"' "${files[@]}" \
      | grep -v 'FromUTF8\|wxS(\|L"\|u8"' | grep -vP '^[^:]+:[0-9]+:\s*//' || true)
if [ -n "$bad" ]; then
  echo "Non-ASCII text in narrow string literals:" >&2
  echo "$bad" >&2
  exit 1
fi

# Helpers of the black-box start tests, sourced by their scripts: signed
# installation data made with merak_signtool, and damage to a file. They use
# the caller's $dir (the installation directory), $signtool, $key (the
# installation private key) and fail().

# <name>.jz from JSON text (any text) and <name>.sign, signed with the given
# key (default $key).
make_jz() {  # name text [key]
  printf '%s' "$2" > "$dir/$1.json"
  "$signtool" pack --any "$dir/$1.json" "$dir/$1.jz" >/dev/null &&
    "$signtool" sign "$dir/$1.jz" "${3:-$key}" "$dir/$1.sign" >/dev/null ||
    fail "cannot make the fixture"
  rm -f "$dir/$1.json"
}

flip_byte() {  # file offset: xor 0x01 at offset
  local byte
  byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  printf "$(printf '\\%03o' $((byte ^ 1)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

#!/usr/bin/env bash
# Writes the seed inputs of fuzz/corpus in the byte format of key_bytes.h:
# printable characters and Enter (\r), Esc (\x1b) type themselves; 0x80 + n
# is the n-th named key (PgDn is 0x8a).
set -euo pipefail
cd "$(dirname "$0")/corpus"

pgdn='\x8a'
logo='\r'  # any key leaves the logo

# A three-horse race typed completely, PgDn, then yes to both copies.
{
  printf "$logo"
  printf '12/25/88Aqueduct\r5\r3\r'
  printf 'alpha\rbravo\rcharlie\r'
  printf '\r%.0s' {1..10}  # the ten unused names
  for ratings in "8 9 7 6 5 9 8 4" "6 7 8 9 6 5 7 6" "5 4 6 3 7 2 5 8"; do
    for r in $ratings; do printf '%s\r' "$r"; done
  done
  printf "$pgdn"'\ry\ry\r'  # PgDn, the results' press-any-key, two answers
} >full_race

# A date that fails its check, then PgDn: the closing check goes back to it.
printf "$logo"'13/45/88'"$pgdn" >failing_date

# No horses: Esc starts the closing check, which stops at the horse count and
# asks; Esc again leaves the form as it stands.
printf "$logo"'\x1b\x1b' >esc_abort

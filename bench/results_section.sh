# Sourced by the benchmark scripts. put_section HEADING SECTION: SECTION (which
# starts with the HEADING line) takes the place of the old section of
# bench/RESULTS.md, from HEADING to the next "## " heading, or is added at the
# end; every other section is kept as it is.
put_section() {
  local heading=$1 section=$2 results=bench/RESULTS.md
  touch "$results"
  awk -v heading="$heading" -v section="$section" '
    $0 == heading { print section; skipping = 1; done = 1; next }
    skipping && /^## / { skipping = 0; print "" }
    !skipping { print }
    END { if (!done) { print ""; print section } }
  ' "$results" >"$results.new"
  mv "$results.new" "$results"
}

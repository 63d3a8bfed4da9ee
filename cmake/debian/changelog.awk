# Writes the Debian-format changelog of the package from CHANGELOG.md (Keep a
# Changelog form). Run as:
#   awk -v version=V -v maintainer='NAME <MAIL>' -f changelog.awk CHANGELOG.md
# Each release "## [V] - YYYY-MM-DD" becomes "korvant (V) unstable", dated
# that day. "## [Unreleased]", first when it is there, gathers the changes
# still to be released: it is checked like the rest but left out, as no
# release holds it yet. Every "- item" under "### Section" becomes
# "  * Section: item", wrapped at 78 columns. The newest release must carry
# the project's version, and every release needs an item.

function fail(message) {
  printf "%s:%d: %s\n", FILENAME, FNR, message > "/dev/stderr"
  failed = 1
  exit 1
}

function rfc2822(day,    command, result) {
  if (day !~ /^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/) fail("'" day "' is not a date (YYYY-MM-DD)")
  command = "date -u -R -d '" day " 00:00:00'"
  if ((command | getline result) <= 0) fail("'" day "' is not a date (YYYY-MM-DD)")
  close(command)
  return result
}

function wrap(text, first, rest,    words, n, i, line, out) {
  n = split(text, words, " ")
  line = first
  out = ""
  for (i = 1; i <= n; i++) {
    if (line != first && line != rest && length(line) + 1 + length(words[i]) > 78) {
      out = out line "\n"
      line = rest
    }
    line = (line == first || line == rest) ? line words[i] : line " " words[i]
  }
  return out line "\n"
}

function flush_item() {
  if (item != "") body = body wrap(item, "  * " section ": ", "    ")
  item = ""
}

function flush_entry() {
  flush_item()
  if (entry_version == "" || entry_version == "Unreleased") {
    body = ""
    return
  }
  if (body == "") fail("the entry " entry_version " lists no changes")
  if (entries > 0) printf "\n"
  printf "%s (%s) %s; urgency=medium\n\n%s\n -- %s  %s\n", package, entry_version, distribution,
         body, maintainer, entry_date
  entries++
  body = ""
}

BEGIN {
  package = "korvant"
  if (version == "" || maintainer == "")
    fail("version and maintainer must be given")
}

/^## \[Unreleased\][ \t]*$/ {
  if (seen_heading) fail("'## [Unreleased]' comes first, above every release")
  flush_entry()
  seen_heading = 1
  entry_version = "Unreleased"
  section = ""
  next
}

/^## \[[^]]+\] - / {
  flush_entry()
  heading = $0
  sub(/^## \[/, "", heading)
  entry_version = heading
  sub(/\].*$/, "", entry_version)
  day = heading
  sub(/^[^]]*\] - /, "", day)
  seen_heading = 1
  if (entries == 0 && entry_version != version)
    fail("the newest release is " entry_version " but the project's version is " version)
  if (day == "Unreleased")
    fail("a release carries its date (YYYY-MM-DD); changes not yet released go under '## [Unreleased]'")
  distribution = "unstable"
  entry_date = rfc2822(day)
  section = ""
  next
}

/^## / { fail("an entry heading reads '## [VERSION] - YYYY-MM-DD' or '## [Unreleased]'") }

entry_version == "" { next }

/^### / { flush_item(); section = substr($0, 5); next }

/^- / {
  if (section == "") fail("an item before any '### Section' heading")
  flush_item()
  item = substr($0, 3)
  next
}

/^  +[^ ]/ && item != "" { text = $0; sub(/^ +/, "", text); item = item " " text; next }

/^$/ { flush_item(); next }

{ fail("a line that is neither a heading nor an item: '" $0 "'") }

END {
  if (failed) exit 1
  flush_entry()
  if (entries == 0) fail("no '## [VERSION] - YYYY-MM-DD' release")
}

#!/usr/bin/env bash
# Checks the manual page against the program: mandoc's lint says nothing at
# warning level; the page carries the program's version; every command that
# `korvant --help` lists has a SYNOPSIS line and an entry under "Commands";
# every option of `korvant --help` is under OPTIONS, every environment
# variable it names under ENVIRONMENT; every option of
# `korvant help COMMAND` is in that command's SYNOPSIS line or entry.
# Every fault found is listed; the exit status is 1 if there was one.
# Usage: check_docs.sh [KORVANT [MANPAGE]]   (default build/korvant, build/man/korvant.1)
set -euo pipefail
cd "$(dirname "$0")/.."

korvant=${1:-build/korvant}
manpage=${2:-build/man/korvant.1}
faults=0
fault() {
  echo "check_docs: $manpage: $*" >&2
  faults=$((faults + 1))
}

for file in "$korvant" "$manpage"; do
  [[ -r $file ]] || { echo "check_docs: cannot read $file" >&2; exit 1; }
done

lint=$(mandoc -T lint -W warning "$manpage" 2>&1 || true)
[[ -z $lint ]] || fault "mandoc's lint reports:"$'\n'"$lint"

# The page as a reader sees it: plain text, wide lines, no overstrike.
page=$(mandoc -T ascii -O width=200 "$manpage" | sed 's/.\x08//g')

# Lines of the section or subsection that starts with the heading line $1,
# up to the next heading of the same or a higher level.
section() {
  awk -v heading="$1" '
    $0 == heading { inside = 1; next }
    inside && /^[A-Z]/ { exit }
    inside && heading ~ /^   / && /^   [^ ]/ { exit }
    inside { print }' <<<"$page"
}

# The entry of command $1 under "Commands": its tag line and the lines
# indented below it.
command_entry() {
  section "   Commands" | awk -v command="$1" '
    /^     [^ ]/ { inside = ($1 == command) }
    inside { print }'
}

synopsis_line() {
  section "SYNOPSIS" | grep -E "^ +korvant( \[[^]]*\])* $1( |$)" || true
}

# Options: words that begin with - or -- right after a blank, "[", "(", "|"
# or ",", or at the start of a line.
options_of() {
  grep -oE -- '(^|[][ ,(|])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[][ ,(|]//' | sort -u
}

has_word() {  # has_word WORD < TEXT
  grep -qE -- "(^|[^A-Za-z0-9-])$1([^A-Za-z0-9-]|$)"
}

help=$("$korvant" --help) || { echo "check_docs: '$korvant --help' fails" >&2; exit 1; }
commands=$(awk '/^Commands:/ { inside = 1; next } inside && NF == 0 { exit } inside { print $1 }' \
  <<<"$help")
# A help this check cannot read must not pass as a page that documents it all.
[[ -n $commands ]] || fault "found no 'Commands:' list in '$korvant --help'"
[[ -n $(options_of <<<"$help") ]] || fault "found no options in '$korvant --help'"

options_section=$(section "OPTIONS")
for option in $(options_of <<<"$help"); do
  has_word "$option" <<<"$options_section" || fault "the option $option is not under OPTIONS"
done

# Environment variables the help names (KORVANT_STORE, XDG_DATA_HOME, ...).
environment_section=$(section "ENVIRONMENT")
for variable in $(grep -oE '\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\b' <<<"$help" | sort -u); do
  has_word "$variable" <<<"$environment_section" ||
    fault "the environment variable $variable is not under ENVIRONMENT"
done

for command in $commands; do
  synopsis=$(synopsis_line "$command")
  entry=$(command_entry "$command")
  [[ -n $synopsis ]] || fault "the command $command has no SYNOPSIS line"
  [[ -n $entry ]] || fault "the command $command has no entry under Commands"
  command_help=$("$korvant" help "$command") || {
    fault "'korvant help $command' fails"
    continue
  }
  for option in $(options_of <<<"$command_help"); do
    has_word "$option" <<<"$synopsis"$'\n'"$entry" ||
      fault "the option $option of $command is neither in its SYNOPSIS line nor in its entry"
  done
done

version=$("$korvant" --version | head -n 1)
version=${version#korvant }
os=$(tail -n 1 <<<"$page")
has_word "KORVANT ${version//./\\.}" <<<"$os" || fault "the footer '$os' does not carry version $version"

if ((faults > 0)); then
  echo "check_docs: $faults fault(s)" >&2
  exit 1
fi
echo "check_docs: $manpage documents every command and option of $korvant"

# bash completion for korvant: commands, options, the IDs of saved races for
# open, export, delete, finish, scratch, odds and line, the horses of the race
# for finish, scratch and odds, and file names for rank, import and the options
# that take a file. Needs nothing but bash.

# Runs the program the command line names with the store it names (--store,
# else the program's own choice: KORVANT_STORE or the default) and the words
# given; what it writes to standard error is dropped.
_korvant_ask() {
  local i word store=()
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word == --store ]]; then
      ((i++))
      [[ ${COMP_WORDS[i]} == = ]] && ((i++))
      ((i < COMP_CWORD)) && store=(--store "${COMP_WORDS[i]/#\~/$HOME}")
    elif [[ $word == --store=?* ]]; then  # when COMP_WORDBREAKS has no =
      store=(--store "${word#--store=}")
    fi
  done
  local program=${COMP_WORDS[0]/#\~/$HOME}
  "$program" "${store[@]}" "$@" 2>/dev/null </dev/null
}

# The IDs of the saved races (the first column of `list --format tsv`).
_korvant_race_ids() {
  _korvant_ask list --all --format tsv | cut -f1
}

# The words that name the horses of race $1 whose state is $2 (running or
# scratched), one a line, as the program gives them (`_horses ID`).
_korvant_horse_words() {
  local word name state
  while IFS=$'\t' read -r word name state; do
    [[ $state == "$2" ]] && printf '%s\n' "$word"
  done < <(_korvant_ask _horses "$1")
}

# $1 as the rest of a word begun with the quote $2 ("'", '"' or none), so that
# the shell reads it back whole.
_korvant_quoted() {
  case $2 in
    "'") printf '%s\n' "${1//\'/\'\\\'\'}" ;;
    '"') local text=${1//\\/\\\\}; text=${text//\"/\\\"}; text=${text//\$/\\\$}
      printf '%s\n' "${text//\`/\\\`}" ;;
    *) printf '%q\n' "$1" ;;
  esac
}

# COMPREPLY gets the words of race $1 in state $2 that begin with the word
# being typed (case ignored), each quoted as the word is begun: a name with
# blanks or quotes reaches the program whole. $3, when given, follows each
# word, with no blank after it (the = before a horse's odds).
_korvant_horses() {
  local quote="" typed=$cur i
  case $cur in
    \'*) quote="'" typed=${cur#\'} ;;
    \"*) quote='"' typed=${cur#\"} ;;
    *) # A backslash keeps the character after it.
      typed=""
      for ((i = 0; i < ${#cur}; i++)); do
        [[ ${cur:i:1} == \\ ]] && ((i++))
        typed+=${cur:i:1}
      done
      ;;
  esac
  local word suffix=${3:-}
  COMPREPLY=()
  [[ -n $suffix && $typed == *"$suffix"* ]] && return  # past the horse: the odds are typed
  [[ -n $suffix ]] && compopt -o nospace 2>/dev/null
  while IFS= read -r word; do
    [[ ${word,,} == "${typed,,}"* ]] && COMPREPLY+=("$(_korvant_quoted "$word$suffix" "$quote")")
  done < <(_korvant_horse_words "$1" "$2")
}

# COMPREPLY gets the words of $1 that begin with $cur.
_korvant_words() {
  mapfile -t COMPREPLY < <(compgen -W "$1" -- "$cur")
}

_korvant_files() {
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}

_korvant() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local global_options="--printer --store --no-store --help --version -V"
  local commands="open list delete rank import export finish scratch odds study line help"
  COMPREPLY=()

  # `--store=PATH` arrives as three words: --store, =, PATH.
  if [[ $cur == = ]]; then
    cur=""
  elif [[ $prev == = ]] && ((COMP_CWORD >= 2)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  # The command is the first word that is neither an option nor an option's
  # argument; `positionals` counts the words after it.
  local i word command="" race="" positionals=0 undo=0
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      --printer | --store | --format | -o | --output | --payoff | --track | --from | --to | --weights | \
        --scale | --kelly | --bankroll)
        ((i + 1 < COMP_CWORD)) && [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))
        ((i++))
        ;;
      --undo) undo=1 ;;
      -*) ;;
      *)
        if [[ -z $command ]]; then
          command=$word
        else
          ((positionals++ == 0)) && race=$word
        fi
        ;;
    esac
  done

  case $prev in
    --printer | --store | -o | --output)
      _korvant_files
      return
      ;;
    --weights)
      if [[ $command == study ]]; then
        _korvant_words "10,10,10,9,9,8,8,7"
      else
        _korvant_words "10,10,10,9,9,8,8,7 fitted"
      fi
      return
      ;;
    --format)
      case $command in
        list) _korvant_words "text tsv" ;;
        rank | line) _korvant_words "text csv json" ;;
        study) _korvant_words "text json" ;;
      esac
      return
      ;;
    --payoff | --track | --from | --to | --scale | --kelly | --bankroll)
      return  # a value of the user's own
      ;;
  esac

  case $command in
    "")
      if [[ $cur == -* ]]; then _korvant_words "$global_options"; else _korvant_words "$commands"; fi
      ;;
    open)
      if [[ $cur == -* ]]; then
        _korvant_words "--weights --help"
      elif ((positionals == 0)); then
        _korvant_words "last $(_korvant_race_ids)"
      fi
      ;;
    list) _korvant_words "--all --pending --track --format --help" ;;
    delete)
      if [[ $cur == -* ]]; then _korvant_words "--help"; else _korvant_words "$(_korvant_race_ids)"; fi
      ;;
    export)
      if [[ $cur == -* ]]; then
        _korvant_words "-o --output --all --help"
      else
        _korvant_words "last $(_korvant_race_ids)"
      fi
      ;;
    rank)
      if [[ $cur == -* ]]; then
        _korvant_words "--format --input-data --weights --line --scale --kelly --bankroll --help"
      else
        _korvant_files
      fi
      ;;
    import)
      if [[ $cur == -* ]]; then _korvant_words "--replace --help"; else _korvant_files; fi
      ;;
    finish | scratch | odds)
      local options="--payoff --help"
      [[ $command == scratch ]] && options="--undo --help"
      [[ $command == odds ]] && options="--help"
      if [[ $cur == -* ]]; then
        _korvant_words "$options"
      elif ((positionals == 0)); then
        _korvant_words "last $(_korvant_race_ids)"
      elif [[ $command == odds ]]; then
        # bash splits HORSE=ODDS at the =: after it the odds are typed.
        [[ ${COMP_WORDS[COMP_CWORD]} == = || ${COMP_WORDS[COMP_CWORD - 1]} == = ]] && return
        _korvant_horses "$race" running =
      elif ((undo)); then
        _korvant_horses "$race" scratched
      else
        _korvant_horses "$race" running
      fi
      ;;
    study) _korvant_words "--track --from --to --weights --format --help" ;;
    line)
      if [[ $cur == -* ]]; then
        _korvant_words "--weights --scale --kelly --bankroll --exotics --format --help"
      elif ((positionals == 0)); then
        _korvant_words "last $(_korvant_race_ids)"
      fi
      ;;
    help)
      ((positionals == 0)) && _korvant_words "$commands"
      ;;
  esac
}

complete -F _korvant korvant

# bash completion for korvant: commands, options, the IDs of saved races for
# open, export, delete, finish, scratch, odds and line, and file names for rank, import and the options
# that take a file. Needs nothing but bash.

# The IDs of the saved races, asked of the same program and store the command
# line names (the first column of `list --format tsv`).
_korvant_race_ids() {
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
  "$program" "${store[@]}" list --all --format tsv 2>/dev/null </dev/null | cut -f1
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
  local global_options="--printer --store --no-store --help --version"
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
  local i word command="" positionals=0
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      --printer | --store | --format | -o | --output | --payoff | --track | --from | --to | --weights | \
        --scale | --kelly | --bankroll)
        ((i + 1 < COMP_CWORD)) && [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))
        ((i++))
        ;;
      -*) ;;
      *)
        if [[ -z $command ]]; then command=$word; else ((positionals++)); fi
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

# bash completion for memora-ical: the commands, each command's options, the reminder file
# names for -f, directories for -C, --vdir and sync, calendar files for import, and after
# notify --command the program and its own arguments.
# Installed as bash-completion/completions/memora-ical, which loads it on first use.

_memora_ical() {
    local cur prev words cword split
    _init_completion -s || return

    local common="-C --directory -f --file -h --help"
    # The command word: the first word that is neither an option nor the argument of
    # -C or -f (the only options before a command that take one).
    local i command="" command_at=0
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -C | --directory | -f | --file) ((i++)) ;;
            -*) ;;
            *)
                command=${words[i]} command_at=$i
                break
                ;;
        esac
    done

    # Everything after notify's --command belongs to the program it names.
    if [[ $command == notify ]]; then
        for ((i = command_at + 1; i < cword; i++)); do
            if [[ ${words[i]} == --command ]]; then
                _command_offset $((i + 1))
                return
            fi
        done
    fi

    case $prev in
        -C | --directory | --vdir)
            _filedir -d
            return
            ;;
        -f | --file)
            COMPREPLY=($(compgen -W "Personal Business Misc Demo" -- "$cur"))
            return
            ;;
        -o | --output)
            _filedir '@(ics|ical|ifb)'
            return
            ;;
        --command)
            COMPREPLY=($(compgen -c -- "$cur"))
            return
            ;;
        -d | --days | --from | --format)
            return
            ;;
    esac
    $split && return

    local options operands=""
    case $command in
        "")
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "$common --version" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "export import agenda sync notify" -- "$cur"))
            fi
            return
            ;;
        export) options="-o --output --vdir" ;;
        import) options="-n --dry-run" operands=calendar ;;
        agenda) options="-d --days --from --ics --format --json" ;;
        sync) options="--force-delete" operands=directory ;;
        notify) options="--once --command" ;;
        *) return ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options $common" -- "$cur"))
    elif [[ $operands == calendar ]]; then
        _filedir '@(ics|ical|ifb)'
    elif [[ $operands == directory ]]; then
        _filedir -d
    fi
} && complete -F _memora_ical memora-ical

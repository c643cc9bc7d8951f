# Bash completion of velmor and velmor-run: their options, the file an option names, and
# expression files (.ed) for velmor, programs written as text (.vel) for velmor-run.
# Installed as completions/velmor and completions/velmor-run for bash-completion to load;
# it may also be sourced by hand.

# Directories and the files with the extension $1 that begin with $2, added to COMPREPLY.
_velmor_files()
{
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -d -- "$2") $(compgen -f -X "!*.$1" -- "$2"))
}

# Any file that begins with $1, for an option that names one.
_velmor_any_file()
{
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$1"))
}

_velmor()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    case $prev in
        -o|-i|-x|-y) _velmor_any_file "$cur"; return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-h -n -c -p -P -t -b -o -i -x -y -C' -- "$cur"))
        return
    fi
    _velmor_files ed "$cur"
}

_velmor_run()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    case $prev in
        -e|-w|-s|-d|-t) return ;;
        -p|-i) _velmor_any_file "$cur"; return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-e -p -i -w -s -d -t -x -g -v -h' -- "$cur"))
        return
    fi
    _velmor_files vel "$cur"
}

complete -F _velmor velmor
complete -F _velmor_run velmor-run
